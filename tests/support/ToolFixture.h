#pragma once
// The whole tool as an operator meets it: the real window (offscreen), the
// real serial component on a pseudo-terminal, the simulated device at the
// far end, and an operator who closes every message with Enter and
// remembers what it said.
#include "window/Main/TFMmain.h"
#include "device/PtyDevice.h"
#include "device/PtyLine.h"
#include "support/ModalCloser.h"
#include "support/WindowDoor.h"

#include <QStringList>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

class ToolTest : public ::testing::Test {
protected:
  void TearDown() override;

  // Starts the device and the window, with the connection fields and the
  // setting group set for the device as it is. The operator closes messages
  // for operatorPatienceMs, then gives up.
  TFMmain &Start(simdev::DeviceOptions options = {}, int operatorPatienceMs = 10 * 60 * 1000);
  // Another device plugged in instead of the present one (the port must not
  // be open on it): the fields are set for the new one, EDPort to its path.
  simdev::PtyDevice &PlugIn(simdev::DeviceOptions options);
  // The same on a whole RS-485 line (its adapter and devices), the fields
  // set for a device as `fields`, which need not be on the line.
  TFMmain &StartOnLine(const simdev::LineOptions &line, const simdev::DeviceState &fields);
  // The window alone, its fields set for a device as `fields` at `port`, a
  // peer of the test's own; WaitForMessages only, nothing that waits on the
  // simulated device.
  TFMmain &StartAt(const std::string &port, const simdev::DeviceState &fields);
  TFMmain &Window() const { return *window_; }
  // The program's folder (Polly.ini, logs/, records.csv), there before Start.
  QString ProgramDir() const { return dir_.path(); }
  // A test's own look at every modal before the operator closes it.
  void LookAtModals(ModalCloser::Action look) { look_ = std::move(look); }
  simdev::PtyDevice &Device() { return *device_; }
  simdev::PtyLine &Line() { return *line_; }

  // Clicks as the operator does, with the mouse.
  void Click(QWidget *button);
  void Connect();      // and checks that it worked
  void SendTest();     // 통신TEST, and waits for the device to deal with it
  void SendSetting(int model, int newId, int baud, int parity);

  // Every message the operator has seen so far; a carriage return joins
  // the two lines of a message, an error box shows as "error: <text>".
  QStringList Messages() const;
  int MessageCount() const;
  // Waits until `count` messages have been seen in all.
  bool WaitForMessages(int count, int timeoutMs = 5000);
  // Lines of the receive and transmit logs.
  QStringList RxLines() const;
  QStringList TxLines() const;
  // Waits until the receive log holds `count` lines and nothing more can
  // come (WaitUntilSettled).
  bool WaitForRxLines(int count, int timeoutMs = 5000);
  // Waits until nothing more can happen: the device has dealt with every
  // request it heard (on a line: the line is quiet), and every byte it has
  // sent since the last Connect() has been handled by the window, shown in
  // the receive log with its message, if any, and no collection is pending.
  bool WaitUntilSettled(int timeoutMs = 5000);
  // Waits, with the window's events going on, until the device has dealt
  // with `handled` requests in all; on a line, until the line is quiet.
  bool WaitForDevice(size_t handled);
  // Number of requests the device has received so far (0 on a line).
  size_t Handled() const { return device_ ? device_->Requests().size() : 0; }

  static QString Hex(const simdev::Bytes &bytes);

private:
  TFMmain &StartWindow(int operatorPatienceMs);
  bool Settled() const;
  size_t BytesSent() const;
  // Bytes the window has taken in: shown in the receive log (also those a
  // CLEAR has taken off it since) or still being collected.
  size_t BytesTakenIn() const;
  void ShowFieldsFor(const simdev::DeviceState &state, const std::string &port);

  QTemporaryDir dir_;
  ModalCloser::Action look_;
  std::unique_ptr<ModalCloser> operator_;
  std::unique_ptr<simdev::PtyDevice> device_;
  std::unique_ptr<simdev::PtyLine> line_;
  std::unique_ptr<TFMmain> window_;
  size_t rxShown_ = 0, rxCleared_ = 0; // bytes in the receive log, and taken off it
  // Bytes taken in less bytes sent, as they stood at the last connect: the
  // tool's open clears the port, so what was left in it then is gone.
  long long takenInAhead_ = 0;
};

inline const QString TestOk = QStringLiteral("UART 통신 TEST : OK");
inline const QString SettingDone = QStringLiteral("UART 설정변경 완료\r통신을 재연결 하세요!");
inline const QString Connected = QStringLiteral("연결되었습니다!");
inline const QString Disconnected = QStringLiteral("연결 해제되었습니다!");
inline const QString ConnectFailed = QStringLiteral("연결 실패!!");
inline const QString WriteFailed = QStringLiteral("숫자만 입력하세요!");
inline const QString SettingUndecided = QStringLiteral("UART 설정변경 미확인\r통신TEST로 확인하세요!");
