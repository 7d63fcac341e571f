// Verdict latency: from the last byte of a valid reply on the line to the
// message being shown, at each baud rate, against the floor the collection
// sets; then the tool's CPU use while idle, connected and not.
// The real window and serial component, the simulated device on a
// pseudo-terminal; Qt's offscreen platform unless another is chosen.
#include "window/Main/TFMmain.h"
#include "device/PtyDevice.h"
#include "support/WindowDoor.h"
#include "window/widgets/TDsFancyButton.h"
#include "support/ModalCloser.h"

#include <QApplication>
#include <QComboBox>
#include <QEventLoop>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
constexpr int ReplyBytes = 93; // the reply to the communication test
constexpr int Rounds = 20;

// Notes when a message dialog is shown.
class ShowWatcher : public QObject {
public:
  int shown = 0;
  Clock::time_point lastShown;

protected:
  bool eventFilter(QObject *watched, QEvent *event) override {
    if (event->type() == QEvent::Show && watched->inherits("TFMmsg")) {
      lastShown = Clock::now();
      ++shown;
    }
    return false;
  }
};

double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

double ThreadCpuSeconds() {
  rusage usage{};
  getrusage(RUSAGE_THREAD, &usage);
  return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
         static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// CPU used by this thread over 10 s of its event loop, in % of one core.
// A plain event loop: QTest::qWait wakes every 10 ms on its own.
double IdleCpuPercent() {
  const double cpuBefore = ThreadCpuSeconds();
  const auto wallBefore = Clock::now();
  QEventLoop idle;
  QTimer::singleShot(10000, &idle, &QEventLoop::quit);
  idle.exec();
  return 100.0 * (ThreadCpuSeconds() - cpuBefore) / (Ms(Clock::now() - wallBefore) / 1000.0);
}

struct Session {
  QTemporaryDir dir;
  simdev::PtyDevice device;
  TFMmain window;
  explicit Session(int baud) : device(Options(baud)), window(dir.path()) {
    window.show();
    if (!QTest::qWaitForWindowActive(&window))
      std::fprintf(stderr, "the window did not become active\n");
    window.ED_Addr->setText(QStringLiteral("1"));
    window.EDPort->setText(QString::fromStdString(device.SlavePath()));
    window.CB_Baud->setCurrentIndex(baud);
    window.CB_Parity->setCurrentIndex(0);
  }
  static simdev::DeviceOptions Options(int baud) {
    simdev::DeviceOptions options;
    options.state.baud = baud;
    return options;
  }
};

} // namespace

int main(int argc, char *argv[]) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
    qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication application(argc, argv);
  QApplication::setQuitOnLastWindowClosed(false);
  ShowWatcher watcher;
  application.installEventFilter(&watcher);
  // Closes each message as an operator would; it polls, so it goes before
  // the idle CPU is measured.
  auto operatorAtWork = std::make_unique<ModalCloser>(1 << 20, ModalCloser::PressEnter, 10 * 60 * 1000);

  std::printf("%-28s %10s %10s %10s %10s\n", "Verdict latency, ms", "median", "min", "max", "floor");
  double connectedCpuPercent = 0, notConnectedCpuPercent = 0;
  for (int baud = 0; baud <= 2; ++baud) {
    Session s(baud);
    QTest::mouseClick(s.window.BT_Connect, Qt::LeftButton);
    if (!TFMmainTestAccess::Connected(s.window)) {
      std::fprintf(stderr, "could not connect to the simulated device\n");
      return 1;
    }
    std::vector<double> latencies;
    for (int round = 0; round < Rounds; ++round) {
      const int before = watcher.shown;
      QTest::mouseClick(s.window.BT_Request, Qt::LeftButton);
      if (!QTest::qWaitFor([&] { return watcher.shown > before; }, 5000)) {
        std::fprintf(stderr, "no verdict at %d baud\n", simdev::BaudRate(baud));
        return 1;
      }
      latencies.push_back(Ms(watcher.lastShown - s.device.LastReplyEnd()));
      QTest::qWait(20);
    }
    std::sort(latencies.begin(), latencies.end());
    // Handled no earlier than the 11th tick of Timer10, which starts with
    // the first byte, and only after 30 ms of quiet: the floor counted from
    // the last byte.
    const double charMs = 10.0 * 1000.0 / simdev::BaudRate(baud);
    const double lineMs = ReplyBytes * charMs;
    const double floorMs = std::max(110.0 - (lineMs - charMs), 30.0);
    char label[40];
    std::snprintf(label, sizeof label, "%d baud (line %.1f ms)", simdev::BaudRate(baud), lineMs);
    std::printf("%-28s %10.1f %10.1f %10.1f %10.1f\n", label, latencies[latencies.size() / 2], latencies.front(),
                latencies.back(), floorMs);

    if (baud == 2) {
      operatorAtWork.reset();
      QTest::qWait(1000);
      connectedCpuPercent = IdleCpuPercent();
      {
        const ModalCloser closesTheDisconnectMessage(1);
        QTest::mouseClick(s.window.BT_DisConnect, Qt::LeftButton);
      }
      QTest::qWait(1000);
      notConnectedCpuPercent = IdleCpuPercent();
    }
  }
  std::printf("  %d replies of %d bytes at each rate, no parity; floor = max(110 ms - line time after the first "
              "byte, 30 ms of quiet).\n",
              Rounds, ReplyBytes);

  std::printf("\n%-28s %10.2f\n", "connected idle CPU, % core", connectedCpuPercent);
  std::printf("%-28s %10.2f\n", "not connected, % core", notConnectedCpuPercent);
  std::printf("  the window's thread over 10 s after the last exchange at 38400 baud, then after the\n"
              "  disconnect, %s platform.\n",
              qPrintable(QGuiApplication::platformName()));
  return 0;
}
