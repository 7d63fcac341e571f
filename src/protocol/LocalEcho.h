#pragma once
// The copy of our own frame that a half-duplex RS-485 adapter without echo
// suppression sends back. It is no answer: taken as one, the echo of the
// communication test would pass every check of a real reply.
#include "protocol/Frames.h"
#include <QString>

class LocalEcho {
public:
  // A frame went out: its copy may now lead the received characters.
  void Sent(const ByteBlock &frame);

  // Removes the echo from the front of one collection (one character per
  // byte) and returns what follows it. An echo split over two collections is
  // removed from both. Other bytes are returned untouched, so an echo of an
  // older frame is kept too. They end an echo that has begun; before that
  // the echo is still awaited, as a collection begun before the frame went
  // out (noise, a late answer) can be handed over ahead of it.
  QString Strip(const QString &received);

  // The part of the last frame still expected back; empty when none is.
  const QString &Expected() const { return expected_; }

private:
  QString expected_;
  bool begun_ = false; // part of the echo has come
};
