#pragma once
// How the tool's response collection cuts a reply that reaches it on a given
// schedule, told only where a noisy machine cannot change the answer.
#include "device/ReplySchedule.h"

#include <optional>
#include <vector>

namespace soak {

// The end offsets of the parts the tool hands over one by one (one handling
// each), or nothing when a pause falls in the middle ground where timer and
// scheduling jitter decide. Pauses of up to 25 ms never cut a reply.
std::optional<std::vector<size_t>> PartEnds(const std::vector<simdev::ReplyChunk> &chunks);

} // namespace soak
