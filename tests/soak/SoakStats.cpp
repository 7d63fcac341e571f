#include "SoakStats.h"

#include <sstream>

namespace soak {

void Stats::CountTest(Fault fault, bool valid, size_t handled, const std::string &line, bool burst) {
  ++exchanges;
  ++tests[static_cast<size_t>(fault)];
  ++byLine[line];
  bursts += burst ? 1 : 0;
  validTests += valid ? 1 : 0;
  dropped += !valid && handled > 0 ? 1 : 0;
  handlings += static_cast<long>(handled);
}

void Stats::CountSetting(const std::string &line, bool burst) {
  ++exchanges;
  ++settings;
  ++byLine[line];
  bursts += burst ? 1 : 0;
  ++handlings;
}

std::string Stats::Report(uint64_t seed) const {
  std::ostringstream out;
  out << "soak: seed " << seed << ", " << exchanges << " exchanges in " << seconds << " s\n  tests:";
  for (int f = 0; f < FaultKinds; ++f)
    out << (f ? ", " : " ") << Name(static_cast<Fault>(f)) << ' ' << tests[static_cast<size_t>(f)];
  out << "\n  settings changed: " << settings << " by SETTING, " << restarts << " by device restart\n  lines:";
  bool first = true;
  for (const auto &[line, count] : byLine) {
    out << (first ? " " : ", ") << line << ' ' << count;
    first = false;
  }
  out << "\n  " << bursts << " exchanges in USB-style bursts, " << loaded << " with busy processes loading every core\n"
      << "  OK reports " << okReports << " of " << validTests << " valid test replies, setting reports "
      << settingReports << " of " << settings << '\n'
      << "  dropped " << dropped << ", no reply " << tests[static_cast<size_t>(Fault::NoReply)] << ", unplugs "
      << unplugs << '\n'
      << "  handlings (receive-log lines) " << handlings << ", logs cleared " << logClears << " times\n"
      << "  RSS " << rssWarmKb << " kB after warm-up, " << rssEndKb << " kB at the end\n";
  return out.str();
}

} // namespace soak
