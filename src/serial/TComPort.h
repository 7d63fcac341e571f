#pragma once
// Our serial-port component: the settings, open/close, write, input count,
// read and received-characters event that the tool relies on, over
// QSerialPort (on Windows over the Win32 communications calls). Everything
// is delivered on the thread that owns it (the UI thread).
#include "serial/PortFailure.h"
#include "serial/PortValues.h"
#include "serial/ComPortError.h"
#include <QObject>
#include <QString>
#include <cstdint>
#include <memory>

#ifdef Q_OS_WIN
#include <QByteArray>
#else
class QSerialPort;
#endif


class TComPort : public QObject {
  Q_OBJECT
public:
  struct TComParity { TParityBits Bits = TParityBits::prOdd; };
  struct TComBuffer { int InputSize = 1024; int OutputSize = 1024; };
  struct TComFlowControl {
    bool OutCTSFlow = false, OutDSRFlow = false, XonXoffOut = false, XonXoffIn = false;
    // DTR and RTS are held inactive while open.
  };

  explicit TComPort(QObject *parent = nullptr);
  ~TComPort() override; // closes an open port

  // Settings, in force from the next open (BaudRate and Parity also from
  // ApplyLine on the open port).
  QString Port = QStringLiteral("COM1");
  TBaudRate BaudRate = TBaudRate::br9600;
  TComParity Parity;
  TComBuffer Buffer;
  // The tool never changes these three from none, 8 and 1: kept, with the
  // open's branch that reads them, because the design names them.
  TComFlowControl FlowControl;
  int DataBits = 8;
  int StopBits = 1;

  bool Connected() const;
  // Why the last open or ApplyLine failed; PortFault::None after an open
  // that succeeded.
  const PortFailure &Failure() const { return failure_; }
  // true: opens the mapped device for exclusive use with every setting in
  // force, clears both directions and starts watching for input; raises
  // EPortOpenError and stays closed when that fails, also when another
  // program has the device open. false: stops the watch,
  // discards unread and unsent data and releases the device.
  void SetConnected(bool value);

  // Puts BaudRate and Parity in force on the open port without reopening it:
  // what was received stays to be read, whether in the component's buffer or
  // still in the driver, and nothing is purged. Bytes still leaving the port
  // go out at the new setting, so it is changed between frames. Raises
  // EPortOpenError (SettingsRefused) when the system refuses the change; the
  // port is then closed, as after a refused open, since part of the change
  // may be in force. Closed: nothing to do, the next open puts them in force.
  void ApplyLine();

  // Writes count bytes in order and returns once the port reports them
  // written (bound: 100 ms per byte + 1000 ms). Raises EComPortError when not
  // open, on a write error or when the bound passes.
  int Write(const uint8_t *block, int count);

  // Received bytes waiting to be read: the component's buffer. Inside an
  // RxChar handler it first takes in what already waits in the driver's
  // queue, so bytes that came after the event are read with it instead of
  // waiting for an event of their own.
  int InputCount();
  // Reads up to count bytes; one character per byte, code = byte value.
  QString ReadStr(int count);

signals:
  // Characters have arrived; delivered on the owner's thread.
  void RxChar(int count);

private:
  QString DevicePath(); // Port's device; raises EPortOpenError when it names none
  // Raises EPortOpenError with the port as given and its device added to
  // the failure, which Failure keeps.
  [[noreturn]] void Refuse(PortFailure failure);
  [[noreturn]] void Refuse(PortFault fault, const QString &detail = QString());
  [[noreturn]] void Refuse(const PortCheck &check, const QString &detail = QString());
  void Open();
  void Close();
  PortFailure failure_;
#ifdef Q_OS_WIN
  struct Reader; // the read that waits for input, and its notifier

  [[noreturn]] void Fail(PortFault fault); // closes, raises with the system's reason
  [[noreturn]] void Fail(const PortCheck &check);
  void StartRead();  // one read waits for input while open, with room and not lost
  void ReadDone();   // that read ended: its bytes and one RxChar, or the port lost
  void TakeQueued(); // inside RxChar: what already waits in the driver
  qsizetype Room() const;

  void *handle_ = nullptr; // the open port's HANDLE, overlapped
  std::unique_ptr<Reader> reader_;
  QByteArray input_;
  QString lost_; // why input stopped (the port went away); empty while it flows
  bool insideRxChar_ = false;
#else
  void DispatchInput();   // readyRead: one RxChar for one arrival
  void SignalLeftInput(); // input that a blocking write took in unannounced

  std::unique_ptr<QSerialPort> serial_;
  bool pseudoTerminal_ = false;
  bool insideReadyRead_ = false;
  quint64 dispatches_ = 0;
#endif
};
