// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What is known of the line on the port open: learned from what comes back
// while it is open, forgotten when it closes or is lost (another adapter can
// appear under the same name), never saved.
#include <optional>

// Whether the line's adapter sends our own frames back.
enum class AdapterEcho { Unknown, Echoes, Plain };

struct LineKnowledge {
  AdapterEcho echo = AdapterEcho::Unknown;
  std::optional<int> latencyTimerMs; // the adapter's, where the system shows it
};
