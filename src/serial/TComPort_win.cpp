// TComPort on Windows, over the Win32 communications calls: an overlapped
// handle with one read always waiting for input. The system waits for it
// (no thread of ours, no polling) and the notifier delivers the end of the
// read on the owner's thread, so an idle open port costs nothing.
#include "serial/TComPort.h"

#include "serial/ComPortError.h"
#include "serial/PortName.h"
#include "serial/PortState.h"

#include <QWinEventNotifier>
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

// The port's settings into a DCB read from the open handle: the open and
// ApplyLine put the same line in force.
void SetLine(DCB &dcb, const TComPort &port) {
  dcb.BaudRate = static_cast<DWORD>(port.BaudRate);
  dcb.ByteSize = static_cast<BYTE>(port.DataBits);
  dcb.Parity = Win32Parity(port.Parity.Bits);
  dcb.fParity = port.Parity.Bits != TParityBits::prNone;
  dcb.StopBits = port.StopBits == 2 ? TWOSTOPBITS : ONESTOPBIT;
  dcb.fBinary = TRUE;
  // One flow control, as on Linux: RTS/CTS if either hardware line is asked
  // for, else XON/XOFF if either direction is, else none. DTR, and RTS when
  // it is no handshake line, are held inactive.
  const bool hardwareFlow = port.FlowControl.OutCTSFlow || port.FlowControl.OutDSRFlow;
  const bool softwareFlow = !hardwareFlow && (port.FlowControl.XonXoffOut || port.FlowControl.XonXoffIn);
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
}

// Why CreateFile refused the port, in the states the Linux build uses.
PortFailure OpenRefusal(DWORD error) {
  // Windows opens a port for one program at a time and does not say which.
  PortFailure failure;
  failure.check.state = error == ERROR_ACCESS_DENIED || error == ERROR_SHARING_VIOLATION ? PortState::Held
                        : error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND ? PortState::Missing
                                                                                         : PortState::Free;
  failure.fault = failure.check.state == PortState::Free ? PortFault::System : PortFault::State;
  if (failure.fault == PortFault::System)
    failure.detail = qt_error_string(static_cast<int>(error));
  return failure;
}

// An OVERLAPPED with its own manual-reset event, signalled when it ends.
struct Overlapped {
  OVERLAPPED ov{};
  Overlapped() { ov.hEvent = ::CreateEventW(nullptr, TRUE, FALSE, nullptr); }
  ~Overlapped() { ::CloseHandle(ov.hEvent); }
  Overlapped(const Overlapped &) = delete;
  Overlapped &operator=(const Overlapped &) = delete;
};

// A ReadFile or WriteFile on the overlapped handle is under way or done.
bool Started(BOOL done) { return done || ::GetLastError() == ERROR_IO_PENDING; }

constexpr qsizetype ChunkSize = 4096;

} // namespace

struct TComPort::Reader {
  Overlapped overlapped;
  QWinEventNotifier notifier{overlapped.ov.hEvent};
  char chunk[ChunkSize];
  bool pending = false;
};

TComPort::TComPort(QObject *parent) : QObject(parent), reader_(std::make_unique<Reader>()) {
  // Stays enabled: the event is only signalled while a read is pending.
  connect(&reader_->notifier, &QWinEventNotifier::activated, this, &TComPort::ReadDone);
}

TComPort::~TComPort() { Close(); }

bool TComPort::Connected() const { return handle_ != nullptr; }

void TComPort::Open() {
  const QString path = DevicePath();
  const HANDLE handle = ::CreateFileW(reinterpret_cast<const wchar_t *>(path.utf16()), GENERIC_READ | GENERIC_WRITE,
                                      0 /* exclusive */, nullptr, OPEN_EXISTING, FILE_FLAG_OVERLAPPED, nullptr);
  if (handle == INVALID_HANDLE_VALUE)
    Refuse(OpenRefusal(::GetLastError()));
  handle_ = handle;

  DCB dcb{};
  dcb.DCBlength = sizeof dcb;
  if (!::GetCommState(handle, &dcb))
    Fail(PortCheck{PortState::NotSerial, {}, {}, false});
  SetLine(dcb, *this);
  if (!::SetCommState(handle, &dcb))
    Fail(PortFault::SettingsRefused);

  // A read waits for its first byte without bound and ends 1 ms after the
  // latest one, so waiting costs nothing and input is handed on as it comes.
  // Writes are bounded by Write itself.
  COMMTIMEOUTS timeouts{};
  timeouts.ReadIntervalTimeout = 1;
  if (!::SetCommTimeouts(handle, &timeouts))
    Fail(PortFault::SettingsRefused);

  // Nothing a previous user left in either queue belongs to this session.
  ::PurgeComm(handle, PURGE_RXABORT | PURGE_RXCLEAR | PURGE_TXABORT | PURGE_TXCLEAR);
  input_.clear();
  lost_.clear();
  StartRead();
}

void TComPort::ApplyLine() {
  if (!Connected())
    return;
  // SetCommState on the open handle: the waiting read and both queues are
  // left as they are.
  DCB dcb{};
  dcb.DCBlength = sizeof dcb;
  if (!::GetCommState(handle_, &dcb))
    Fail(PortFault::SettingsRefused);
  SetLine(dcb, *this);
  if (!::SetCommState(handle_, &dcb))
    Fail(PortFault::SettingsRefused);
}

void TComPort::Fail(PortFault fault) {
  const QString reason = SystemError();
  Close();
  Refuse(fault, reason);
}

void TComPort::Fail(const PortCheck &check) {
  const QString reason = SystemError();
  Close();
  Refuse(check, reason);
}

void TComPort::Close() {
  if (!handle_)
    return;
  if (reader_->pending) {
    ::CancelIoEx(handle_, &reader_->overlapped.ov);
    DWORD got = 0;
    ::GetOverlappedResult(handle_, &reader_->overlapped.ov, &got, TRUE); // the chunk is ours again
    reader_->pending = false;
  }
  ::ResetEvent(reader_->overlapped.ov.hEvent);
  ::PurgeComm(handle_, PURGE_RXABORT | PURGE_RXCLEAR | PURGE_TXABORT | PURGE_TXCLEAR);
  ::CloseHandle(handle_);
  handle_ = nullptr;
  input_.clear();
  lost_.clear();
}

int TComPort::Write(const uint8_t *block, int count) {
  if (!Connected())
    Raise(QStringLiteral("%1 is not open").arg(PortLabel(Port)));
  if (count <= 0)
    return 0;
  if (!lost_.isEmpty()) // unplugged: no reply could be heard
    Raise(QStringLiteral("%1: write failed (%2)").arg(PortLabel(Port), lost_));
  Overlapped write;
  if (!Started(::WriteFile(handle_, block, static_cast<DWORD>(count), nullptr, &write.ov)))
    Raise(QStringLiteral("%1: write failed (%2)").arg(PortLabel(Port), SystemError()));
  // Bound: 100 ms per byte + 1000 ms; past it the write is taken back.
  const auto bound = static_cast<DWORD>(qMin<qint64>(100LL * count + 1000, MAXDWORD - 1));
  if (::WaitForSingleObject(write.ov.hEvent, bound) != WAIT_OBJECT_0)
    ::CancelIoEx(handle_, &write.ov);
  DWORD written = 0;
  const bool ended = ::GetOverlappedResult(handle_, &write.ov, &written, TRUE);
  const DWORD error = ended ? ERROR_SUCCESS : ::GetLastError();
  if (ended && written == static_cast<DWORD>(count))
    return count;
  if (error != ERROR_SUCCESS && error != ERROR_OPERATION_ABORTED)
    Raise(QStringLiteral("%1: write failed (%2)").arg(PortLabel(Port), qt_error_string(static_cast<int>(error))));
  ::PurgeComm(handle_, PURGE_TXABORT | PURGE_TXCLEAR); // a late tail would corrupt the next frame
  Raise(QStringLiteral("%1: write not completed (%2 of %3 bytes)").arg(PortLabel(Port)).arg(written).arg(count));
}

qsizetype TComPort::Room() const {
  if (Buffer.InputSize <= 0) // unlimited
    return ChunkSize;
  return qMin(ChunkSize, Buffer.InputSize - input_.size()); // the rest waits in the driver
}

void TComPort::StartRead() {
  if (!handle_ || reader_->pending || !lost_.isEmpty() || Room() <= 0)
    return;
  if (!Started(::ReadFile(handle_, reader_->chunk, static_cast<DWORD>(Room()), nullptr, &reader_->overlapped.ov))) {
    lost_ = SystemError();
    return;
  }
  reader_->pending = true;
}

void TComPort::ReadDone() {
  if (!reader_->pending) // the late signal of a read that Close took back
    return;
  DWORD got = 0;
  if (!::GetOverlappedResult(handle_, &reader_->overlapped.ov, &got, FALSE)) {
    if (::GetLastError() == ERROR_IO_INCOMPLETE) // a late signal; this read still waits
      return;
    lost_ = SystemError(); // the port is gone (unplugged); the next write says so
    got = 0;
  }
  reader_->pending = false;
  ::ResetEvent(reader_->overlapped.ov.hEvent);
  input_.append(reader_->chunk, static_cast<qsizetype>(got));
  if (got > 0) {
    const bool outer = insideRxChar_;
    insideRxChar_ = true;
    emit RxChar(InputCount());
    insideRxChar_ = outer;
  }
  StartRead();
}

void TComPort::TakeQueued() {
  COMSTAT status{};
  DWORD errors = 0;
  if (!lost_.isEmpty() || reader_->pending || !::ClearCommError(handle_, &errors, &status))
    return;
  const qsizetype count = qMin(static_cast<qsizetype>(status.cbInQue), Room());
  if (count <= 0)
    return;
  // The bytes are already queued, so this read ends at once.
  Overlapped read;
  char chunk[ChunkSize];
  DWORD got = 0;
  if (Started(::ReadFile(handle_, chunk, static_cast<DWORD>(count), nullptr, &read.ov)) &&
      ::GetOverlappedResult(handle_, &read.ov, &got, TRUE))
    input_.append(chunk, static_cast<qsizetype>(got));
}

int TComPort::InputCount() {
  if (!Connected())
    return 0;
  // No read waits while RxChar is handled, so taking the driver's bytes in
  // here loses no event.
  if (insideRxChar_)
    TakeQueued();
  return static_cast<int>(input_.size());
}

QString TComPort::ReadStr(int count) {
  if (!Connected() || count <= 0)
    return {};
  const QString text = QString::fromLatin1(input_.left(count));
  input_.remove(0, count);
  StartRead(); // a read held back by a full buffer goes on
  return text;
}
