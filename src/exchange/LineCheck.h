// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// How healthy a line is at one device: the communication test sent again
// and again on an open connection, each exchange kept with what it came to,
// how long the device took and what the adapter's echo looked like. A
// run on the connection's clock (no blocking waits): one LineExchange after
// another.
#include "exchange/LineConnection.h"
#include "exchange/LineExchange.h"

#include <QObject>
#include <optional>
#include <vector>

struct CheckRequest {
  DeviceId id{1};
  int count = 100;
  // From one request going out to the next; 0: back to back, as fast as
  // the line allows (the frame gap after the exchange).
  int intervalMs = 0;
  int waitMs = LineExchange::ReplyWaitMs; // how long the line may stay silent after a request
};

// One exchange of the check.
struct CheckExchange {
  qint64 atMs = 0; // the request went out, ms after the check began
  Verdict verdict;
  // From the end of the request on the wire to the first byte of a valid
  // reply, in µs, the adapter's delivery delay included.
  std::optional<qint64> turnaroundUs;
  bool echo = false;    // the adapter's copy of the request came back
  int strayBytes = 0;   // bytes ahead of that copy
  int changedBytes = 0; // bytes of that copy not as sent
};

enum class CheckEnd { Finished, Stopped, PortLost };

class LineCheck : public QObject {
  Q_OBJECT
public:
  // The connection, open at the setting to check, must outlive the check.
  explicit LineCheck(LineConnection &connection, QObject *parent = nullptr);
  ~LineCheck() override;

  // Starts sending; Ended comes when the count is done (also before this
  // returns, when the port is lost at the first request).
  void Start(const CheckRequest &request);
  // Ends after the exchange in flight.
  void Stop();
  // Ends at once; the exchange in flight is left out.
  void StopNow();
  bool Running() const { return running_; }
  const std::vector<CheckExchange> &Exchanges() const { return exchanges_; }

signals:
  void FrameSent(const ByteBlock &frame);   // every request, for logs
  void FrameReceived(const QString &bytes); // every collection judged, echo included
  void Exchanged(const CheckExchange &exchange, int done, int total);
  void Ended(CheckEnd how);

private:
  struct Arrival {
    qint64 atMs;
    int end; // the bytes heard so far, this arrival's included
  };
  void Next();
  void Done(const Verdict &verdict);
  void Finish(CheckEnd how);
  CheckExchange Measured(const Verdict &verdict) const;

  LineConnection &connection_;
  LineExchange exchange_;
  bool waiting_ = false; // an exchange is under way
  CheckRequest request_;
  ByteBlock frame_;
  std::vector<CheckExchange> exchanges_;
  QString heard_; // since the request went out
  std::vector<Arrival> arrivals_;
  qint64 startMs_ = 0, sentMs_ = 0;
  LineClock::WakeId next_ = 0;
  bool running_ = false, stopping_ = false;
};
