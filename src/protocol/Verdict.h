// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What one exchange came to: one kind from one closed list, with the bytes
// it judged. Every layer above hands verdicts on as they are; words are
// made from them only where they are shown.
#include "protocol/Frames.h"

enum class VerdictKind {
  // A whole reply with the ID asked and its check holding:
  TestOk,           // function 0x04
  SettingConfirmed, // function 0x10
  Exception,        // an exception reply (function | 0x80, five bytes): its code is bytes[2]
  OtherFunction,    // any other function code
  // Something else in place of the reply (src/protocol/ReplyShape):
  CrcFailure, // starts with the ID asked, but its check fails (bytes: from the ID on)
  OtherId,    // no byte of the ID asked (bytes empty); after a frame: a whole frame of another ID
  // Nothing beyond the echo:
  NoReply,  // the exchange ended with nothing heard
  EchoOnly, // our own frame came back, alone or in part
  Undecided, // one exact copy of a setting on a line not yet known, nothing
             // more for the reply wait: the device's confirmation or the
             // adapter's echo (bytes: the copy)
  // Exchanges on a shared line:
  Garbled,   // a collision or noise: bytes of no frame's shape
  CutShort,  // the head of a reply that stopped
  // How a find's probe was answered:
  FindValid,     // a valid reply
  FindException, // an exception reply
  FindGarbled,   // only garbled or CRC-failed bytes
  // A new kind goes here, at the end, and its rows into the outcome tables
  // (exchange/Outcomes.h, words/OutcomeWords.h).
};
// How many kinds there are: one past the last above.
inline constexpr int VerdictKindCount = static_cast<int>(VerdictKind::FindGarbled) + 1;

struct Verdict {
  VerdictKind kind = VerdictKind::NoReply;
  ByteBlock bytes; // what was judged: the reply aligned on its ID, when there is one

  // A whole reply with the ID asked and its check holding.
  bool Valid() const;
  // Something beyond the echo came: anything but NoReply and EchoOnly (an
  // Undecided copy may be the device's).
  bool Replied() const;
  // The function code of a reply's bytes; -1 with fewer than two bytes.
  int Function() const;
  // The exception code of an exception reply; -1 for any other verdict.
  int ExceptionCode() const;
};
