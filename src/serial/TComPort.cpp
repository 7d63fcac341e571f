// TComPort over QSerialPort (Linux and other Unix systems).
#include "serial/TComPort.h"

#include "serial/ComPortError.h"
#include "serial/PortCheck.h"
#include "serial/PortName.h"

#include <QDeadlineTimer>
#include <QFileInfo>
#include <QSerialPort>

#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace {

[[noreturn]] void Raise(const QString &what) { throw EComPortError(what); }

QSerialPort::Parity QtParity(TParityBits bits) {
  switch (bits) {
  case TParityBits::prNone: return QSerialPort::NoParity;
  case TParityBits::prEven: return QSerialPort::EvenParity;
  case TParityBits::prOdd: return QSerialPort::OddParity;
  }
  return QSerialPort::NoParity;
}

// Unix98 pseudo-terminal slaves (/dev/pts/N) use majors 136..143.
bool IsPseudoTerminal(const QString &path) {
  struct stat st {};
  if (::stat(QFile::encodeName(path).constData(), &st) != 0)
    return false;
  const unsigned int m = major(st.st_rdev);
  return m >= 136 && m <= 143;
}

} // namespace

TComPort::TComPort(QObject *parent) : QObject(parent), serial_(std::make_unique<QSerialPort>()) {
  connect(serial_.get(), &QSerialPort::readyRead, this, &TComPort::DispatchInput);
}

TComPort::~TComPort() { Close(); }

bool TComPort::Connected() const { return serial_->isOpen(); }

void TComPort::Open() {
  // QSerialPort happily opens a regular file or /dev/null, so only a serial
  // device that is free is opened. Exclusive use: a port another program has
  // open, whether or not that program asked for exclusive use itself, is not
  // opened a second time.
  const QString mapped = DevicePath();
  const PortCheck check = CheckPort(mapped);
  if (check.state != PortState::Free)
    Refuse(check);
  // Links are resolved so that every name of one device shares
  // QSerialPort's lock file, which keeps the open exclusive.
  const QString device = QFileInfo(mapped).canonicalFilePath();
  pseudoTerminal_ = IsPseudoTerminal(device);

  // Everything is set before the open so that one configuration carries it
  // all: a pseudo-terminal keeps no parity, and a later change that leaves
  // its settings as they were (to even parity from none) is refused.
  serial_->setPortName(device);
  if (!serial_->setBaudRate(static_cast<qint32>(BaudRate)) || !serial_->setParity(QtParity(Parity.Bits)) ||
      !serial_->setDataBits(static_cast<QSerialPort::DataBits>(DataBits)) ||
      !serial_->setStopBits(StopBits == 2 ? QSerialPort::TwoStop : QSerialPort::OneStop))
    Refuse(PortFault::SettingsRefused);
  // Always none in the tool; kept because the design names the flow settings.
  const bool hardwareFlow = FlowControl.OutCTSFlow || FlowControl.OutDSRFlow;
  const bool softwareFlow = FlowControl.XonXoffOut || FlowControl.XonXoffIn;
  serial_->setFlowControl(hardwareFlow   ? QSerialPort::HardwareControl
                          : softwareFlow ? QSerialPort::SoftwareControl
                                         : QSerialPort::NoFlowControl);
  serial_->setReadBufferSize(Buffer.InputSize); // 0: unlimited

  if (!serial_->open(QIODevice::ReadWrite)) {
    // Refused as busy (TIOCEXCL, a lock file) or not permitted: say by whom
    // or why, as far as this user can see.
    if (serial_->error() == QSerialPort::PermissionError)
      Refuse(CheckRefusedOpen(device));
    Refuse(PortFault::System, serial_->errorString());
  }

  // Closes, then raises with Qt's words for what went wrong.
  const auto fail = [this](PortFailure failure) {
    failure.detail = serial_->errorString();
    serial_->close();
    Refuse(failure);
  };
  if (!::isatty(static_cast<int>(serial_->handle()))) {
    PortCheck notSerial;
    notSerial.state = PortState::NotSerial;
    fail({PortFault::State, {}, notSerial, {}});
  }
  // A pseudo-terminal has no modem lines, so there the calls fail harmlessly;
  // on a real port a refusal means the lines are not under our control.
  if (!serial_->setDataTerminalReady(false) && !pseudoTerminal_)
    fail({PortFault::DtrStuck, {}, {}, {}});
  if (!hardwareFlow && !serial_->setRequestToSend(false) && !pseudoTerminal_)
    fail({PortFault::RtsStuck, {}, {}, {}});
  // Nothing a previous user left in either queue belongs to this session.
  serial_->clear(QSerialPort::AllDirections);
}

void TComPort::ApplyLine() {
  if (!Connected())
    return;
  // QSerialPort changes the open descriptor's settings in place (tcsetattr),
  // leaving both queues as they are. Only what differs is set, so that a
  // change of baud rate alone is not refused on a pseudo-terminal for the
  // parity it cannot keep.
  serial_->clearError();
  const auto baud = static_cast<qint32>(BaudRate);
  const QSerialPort::Parity parity = QtParity(Parity.Bits);
  if ((serial_->baudRate() == baud || serial_->setBaudRate(baud)) &&
      (serial_->parity() == parity || serial_->setParity(parity)))
    return;
  const QString reason = serial_->errorString();
  Close();
  Refuse(PortFault::SettingsRefused, reason);
}

void TComPort::Close() {
  if (!serial_->isOpen())
    return;
  serial_->clear(QSerialPort::AllDirections);
  serial_->close();
}

int TComPort::Write(const uint8_t *block, int count) {
  if (!Connected())
    Raise(QStringLiteral("%1 is not open").arg(PortLabel(Port)));
  if (count <= 0)
    return 0;
  const quint64 dispatchesBefore = dispatches_;
  const qint64 unreadBefore = serial_->bytesAvailable();

  if (serial_->write(reinterpret_cast<const char *>(block), count) != count)
    Raise(QStringLiteral("%1: write failed (%2)").arg(PortLabel(Port), serial_->errorString()));
  const QDeadlineTimer deadline(100LL * count + 1000);
  while (serial_->bytesToWrite() > 0) {
    if (!serial_->waitForBytesWritten(static_cast<int>(deadline.remainingTime()))) {
      const QString message = QStringLiteral("%1: write not completed (%2)").arg(PortLabel(Port), serial_->errorString());
      serial_->clear(QSerialPort::Output); // a late tail would corrupt the next frame
      Raise(message);
    }
  }

  // The wait reads arriving input itself; when that happens inside an RxChar
  // handler QSerialPort announces nothing, so the event is sent afterwards.
  if (dispatches_ == dispatchesBefore && serial_->bytesAvailable() > unreadBefore)
    QMetaObject::invokeMethod(this, &TComPort::SignalLeftInput, Qt::QueuedConnection);
  return count;
}

int TComPort::InputCount() {
  if (!Connected())
    return 0;
  int waiting = 0;
  // Qt does not announce again while its readyRead is being handled, so
  // taking the kernel's bytes in here loses no event.
  if (insideReadyRead_ && ::ioctl(static_cast<int>(serial_->handle()), FIONREAD, &waiting) == 0 && waiting > 0)
    serial_->waitForReadyRead(0);
  return static_cast<int>(serial_->bytesAvailable());
}

QString TComPort::ReadStr(int count) {
  if (!Connected() || count <= 0)
    return {};
  return QString::fromLatin1(serial_->read(count));
}

void TComPort::DispatchInput() {
  ++dispatches_;
  const bool outer = insideReadyRead_;
  insideReadyRead_ = true;
  emit RxChar(InputCount());
  insideReadyRead_ = outer;
}

void TComPort::SignalLeftInput() {
  if (!Connected() || serial_->bytesAvailable() == 0)
    return;
  ++dispatches_;
  emit RxChar(InputCount());
}
