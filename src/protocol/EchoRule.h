#pragma once
// The copy of our own frame that a half-duplex RS-485 adapter without echo
// suppression sends back, where and when it comes: right after the frame
// went out, up to three stray bytes from the adapter's direction switch
// ahead of it, then as many bytes as the frame has, equal to it in most of
// them (a poor line, or a reply talked over, changes several). It is no
// answer: the echo of the communication test would pass every check of a
// real reply. A frame whose check holds and that differs from the one sent
// is never its echo: an adapter that changes a byte breaks the check.
#include "protocol/Frames.h"
#include <cstddef>

constexpr size_t MaxStrayBytes = 3;

struct EchoMatch {
  enum class Kind {
    None,    // the bytes are not (the start of) the echo
    Partial, // all of them may still be stray bytes and the echo's start
    Whole,   // the echo is in; `end` is where it ends
  };
  Kind kind = Kind::None;
  size_t end = 0;
  size_t changed = 0; // bytes of a whole echo not as sent
};

// Looks for the echo of `sent` in `received` from `from` on. The copy with
// the fewest changed bytes is taken, of those the one with the fewest stray
// bytes. Nothing sent: None.
EchoMatch FindEcho(const ByteBlock &received, const ByteBlock &sent, size_t from = 0);

// A write (function 0x10): many devices confirm one with a copy of it, so a
// copy can be the confirmation as well as the echo. A copy of a read is
// never its reply.
bool IsWriteFrame(const ByteBlock &frame);
