// TComPort on Windows, over the Win32 communications calls: a blocking
// handle whose reads return at once, polled on the owner's thread.
#include "serial/TComPort.h"

#include "protocol/Errors.h"
#include "serial/PortState.h"

#include <QTimer>
#include <qt_windows.h>

namespace {

[[noreturn]] void Raise(const QString &what) { throw EComPortError(what); }

QString SystemError() { return qt_error_string(static_cast<int>(::GetLastError())); }

BYTE Win32Parity(TParityBits bits) {
  switch (bits) {
  case TParityBits::prNone: return NOPARITY;
  case TParityBits::prEven: return EVENPARITY;
  case TParityBits::prOdd: return ODDPARITY;
  }
  return NOPARITY;
}

// Input is looked for this often while open: well inside the 20 ms of quiet
// that ends a response.
constexpr int PollMs = 5;

} // namespace

TComPort::TComPort(QObject *parent) : QObject(parent), poll_(new QTimer(this)) {
  poll_->setInterval(PollMs);
  poll_->setTimerType(Qt::PreciseTimer);
  connect(poll_, &QTimer::timeout, this, &TComPort::PollInput);
}

TComPort::~TComPort() { Close(); }

bool TComPort::Connected() const { return handle_ != nullptr; }

void TComPort::Open() {
  const QString path = DevicePath();
  const HANDLE handle = ::CreateFileW(reinterpret_cast<const wchar_t *>(path.utf16()), GENERIC_READ | GENERIC_WRITE,
                                      0 /* exclusive */, nullptr, OPEN_EXISTING, 0, nullptr);
  if (handle == INVALID_HANDLE_VALUE) {
    // Windows opens a port for one program at a time and does not say which.
    const DWORD error = ::GetLastError();
    PortCheck check;
    check.state = error == ERROR_ACCESS_DENIED || error == ERROR_SHARING_VIOLATION ? PortState::Held
                  : error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND ? PortState::Missing
                                                                                   : PortState::Free;
    Refuse(check.state == PortState::Free ? qt_error_string(static_cast<int>(error)) : StateText(check));
  }
  handle_ = handle;

  DCB dcb{};
  dcb.DCBlength = sizeof dcb;
  if (!::GetCommState(handle, &dcb))
    Fail(QStringLiteral("not a serial device"));
  dcb.BaudRate = static_cast<DWORD>(BaudRate);
  dcb.ByteSize = static_cast<BYTE>(DataBits);
  dcb.Parity = Win32Parity(Parity.Bits);
  dcb.fParity = Parity.Bits != TParityBits::prNone;
  dcb.StopBits = StopBits == 2 ? TWOSTOPBITS : ONESTOPBIT;
  dcb.fBinary = TRUE;
  // One flow control, as on Linux: RTS/CTS if either hardware line is asked
  // for, else XON/XOFF if either direction is, else none. DTR, and RTS when
  // it is no handshake line, are held inactive.
  const bool hardwareFlow = FlowControl.OutCTSFlow || FlowControl.OutDSRFlow;
  const bool softwareFlow = !hardwareFlow && (FlowControl.XonXoffOut || FlowControl.XonXoffIn);
  dcb.fOutxCtsFlow = hardwareFlow;
  dcb.fRtsControl = hardwareFlow ? RTS_CONTROL_HANDSHAKE : RTS_CONTROL_DISABLE;
  dcb.fOutxDsrFlow = FALSE;
  dcb.fDtrControl = DTR_CONTROL_DISABLE;
  dcb.fDsrSensitivity = FALSE;
  dcb.fOutX = softwareFlow;
  dcb.fInX = softwareFlow;
  dcb.fErrorChar = FALSE;
  dcb.fNull = FALSE;
  dcb.fAbortOnError = FALSE; // a line error must not stall later reads
  if (!::SetCommState(handle, &dcb))
    Fail(QStringLiteral("settings refused"));

  // Reads return at once with what is there; a write of n bytes may take
  // 100 ms per byte + 1000 ms before it counts as not completed.
  COMMTIMEOUTS timeouts{};
  timeouts.ReadIntervalTimeout = MAXDWORD;
  timeouts.WriteTotalTimeoutMultiplier = 100;
  timeouts.WriteTotalTimeoutConstant = 1000;
  if (!::SetCommTimeouts(handle, &timeouts))
    Fail(QStringLiteral("timeouts refused"));

  // Nothing a previous user left in either queue belongs to this session.
  ::PurgeComm(handle, PURGE_RXABORT | PURGE_RXCLEAR | PURGE_TXABORT | PURGE_TXCLEAR);
  input_.clear();
  poll_->start();
}

void TComPort::Fail(const QString &what) {
  const QString reason = QStringLiteral("%1 (%2)").arg(what, SystemError());
  ::CloseHandle(handle_);
  handle_ = nullptr;
  Refuse(reason);
}

void TComPort::Close() {
  if (!handle_)
    return;
  poll_->stop();
  ::PurgeComm(handle_, PURGE_RXABORT | PURGE_RXCLEAR | PURGE_TXABORT | PURGE_TXCLEAR);
  ::CloseHandle(handle_);
  handle_ = nullptr;
  input_.clear();
}

int TComPort::Write(const uint8_t *block, int count) {
  if (!Connected())
    Raise(QStringLiteral("%1 is not open").arg(Port));
  if (count <= 0)
    return 0;
  DWORD written = 0;
  if (!::WriteFile(handle_, block, static_cast<DWORD>(count), &written, nullptr))
    Raise(QStringLiteral("%1: write failed (%2)").arg(Port, SystemError()));
  if (written != static_cast<DWORD>(count)) {
    ::PurgeComm(handle_, PURGE_TXABORT | PURGE_TXCLEAR); // a late tail would corrupt the next frame
    Raise(QStringLiteral("%1: write not completed (%2 of %3 bytes)").arg(Port).arg(written).arg(count));
  }
  return count;
}

bool TComPort::TakeInput() {
  qsizetype room = 4096;
  if (Buffer.InputSize > 0) // 0: unlimited; the rest waits in the driver
    room = qMin(room, Buffer.InputSize - input_.size());
  if (room <= 0)
    return false;
  char chunk[4096];
  DWORD got = 0;
  if (!::ReadFile(handle_, chunk, static_cast<DWORD>(room), &got, nullptr)) {
    poll_->stop(); // the port is gone (unplugged); closing is the operator's
    return false;
  }
  input_.append(chunk, static_cast<qsizetype>(got));
  return got > 0;
}

void TComPort::PollInput() {
  if (!TakeInput())
    return;
  const bool outer = insideRxChar_;
  insideRxChar_ = true;
  emit RxChar(InputCount());
  insideRxChar_ = outer;
}

int TComPort::InputCount() {
  if (!Connected())
    return 0;
  // Nothing is announced while RxChar is handled, so taking the driver's
  // bytes in here loses no event.
  if (insideRxChar_)
    TakeInput();
  return static_cast<int>(input_.size());
}

QString TComPort::ReadStr(int count) {
  if (!Connected() || count <= 0)
    return {};
  const QString text = QString::fromLatin1(input_.left(count));
  input_.remove(0, count);
  return text;
}
