#pragma once
// The copy of our own frame that a half-duplex RS-485 adapter without echo
// suppression sends back, as a real line delivers it: up to three stray
// bytes from the adapter's direction switch ahead of it, and at most one of
// its bytes changed. It is no answer: the echo of the communication test
// would pass every check of a real reply.
#include <QString>
#include <QStringView>

constexpr qsizetype MaxStrayBytes = 3;

struct EchoMatch {
  enum class Kind {
    None,    // the bytes are not (the start of) the echo
    Partial, // all of them may still be stray bytes and the echo's start
    Whole,   // the echo is in; `end` is where it ends
  };
  Kind kind = Kind::None;
  qsizetype end = 0;
};

// Looks for the echo of `sent` at the front of `received` (one character per
// byte). An exact copy is preferred to a changed one, fewer stray bytes to
// more. Nothing sent: None.
EchoMatch FindEcho(QStringView received, QStringView sent);
