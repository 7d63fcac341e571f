#pragma once
// The shape of a whole reply to a request: its function code, byte count and
// length. An exchange that knows the reply is whole need not wait for the
// line to fall quiet.
#include "protocol/Frames.h"

// True when `reply` (aligned on its ID) is exactly one whole reply to
// `request`: a read of N registers answered by 5 + 2N bytes with the byte
// count 2N, a write answered by 8 bytes, or an exception reply of 5 bytes.
// The CRC is not looked at.
bool HasReplyShape(const ByteBlock &reply, const ByteBlock &request);

// True when `bytes` (aligned on their ID) are the head of such a reply, not
// yet whole: a reply that pauses on its way is still coming.
bool IsReplyHead(const ByteBlock &bytes, const ByteBlock &request);
