// The device search against its goals: the engine on the real serial
// component against whole RS-485 lines on pseudo-terminals (turnarounds,
// echo, stray bytes, changed echo bytes, USB delivery, several devices).
// Each row is one search on a line of its own, run alone; rows can be run
// one at a time (find_goals ROW ...; --list names them). Parity cannot be
// seen on a pseudo-terminal, so a device answers at every parity of its baud
// rate and is listed there once per parity. The empty line is a bare
// pseudo-terminal whose far end times every frame written: the silence
// between frames, against the 3.5 characters that end one.
// With --simulated the same rows run on the simulated RS-485 line in its own
// time: the search's own duration, free of the machine's timers, with
// parity modelled (a device is right only at its own parity).
#include "exchange/DeviceFinder.h"
#include "exchange/LinePace.h"
#include "exchange/PortConnection.h"
#include "device/PseudoTerminal.h"
#include "device/PtyLine.h"
#include "support/LineOfDevices.h"
#include "support/SimulatedLine.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>

#include <poll.h>
#include <pthread.h>
#include <sched.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

double Seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

const char *const BaudNames[] = {"9600", "19200", "38400"};

struct Row {
  const char *name, *what;
  std::vector<LineDevice> devices;
  simdev::AdapterOptions adapter;
  double goalSeconds;
  bool firstFind = false;   // the goal is the first find (ID 1 at its baud), not the whole sweep
  bool estimated = false;   // the estimate at the start must be within 20 % of the time taken
  const char *relativeTo = nullptr; // the goal is `factor` times this row's time (FIND_GOALS_<ROW>_S)
  double factor = 1;
};

simdev::AdapterOptions Adapter(bool echo, simdev::Bytes stray, int usbMs, unsigned changedOneIn = 0) {
  simdev::AdapterOptions adapter;
  adapter.echo = echo;
  adapter.stray = std::move(stray);
  adapter.usbMs = usbMs;
  adapter.corruptEchoOneIn = changedOneIn;
  return adapter;
}

std::vector<Row> Rows() {
  const std::vector<LineDevice> three{{2, 0, 2}, {77, 1, 50}, {240, 2, 250}};
  std::vector<Row> rows;
  for (int baud = 0; baud < 3; ++baud)
    rows.push_back({baud == 0 ? "factory-9600" : baud == 1 ? "factory-19200" : "factory-38400",
                    baud == 0 ? "ID 1 at 9600, 300 ms, echo+stray+USB"
                              : baud == 1 ? "ID 1 at 19200, 300 ms, echo+stray+USB" : "ID 1 at 38400, 300 ms, echo+stray+USB",
                    {{1, baud, 300}}, Adapter(true, {0x00}, 16), 12, true});
  rows.push_back({"empty", "empty line", {}, Adapter(false, {}, 0), 30, false, true});
  rows.push_back({"empty-echo", "empty line, echo+2 stray+USB", {}, Adapter(true, {0x00, 0xFF}, 16), 30, false, true});
  rows.push_back({"fast", "2 and 20 ms, USB", {{5, 0, 20}, {200, 1, 2}}, Adapter(false, {}, 16), 45});
  rows.push_back({"fast-echo", "20 and 10 ms, echo+stray+USB", {{5, 0, 20}, {60, 2, 10}}, Adapter(true, {0xFF}, 16), 45});
  rows.push_back({"late-38400", "135 ms at 38400, USB", {{1, 2, 135}}, Adapter(false, {}, 16), 45});
  rows.push_back({"three", "2/50/250 ms at 3 bauds, echo+2 stray+USB", three, Adapter(true, {0x00, 0xFF}, 16), 45});
  rows.push_back({"three-noisy", "the same, 1 echo in 10 changed", three, Adapter(true, {0x00, 0xFF}, 16, 10), 45,
                  false, false, "three", 1.25});
  rows.push_back({"three-rough", "the same, 1 echo in 2 changed", three, Adapter(true, {0x00, 0xFF}, 16, 2), 45,
                  false, false, "three", 2});
  rows.push_back({"slow-300", "300 ms at 19200, echo+stray+USB", {{33, 1, 300}}, Adapter(true, {0x00}, 16), 60});
  rows.push_back({"slow-500", "500 ms and 40 ms, USB", {{9, 0, 500}, {120, 2, 40}}, Adapter(false, {}, 16), 60});
  return rows;
}

// The far end of a bare pseudo-terminal: when each frame written reached
// it. A pseudo-terminal passes a write on whole, at once.
class FrameTimes {
public:
  FrameTimes() : thread_([this] { Watch(); }) {}
  ~FrameTimes() {
    stop_ = true;
    thread_.join();
  }
  const std::string &SlavePath() const { return pty_.SlavePath(); }
  // Start of every frame of `bytes` characters, in order.
  std::vector<Clock::time_point> Starts(size_t bytes) const {
    std::lock_guard<std::mutex> lock(mutex_);
    std::vector<Clock::time_point> starts;
    for (const auto &[at, n] : reads_)
      for (size_t k = 0; k < n / bytes; ++k)
        starts.push_back(at); // frames read together came together
    return starts;
  }

private:
  void Watch() {
    // Read at once, as a line's far end hears at once, where the system allows it.
    sched_param param{};
    param.sched_priority = sched_get_priority_min(SCHED_FIFO);
    pthread_setschedparam(pthread_self(), SCHED_FIFO, &param);
    char buffer[4096];
    while (!stop_) {
      pollfd fd{pty_.Master(), POLLIN, 0};
      if (::poll(&fd, 1, 5) <= 0 || !(fd.revents & POLLIN))
        continue;
      const Clock::time_point at = Clock::now();
      const ssize_t n = ::read(pty_.Master(), buffer, sizeof buffer);
      if (n > 0) {
        std::lock_guard<std::mutex> lock(mutex_);
        reads_.emplace_back(at, static_cast<size_t>(n));
      }
    }
  }
  simdev::PseudoTerminal pty_;
  mutable std::mutex mutex_;
  std::vector<std::pair<Clock::time_point, size_t>> reads_;
  std::atomic<bool> stop_{false};
  std::thread thread_;
};

// One search from start to end, timed.
struct Search {
  PortConnection port;
  DeviceFinder finder{port.Connection()};
  Clock::time_point start;
  std::vector<std::pair<FoundDevice, double>> found; // and seconds after the start
  double endedAfter = -1, estimate = -1;
  std::vector<std::pair<double, double>> shown; // (seconds after the start, time left shown)
  std::vector<LineSetting> settings;            // of every probe, in order
  FindEnd how = FindEnd::Finished;

  void Run(const std::string &port, bool wholeSweep, int usbMs) {
    QObject::connect(&finder, &DeviceFinder::Found,
                     [this](FoundDevice d) { found.emplace_back(d, Seconds(Clock::now() - start)); });
    QObject::connect(&finder, &DeviceFinder::Progress, [this](int, int, FoundDevice trying, qint64 msLeft) {
      settings.push_back({trying.baudIndex, trying.parityIndex});
      if (estimate < 0)
        estimate = static_cast<double>(msLeft) / 1000;
      shown.emplace_back(Seconds(Clock::now() - start), static_cast<double>(msLeft) / 1000);
    });
    FindRequest request;
    request.portField = QString::fromStdString(port);
    request.id = DeviceId(12); // the fields name another device
    request.wholeSweep = wholeSweep;
    request.deliveryMs = DeliveryAllowanceMs(usbMs); // as the adapter's latency timer tells
    QEventLoop loop;
    QObject::connect(&finder, &DeviceFinder::Ended, &loop, [this, &loop](FindEnd end) {
      how = end;
      endedAfter = Seconds(Clock::now() - start);
      loop.quit();
    }, Qt::QueuedConnection);
    QTimer::singleShot(300000, &loop, [&] {
      std::fprintf(stderr, "the search did not end within 300 s\n");
      loop.quit();
    });
    start = Clock::now();
    finder.Start(request);
    loop.exec();
  }

  // The same search on the simulated line, in its time; seconds are the line's.
  void RunSimulated(const simdev::LineOptions &options, bool wholeSweep, int usbMs) {
    ManualClock clock;
    SimulatedLine line(options, clock);
    LineConnection connection(line, clock);
    DeviceFinder simulated(connection);
    const auto seconds = [&clock] { return static_cast<double>(clock.NowMs()) / 1000; };
    QObject::connect(&simulated, &DeviceFinder::Found, [&](FoundDevice d) { found.emplace_back(d, seconds()); });
    QObject::connect(&simulated, &DeviceFinder::Progress, [&](int, int, FoundDevice trying, qint64 msLeft) {
      settings.push_back({trying.baudIndex, trying.parityIndex});
      if (estimate < 0)
        estimate = static_cast<double>(msLeft) / 1000;
      shown.emplace_back(seconds(), static_cast<double>(msLeft) / 1000);
    });
    bool ended = false;
    QObject::connect(&simulated, &DeviceFinder::Ended, [&](FindEnd end) {
      how = end;
      endedAfter = seconds();
      ended = true;
    });
    FindRequest request;
    request.portField = QStringLiteral("tty");
    request.id = DeviceId(12);
    request.wholeSweep = wholeSweep;
    request.deliveryMs = DeliveryAllowanceMs(usbMs);
    simulated.Start(request);
    if (!RunUntil(clock, [&] { return ended; }, 300000))
      std::fprintf(stderr, "the search did not end within 300 s of the line's time\n");
  }

  // The time left showed 0:00 while more than a second was still to come.
  bool ZeroTooEarly() const {
    return std::any_of(shown.begin(), shown.end(),
                       [this](const auto &s) { return s.second <= 0 && endedAfter - s.first > 1; });
  }
};

std::string Where(const Search &s) {
  std::string where;
  for (const auto &[d, at] : s.found)
    if (d.parityIndex == 0)
      where += (where.empty() ? "" : " ") + std::to_string(d.id) + "@" + BaudNames[d.baudIndex];
  return where.empty() ? std::string("none") : where;
}

// Finds at a device's own ID and baud (once per parity) and finds elsewhere.
// On the simulated line parity is seen: a device is right found once, at
// no parity, its own.
std::pair<int, int> Tally(const Search &s, const std::vector<LineDevice> &devices, bool simulated) {
  const auto at = [simulated](const auto &f, const LineDevice &l) {
    return f.first.id == l.id && f.first.baudIndex == l.baud && (!simulated || f.first.parityIndex == 0);
  };
  int right = 0;
  for (const LineDevice &l : devices)
    right += std::count_if(s.found.begin(), s.found.end(), [&](const auto &f) { return at(f, l); }) ==
             (simulated ? 1 : 3);
  const int wrong = static_cast<int>(std::count_if(s.found.begin(), s.found.end(), [&](const auto &f) {
    return std::none_of(devices.begin(), devices.end(), [&](const LineDevice &l) { return at(f, l); });
  }));
  return {right, wrong};
}

std::string Fixed(double value, int digits = 1) {
  char text[32];
  std::snprintf(text, sizeof text, "%.*f", digits, value);
  return text;
}

// Rows timed so far in this run, for goals relative to them.
std::vector<std::pair<std::string, double>> Timed;

double Percentile(std::vector<double> values, double p) {
  std::sort(values.begin(), values.end());
  return values[std::min(values.size() - 1, static_cast<size_t>(p * static_cast<double>(values.size())))];
}

// The silence between frames as the far end saw them (write to write less
// the earlier frame's wire time) at each baud rate, against 3.5 characters.
void PrintGaps(const FrameTimes &times, const Search &s) {
  const std::vector<Clock::time_point> starts = times.Starts(ProbeRequestBytes);
  if (starts.size() != s.settings.size()) {
    std::printf("  gaps: %zu frames seen, %zu sent\n", starts.size(), s.settings.size());
    return;
  }
  std::printf("  silence between frames at the pty's far end, ms (arrival to arrival less wire time; 3.5 ch: the "
              "floor, the pace adds %.1f ms, whole ms)\n", static_cast<double>(SafeGapMarginUs) / 1000);
  std::printf("  %-6s %6s %8s %8s %8s %8s %8s %8s\n", "baud", "gaps", "3.5 ch", "min", "p1", "median", "p99",
              "< 3.5ch");
  for (int baud = 0; baud < BaudCount; ++baud) {
    std::vector<double> silence;
    double floorMs = 0;
    int under = 0;
    for (size_t i = 0; i + 1 < starts.size(); ++i) {
      const LineSetting &line = s.settings[i];
      if (line.baudIndex != baud || !(s.settings[i + 1] == line))
        continue;
      const double ms = std::chrono::duration<double, std::milli>(starts[i + 1] - starts[i]).count() -
                        static_cast<double>(WireMicroseconds(ProbeRequestBytes, line)) / 1000;
      const double gapMs = static_cast<double>(FrameGapMicroseconds(line)) / 1000;
      floorMs = std::max(floorMs, gapMs);
      under += ms < gapMs;
      silence.push_back(ms);
    }
    if (silence.empty())
      continue;
    std::printf("  %-6s %6zu %8.2f %8.2f %8.2f %8.2f %8.2f %8d\n", BaudNames[baud], silence.size(), floorMs,
                Percentile(silence, 0), Percentile(silence, 0.01), Percentile(silence, 0.5),
                Percentile(silence, 0.99), under);
  }
}

void RunRow(const Row &row, bool simulated) {
  // A line with nothing on it is a bare pseudo-terminal whose far end times the frames.
  const bool bare = !simulated && row.devices.empty() && !row.adapter.echo && row.adapter.usbMs == 0;
  std::unique_ptr<FrameTimes> times = bare ? std::make_unique<FrameTimes>() : nullptr;
  std::unique_ptr<simdev::PtyLine> line =
      bare || simulated ? nullptr : std::make_unique<simdev::PtyLine>(LineOf(row.devices, row.adapter));
  Search s;
  if (simulated)
    s.RunSimulated(LineOf(row.devices, row.adapter), !row.firstFind, row.adapter.usbMs);
  else
    s.Run(bare ? times->SlavePath() : line->SlavePath(), !row.firstFind, row.adapter.usbMs);
  double goal = row.goalSeconds;
  std::string goalText = "<= " + Fixed(goal, 0) + " s";
  if (row.relativeTo) {
    // Timed in this run, or in a run before (tools/bench runs each row alone).
    const auto before = std::find_if(Timed.begin(), Timed.end(), [&](const auto &t) { return t.first == row.relativeTo; });
    const std::string variable = "FIND_GOALS_" + std::string(row.relativeTo) + "_S";
    const char *given = std::getenv(variable.c_str());
    if (before != Timed.end() || given) {
      goal = row.factor * (before != Timed.end() ? before->second : std::atof(given));
      goalText = "<= " + Fixed(row.factor, 2) + "x " + std::string(row.relativeTo) + " = " + Fixed(goal);
    }
  }
  std::string found, note;
  double seconds = s.endedAfter;
  bool met = s.how == FindEnd::Finished;
  if (row.firstFind) {
    const bool ok = !s.found.empty() && s.found[0].first.id == 1 && s.found[0].first.baudIndex == row.devices[0].baud;
    found = ok ? "1/1" : "0/1";
    if (ok)
      seconds = s.found[0].second;
    met = met && ok && seconds <= goal;
  } else {
    const auto [right, wrong] = Tally(s, row.devices, simulated);
    found = std::to_string(right) + "/" + std::to_string(row.devices.size()) +
            (wrong ? ", " + std::to_string(wrong) + " false" : std::string());
    met = met && right == static_cast<int>(row.devices.size()) && wrong == 0 && seconds <= goal;
    if (row.estimated) {
      const double off = std::abs(s.estimate - seconds) / seconds;
      note = "estimate " + Fixed(100 * off, 0) + " % off";
      met = met && off <= 0.2;
    }
    if (s.ZeroTooEarly()) {
      note += note.empty() ? "" : "; ";
      note += "0:00 shown early";
      met = false;
    }
  }
  Timed.emplace_back(row.name, seconds);
  std::fprintf(stderr, "FIND_GOALS_%s_S=%.2f\n", row.name, seconds);
  std::printf("%-14s %-42s %-9s %-18s %7.1f  %-22s %7.1f  %-4s %s\n", row.name, row.what, found.c_str(),
              row.firstFind ? Where(s).substr(0, 18).c_str() : Where(s).c_str(), seconds, goalText.c_str(),
              s.estimate, met ? "met" : "MISSED", note.c_str());
  if (times)
    PrintGaps(*times, s);
  std::fflush(stdout);
}

} // namespace

int main(int argc, char *argv[]) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QCoreApplication application(argc, argv);
  const std::vector<Row> rows = Rows();
  std::vector<std::string> chosen;
  bool header = true, simulated = false;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--list") == 0) {
      for (const Row &row : rows)
        std::printf("%s\n", row.name);
      return 0;
    }
    if (std::strcmp(argv[i], "--no-header") == 0)
      header = false;
    else if (std::strcmp(argv[i], "--simulated") == 0)
      simulated = true;
    else
      chosen.emplace_back(argv[i]);
  }
  if (header)
    std::printf("%-14s %-42s %-9s %-18s %7s  %-22s %7s  %s\n", "row", "line (fields: ID 12, 9600/NONE)", "found",
                "where", "s", "goal", "est. s", "");
  for (const Row &row : rows)
    if (chosen.empty() || std::find(chosen.begin(), chosen.end(), row.name) != chosen.end())
      RunRow(row, simulated);
  return 0;
}
