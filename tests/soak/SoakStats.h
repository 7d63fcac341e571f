#pragma once
// What the soak saw, counted as it went, and its closing report.
#include "FaultPlan.h"

#include <array>
#include <cstdint>
#include <map>
#include <string>

namespace soak {

struct Stats {
  long exchanges = 0; // requests the device answered or ignored
  std::array<long, FaultKinds> tests{}; // communication tests by fault
  long settings = 0;                    // SETTING exchanges
  long prefixSettings = 0;              // of them: model C3, confirmed by the head of the request
  long starvedSettings = 0;             // a starved device's confirmation the window saw cut
  std::map<std::string, long> byLine;   // exchanges by baud rate and parity
  std::map<int, long> byBurst;          // exchanges by ms between USB-style bursts (0: none)
  long loaded = 0;                      // exchanges while busy processes load every core
  long restarts = 0;                    // device restarted with new settings
  long unplugs = 0;                     // each followed by a new device
  long validTests = 0;                  // test replies that must be reported OK
  long okReports = 0;                   // "UART 통신 TEST : OK" as the operator saw it
  long settingReports = 0;
  long dropped = 0;                     // replies that came and were not reported
  long handlings = 0;                   // receive-log lines
  long logClears = 0;
  long rssWarmKb = 0, rssEndKb = 0;
  double seconds = 0;

  void CountTest(Fault fault, bool valid, size_t handled, const std::string &line, int burstMs);
  void CountSetting(const std::string &line, int burstMs);
  std::string Report(uint64_t seed) const;
};

} // namespace soak
