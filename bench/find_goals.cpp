// The device search against its goals, side by side in one run: the
// engine on the real serial component against whole RS-485 lines on
// pseudo-terminals (turnarounds, echo, stray bytes, USB delivery, several
// devices). Parity cannot be seen on a pseudo-terminal, so a device answers
// at every parity of its baud rate.
#include "exchange/DeviceFinder.h"
#include "device/PtyLine.h"
#include "support/LineOfDevices.h"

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


// A whole RS-485 line: devices (ID, baud, turnaround) behind an adapter.
simdev::LineOptions Line(const std::vector<LineDevice> &devices, bool echo, simdev::Bytes stray, int usbMs) {
  simdev::AdapterOptions adapter;
  adapter.echo = echo;
  adapter.stray = std::move(stray);
  adapter.usbMs = usbMs;
  return LineOf(devices, adapter);
}

// Every device found at its own baud (each parity: a pty carries none), and
// nothing else: the number of finds elsewhere.
int FalseFinds(const Search &s, const std::vector<LineDevice> &devices) {
  int wrong = 0;
  for (const auto &[d, at] : s.found)
    wrong += std::none_of(devices.begin(), devices.end(),
                          [&](const LineDevice &l) { return l.id == d.id && l.baud == d.baudIndex; });
  return wrong;
}

bool AllFound(const Search &s, const std::vector<LineDevice> &devices) {
  return std::all_of(devices.begin(), devices.end(), [&](const LineDevice &l) {
    return std::count_if(s.found.begin(), s.found.end(), [&](const auto &f) {
             return f.first.id == l.id && f.first.baudIndex == l.baud;
           }) == 3;
  });
}

std::string Where(const Search &s) {
  std::string where;
  for (const auto &[d, at] : s.found)
    if (d.parityIndex == 0)
      where += (where.empty() ? "" : " ") + std::to_string(d.id) + "@" + BaudNames[d.baudIndex];
  return where.empty() ? std::string("none") : where;
}

} // namespace

int main(int argc, char *argv[]) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QCoreApplication application(argc, argv);
  std::printf("%-44s %-26s %8s  %-10s\n", "Device search (fields: ID 12, 9600/NONE)", "result", "s", "goal");

  // The factory ID after 300 ms at each baud, behind an echoing USB adapter
  // with a stray byte: the first pass finds it.
  for (int baud = 0; baud < 3; ++baud) {
    simdev::PtyLine line(Line({{1, baud, 300}}, true, {0x00}, 16));
    Search s;
    s.Start(line.SlavePath(), false);
    Wait({&s});
    FirstFindRow(std::string("ID 1 at ") + BaudNames[baud] + ", 300 ms, echo+stray+USB", s, 1, baud, 12);
  }

  // Whole sweeps, at the same time on lines of their own.
  struct SweepRow {
    const char *what;
    std::vector<LineDevice> devices;
    bool echo;
    simdev::Bytes stray;
    int usbMs;
    double goalSeconds;
  };
  const std::vector<SweepRow> rows = {
      {"fast devices (2, 20 ms), USB", {{5, 0, 20}, {200, 1, 2}}, false, {}, 16, 90},
      {"fast devices behind echo+stray+USB", {{5, 0, 20}, {60, 2, 10}}, true, {0xFF}, 16, 90},
      {"a 500 ms device and a 40 ms one", {{9, 0, 500}, {120, 2, 40}}, false, {}, 16, 180},
      {"135 ms at 38400 (once a false find)", {{1, 2, 135}}, false, {}, 16, 180},
      {"three devices, 2/50/250 ms, echo", {{2, 0, 2}, {77, 1, 50}, {240, 2, 250}}, true, {}, 16, 180},
      {"empty line, echo+stray+USB", {}, true, {0x00, 0xFF}, 16, 90},
  };
  std::vector<std::unique_ptr<simdev::PtyLine>> lines;
  std::vector<std::unique_ptr<Search>> searches;
  std::vector<Search *> all;
  for (const SweepRow &row : rows) {
    lines.push_back(std::make_unique<simdev::PtyLine>(Line(row.devices, row.echo, row.stray, row.usbMs)));
    searches.push_back(std::make_unique<Search>());
    searches.back()->Start(lines.back()->SlavePath(), true);
    all.push_back(searches.back().get());
  }
  Wait(all);
  for (size_t i = 0; i < rows.size(); ++i) {
    const Search &s = *searches[i];
    const int wrong = FalseFinds(s, rows[i].devices);
    const std::string goal = "<= " + std::to_string(static_cast<int>(rows[i].goalSeconds)) + " s";
    Row((std::string("whole sweep: ") + rows[i].what).c_str(),
        Where(s) + (wrong ? ", " + std::to_string(wrong) + " false" : std::string()), s.endedAfter, goal.c_str(),
        s.how == FindEnd::Finished && AllFound(s, rows[i].devices) && wrong == 0 &&
            s.endedAfter <= rows[i].goalSeconds);
  }
  std::printf("  s: from the start to the find (or to the end of the sweep); the whole sweeps run at the same\n"
              "  time, each on a line of its own. Parity is invisible on a pseudo-terminal: a device answers\n"
              "  at every parity of its baud rate (listed once here), and the parity order is tested in the logic.\n");
  return 0;
}
