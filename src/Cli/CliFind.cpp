/*
 * Runs a device search as a blocking command on top of the signal-driven DeviceFinder. A local
 * event loop turns while the finder's signals report devices, progress and, if verbose, raw
 * traffic to the console. Ended stores how the search finished and stops the loop, and that with
 * the count of devices decides the exit status.
 */
#include "Cli/CliFind.h"
#include "Main/DeviceFinder.h"
#include "Main/LineSettings.h"
#include "find/FindText.h"
#include <QEventLoop>

QString ProgressText(int done, int total, const FoundDevice &trying, qint64 msLeft) {
  // The last two texts go in with one call, so a percent sign in the first cannot be taken for a
  // marker.
  return QStringLiteral("찾는 중 %1/%2: %3, %4")
      .arg(done)
      .arg(total)
      .arg(DeviceText(trying, BaudItems, ParityItems), TimeLeftText(msLeft));
}

int RunFind(const CliOptions &options, CliConsole &console, int lastId) {
  FindRequest request;
  request.portField = options.port;
  // ID 0 means none was given and becomes an empty text.
  request.idText = options.id ? QString::number(options.id) : QString();
  request.baudIndex = options.baudIndex;
  request.parityIndex = options.parityIndex;
  request.wholeSweep = options.all;
  request.lastId = lastId;

  DeviceFinder finder;
  QEventLoop loop;
  int found = 0;
  FindEnd end = FindEnd::Finished;
  QObject::connect(&finder, &DeviceFinder::Found, [&](const FoundDevice &device) {
    ++found;
    console.Report(CliResult(QStringLiteral("find"), options.port, device), options.json);
  });
  QObject::connect(&finder, &DeviceFinder::Progress,
                   [&console](int done, int total, const FoundDevice &trying, qint64 msLeft) {
                     console.Progress(ProgressText(done, total, trying, msLeft));
                   });
  if (options.verbose) {
    QObject::connect(&finder, &DeviceFinder::FrameSent, [&console](const ByteBlock &f) { console.Sent(f); });
    QObject::connect(&finder, &DeviceFinder::FrameReceived,
                     [&console](const QString &bytes) { console.Received(bytes); });
  }
  QObject::connect(&finder, &DeviceFinder::Ended, &loop, [&](FindEnd how) {
    end = how;
    loop.quit();
  });
  finder.Start(request);
  loop.exec(); // Ended always comes from the event loop, also for a port that fails
  console.ClearProgress();

  CliResult last(QStringLiteral("find"), options.port, {}, CliOutcome::NotFound);
  // Tested before the count: a lost port is reported as a failure even if devices were found
  // earlier.
  if (end == FindEnd::PortFailed || end == FindEnd::PortLost) {
    last.outcome = CliOutcome::PortFailed;
    last.reason = QStringLiteral("COM%1").arg(options.port);
    if (end == FindEnd::PortLost) last.reason += QStringLiteral(": 연결이 끊겼습니다");
  } else if (found > 0) {
    // Each device was already reported as it was found, so no closing result is printed.
    return 0;
  }
  return console.Report(last, options.json);
}
