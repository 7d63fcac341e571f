#include "console/CliFind.h"
#include "exchange/DeviceFinder.h"
#include "exchange/PortConnection.h"
#include "serial/LineSettings.h"
#include "serial/PortName.h"
#include "words/FindText.h"
#include <QCoreApplication>
#include <QEventLoop>
#include <utility>

namespace {
struct CliFindWords {
  Q_DECLARE_TR_FUNCTIONS(CliFindWords)
};
} // namespace

QString ProgressText(int done, int total, const FoundDevice &trying, qint64 msLeft) {
  return CliFindWords::tr("찾는 중 %1/%2: %3, %4")
      .arg(done)
      .arg(total)
      .arg(DeviceText(trying, BaudItems, ParityItems), TimeLeftText(msLeft));
}

namespace {

int Sweep(const CliOptions &options, CliConsole &console, CliRecords &records, LineConnection &connection,
          int lastId) {
  FindRequest request;
  request.portField = options.port;
  if (options.id) request.id = DeviceId(options.id);
  request.baudIndex = options.baudIndex;
  request.parityIndex = options.parityIndex;
  request.wholeSweep = options.all;
  request.lastId = lastId;
  request.maxTurnaroundMs = options.maxTurnaroundMs;

  DeviceFinder finder(connection);
  finder.SetTap(&records.Tap());
  QEventLoop loop;
  int found = 0;
  FindEnd end = FindEnd::Finished;
  // The finder hands over every arrival; what came after one probe is shown
  // as one line, as the window's receive log shows one reply.
  QString arrived;
  const auto showArrived = [&] {
    if (!arrived.isEmpty()) console.Received(std::exchange(arrived, QString()));
  };
  if (options.verbose) {
    QObject::connect(&finder, &DeviceFinder::FrameSent, [&](const ByteBlock &frame) {
      showArrived();
      console.Sent(frame);
    });
    QObject::connect(&finder, &DeviceFinder::FrameReceived, [&arrived](const QString &bytes) { arrived += bytes; });
  }
  QObject::connect(&finder, &DeviceFinder::Found, [&](const FoundDevice &device, const FindAnswer &answer) {
    showArrived(); // the reply that proved it
    ++found;
    ServiceRow row = records.Row(QStringLiteral("found"), options.port, device);
    row.outcome = Verdict{answer.how, {}};
    row.turnaroundUs = answer.turnaroundUs;
    records.Record(row);
    // Listed as found whatever it answered; how it answered goes beside it.
    CliResult result(QStringLiteral("find"), options.port, device, VerdictKind::FindValid);
    result.answer = answer;
    console.Report(result, options.json);
  });
  QObject::connect(&finder, &DeviceFinder::Progress,
                   [&console](int done, int total, const FoundDevice &trying, qint64 msLeft) {
                     console.Progress(ProgressText(done, total, trying, msLeft));
                   });
  QObject::connect(&finder, &DeviceFinder::Ended, &loop, [&](FindEnd how) {
    end = how;
    loop.quit();
  });
  finder.Start(request);
  loop.exec(); // Ended always comes from the event loop, also for a port that fails
  showArrived();
  console.ClearProgress();

  CliResult last(QStringLiteral("find"), options.port, {}, CliEnd::NotFound);
  if (end == FindEnd::PortFailed || end == FindEnd::PortLost) {
    last.end = CliEnd::PortFailed;
    // The same reason a test on that port gives.
    last.failure = finder.Failure();
    last.portLost = end == FindEnd::PortLost;
  } else if (found > 0) {
    return 0;
  }
  return console.Report(last, options.json);
}

} // namespace

int RunFind(const CliOptions &options, CliConsole &console, CliRecords &records, int lastId) {
  PortConnection port;
  return RunFind(options, console, records, port.Connection(), lastId);
}

int RunFind(const CliOptions &options, CliConsole &console, CliRecords &records, LineConnection &connection,
            int lastId) {
  const int code = Sweep(options, console, records, connection, lastId);
  connection.End(); // on record with the run's tap, which the connection then lets go
  connection.SetTap(nullptr);
  return code;
}
