/*
 * Tallies finished exchanges and turns the totals into one text. Both counting methods raise the
 * shared totals together, so byLine and byBurst each add up to exchanges. The test sets the
 * remaining fields directly, and must do so before it calls Report.
 */
#include "SoakStats.h"

#include <sstream>
#include <string>

namespace soak {

void Stats::CountTest(Fault fault, bool valid, size_t handled, const std::string &line, int burstMs) {
  ++exchanges;
  ++tests[static_cast<size_t>(fault)];
  ++byLine[line];
  ++byBurst[burstMs];
  validTests += valid ? 1 : 0;
  // Silence is no drop: with handled 0 nothing is added. An invalid reply handled in two pieces
  // adds 1 here but 2 to handlings.
  dropped += !valid && handled > 0 ? 1 : 0;
  handlings += static_cast<long>(handled);
}

// Takes the line the request went out on, so the caller counts before switching to the new
// settings.
void Stats::CountSetting(const std::string &line, int burstMs) {
  ++exchanges;
  ++settings;
  ++byLine[line];
  ++byBurst[burstMs];
  ++handlings;
}

std::string Stats::Report(uint64_t seed) const {
  std::ostringstream out;
  out << "soak: seed " << seed << ", " << exchanges << " exchanges in " << seconds << " s\n  tests:";
  // Walks the faults by value, so they must run from 0 without gaps up to FaultKinds - 1.
  for (int f = 0; f < FaultKinds; ++f)
    out << (f ? ", " : " ") << Name(static_cast<Fault>(f)) << ' ' << tests[static_cast<size_t>(f)];
  out << "\n  settings changed: " << settings << " by SETTING (" << prefixSettings << " of them C3 confirmed by a prefix, "
      << starvedSettings << " cut by a starved device), " << restarts << " by device restart\n  lines:";
  bool first = true;
  for (const auto &[line, count] : byLine) {
    out << (first ? " " : ", ") << line << ' ' << count;
    first = false;
  }
  out << "\n  bursts:";
  // Map keys are unique, so only the first entry equals begin() and goes without a comma.
  for (const auto &[burstMs, count] : byBurst)
    out << (burstMs == byBurst.begin()->first ? " " : ", ") << (burstMs ? std::to_string(burstMs) + " ms" : "none")
        << ' ' << count;
  out << "\n  " << loaded << " exchanges with busy processes loading every core\n"
      << "  OK reports " << okReports << " of " << validTests << " valid test replies, setting reports "
      << settingReports << " of " << settings << '\n'
      << "  dropped " << dropped << ", no reply " << tests[static_cast<size_t>(Fault::NoReply)] << ", unplugs "
      << unplugs << '\n'
      << "  handlings (receive-log lines) " << handlings << ", logs cleared " << logClears << " times\n"
      << "  RSS " << rssWarmKb << " kB after warm-up, " << rssEndKb << " kB at the end\n";
  return out.str();
}

} // namespace soak
