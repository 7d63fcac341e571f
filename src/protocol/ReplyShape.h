#pragma once
// The shape of a whole reply to a request: its function code, byte count and
// length. An exchange that knows the reply is whole need not wait for the
// line to fall quiet.
#include "protocol/Frames.h"
#include "protocol/Verdict.h"

// True when `reply` (aligned on its ID) is exactly one whole reply to
// `request`: a read of N registers answered by 5 + 2N bytes with the byte
// count 2N, a write answered by 8 bytes, or an exception reply of 5 bytes.
// The CRC is not looked at.
bool HasReplyShape(const ByteBlock &reply, const ByteBlock &request);

// True when `bytes` (aligned on their ID) are the head of such a reply, not
// yet whole: a reply that pauses on its way is still coming.
bool IsReplyHead(const ByteBlock &bytes, const ByteBlock &request);

// What arrived in place of a valid reply to `request`, by its shape:
// CrcFailure, a frame of the reply's shape (from the ID asked on, or ending
// the bytes behind others that hold the ID) whose check fails; CutShort, the
// head of such a reply that stopped; OtherId, a whole frame with its check
// holding from another ID; Garbled, bytes of no frame's shape (a collision or
// noise). The verdict keeps the bytes of the reply or its head, or all of
// them where there is none.
Verdict FailedReply(const ByteBlock &arrived, const ByteBlock &request);
