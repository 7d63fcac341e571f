// The device search against its goals, side by side in one run: the
// engine on the real serial component, the simulated device or a
// misbehaving line on pseudo-terminals. Parity cannot be seen on a
// pseudo-terminal, so a device answers at every parity of its baud rate.
#include "exchange/DeviceFinder.h"
#include "device/PtyDevice.h"
#include "support/LinePeer.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

double Seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

// One search from start to end, timed.
struct Search {
  DeviceFinder finder;
  Clock::time_point start;
  std::vector<std::pair<FoundDevice, double>> found; // and seconds after the start
  double endedAfter = -1;
  FindEnd how = FindEnd::Finished;

  void Start(const std::string &port, bool wholeSweep) {
    QObject::connect(&finder, &DeviceFinder::Found,
                     [this](FoundDevice d) { found.emplace_back(d, Seconds(Clock::now() - start)); });
    QObject::connect(&finder, &DeviceFinder::Ended, [this](FindEnd end) {
      how = end;
      endedAfter = Seconds(Clock::now() - start);
    });
    FindRequest request;
    request.portField = QString::fromStdString(port);
    request.idText = QStringLiteral("12"); // the fields name another device
    request.baudIndex = 0;
    request.parityIndex = 0;
    request.wholeSweep = wholeSweep;
    start = Clock::now();
    finder.Start(request);
  }
  bool Ended() const { return endedAfter >= 0; }
};

simdev::DeviceOptions Device(int id, int baud, int turnaroundMs = 3) {
  simdev::DeviceOptions options;
  options.state.id = id;
  options.state.baud = baud;
  options.turnaroundMs = turnaroundMs;
  return options;
}

// Runs the event loop as the program does (a polling wait would add its
// own sleeps to every probe) until every search has ended.
void Wait(const std::vector<Search *> &searches) {
  QEventLoop loop;
  const auto allEnded = [&] {
    return std::all_of(searches.begin(), searches.end(), [](const Search *s) { return s->Ended(); });
  };
  for (Search *s : searches)
    QObject::connect(&s->finder, &DeviceFinder::Ended, &loop, [&] {
      if (allEnded())
        loop.quit();
    }, Qt::QueuedConnection);
  QTimer::singleShot(300000, &loop, [&] {
    std::fprintf(stderr, "a search did not end within 300 s\n");
    loop.quit();
  });
  if (!allEnded())
    loop.exec();
}

const char *const BaudNames[] = {"9600", "19200", "38400"};
const char *const ParityNames[] = {"NONE", "EVEN", "ODD"};

void Row(const char *what, const std::string &result, double seconds, const char *goal, bool met) {
  std::printf("%-44s %-26s %8.2f  %-10s %s\n", what, result.c_str(), seconds, goal, met ? "met" : "MISSED");
}

std::string Found(const FoundDevice &d) {
  return "ID " + std::to_string(d.id) + ", " + BaudNames[d.baudIndex] + ", " + ParityNames[d.parityIndex];
}

// A device found first at the expected ID and baud rate, within
// `goalSeconds` when that is above 0.
void FirstFindRow(const std::string &what, Search &s, int id, int baud, double goalSeconds) {
  const bool ok = !s.found.empty() && s.found[0].first.id == id && s.found[0].first.baudIndex == baud;
  const std::string goal = goalSeconds > 0 ? "<= " + std::to_string(static_cast<int>(goalSeconds)) + " s" : "found";
  Row(what.c_str(), ok ? Found(s.found[0].first) : std::string("not found"), ok ? s.found[0].second : s.endedAfter,
      goal.c_str(), ok && (goalSeconds <= 0 || s.found[0].second <= goalSeconds));
}

} // namespace

int main(int argc, char *argv[]) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QCoreApplication application(argc, argv);
  std::printf("%-44s %-26s %8s  %-10s\n", "Device search (fields: ID 12, 9600/NONE)", "result", "s", "goal");

  // ID 1 at each baud rate; on a pseudo-terminal 38400 is reached last (its
  // first setting is the 7th of 9 in the order).
  for (int baud = 0; baud < 3; ++baud) {
    simdev::PtyDevice device(Device(1, baud));
    Search s;
    s.Start(device.SlavePath(), false);
    Wait({&s});
    FirstFindRow(std::string("ID 1 at ") + BaudNames[baud], s, 1, baud, 3);
  }

  {
    simdev::PtyDevice device(Device(247, 2));
    Search s;
    s.Start(device.SlavePath(), true);
    Wait({&s});
    const bool atLast = !s.found.empty() && s.found.back().first == FoundDevice{247, 2, 2};
    Row("ID 247 at 38400, found at the last setting", atLast ? Found(s.found.back().first) : "not found",
        atLast ? s.found.back().second : s.endedAfter, "<= 60 s", atLast && s.found.back().second <= 60);
    Row("  whole sweep (2223 probes) ended", std::to_string(s.found.size()) + " finds", s.endedAfter, "<= 60 s",
        s.how == FindEnd::Finished && s.endedAfter <= 60);
  }

  {
    simdev::DeviceOptions options = Device(1, 1);
    options.faults.echo = true;
    simdev::PtyDevice device(options);
    Search s;
    s.Start(device.SlavePath(), false);
    Wait({&s});
    FirstFindRow("ID 1 at 19200 behind an echoing adapter", s, 1, 1, 3);
  }

  for (const auto &[id, baud] : {std::pair{1, 2}, std::pair{5, 0}, std::pair{30, 1}}) {
    simdev::PtyDevice device(Device(id, baud, 50));
    Search s;
    s.Start(device.SlavePath(), false);
    Wait({&s});
    FirstFindRow("ID " + std::to_string(id) + " at " + BaudNames[baud] + ", --turnaround-ms 50", s, id, baud, 0);
  }

  // The three lines without a device, searched at the same time.
  LinePeer silent(LinePeer::Mode::Silent), noise(LinePeer::Mode::Noise), echo(LinePeer::Mode::Echo);
  Search none, garbage, echoing;
  none.Start(silent.SlavePath(), true);
  garbage.Start(noise.SlavePath(), true);
  echoing.Start(echo.SlavePath(), true);
  Wait({&none, &garbage, &echoing});
  for (const auto &[what, s] : {std::pair{"no device, whole sweep", &none},
                                std::pair{"noisy line (garbage), whole sweep", &garbage},
                                std::pair{"echoing adapter, whole sweep", &echoing}})
    Row(what, std::to_string(s->found.size()) + " finds", s->endedAfter, "no find",
        s->found.empty() && s->how == FindEnd::Finished);
  std::printf("  s: from the start to the find (or to the end of the sweep); the three lines without a\n"
              "  device are swept at the same time. Parity is invisible on a pseudo-terminal: a device\n"
              "  answers at every parity of its baud rate, and the parity order is tested in the logic.\n");
  return 0;
}
