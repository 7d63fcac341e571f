/*
 * Sets up a real window with a simulated device, a simulated line or the test's own port at the
 * far end, and drives it with mouse clicks. A start method makes the peer first, if there is one,
 * then the operator and window, then fills the fields. Waiting is done by polling inside the event
 * loop, so the window keeps receiving. Whether all is quiet is judged by bytes: those the far end
 * has sent are balanced against those the window shows, has cleared or is still collecting.
 */
#include "support/ToolFixture.h"
#include "device/HexBytes.h"
#include "window/widgets/TDsFancyButton.h"

#include <QComboBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QTest>

namespace {
QStringList Lines(const QPlainTextEdit *log) {
  const QString text = log->toPlainText();
  // Splitting an empty text gives one empty string, so without this case an empty log would count
  // as one line.
  return text.isEmpty() && log->document()->blockCount() == 1 ? QStringList() : text.split(QLatin1Char('\n'));
}
// Each byte shows as two hex digits.
size_t BytesShown(const QString &log) {
  size_t digits = 0;
  // Counts whatever is not white space, two characters to a byte: "01 03 0A" has six, so three
  // bytes. Other text in the log would upset the count.
  for (const QChar c : log)
    digits += c.isSpace() ? 0 : 1;
  return digits / 2;
}
// The window judges a reply by 30 ms of quiet: a device thread that a busy
// machine holds back in mid-reply would look like a device that paused.
simdev::DeviceOptions Urgent(simdev::DeviceOptions options) {
  options.urgent = true;
  return options;
}
} // namespace

TFMmain &ToolTest::Start(simdev::DeviceOptions options, int operatorPatienceMs) {
  device_ = std::make_unique<simdev::PtyDevice>(Urgent(options));
  StartWindow(operatorPatienceMs);
  ShowFieldsFor(options.state, device_->SlavePath());
  return *window_;
}

TFMmain &ToolTest::StartOnLine(const simdev::LineOptions &line, const simdev::DeviceState &fields) {
  // While line_ is set, the waits and byte counts go by the line, and Handled() stays 0 because
  // there is no device_.
  line_ = std::make_unique<simdev::PtyLine>(line);
  StartWindow(10 * 60 * 1000);
  ShowFieldsFor(fields, line_->SlavePath());
  return *window_;
}

TFMmain &ToolTest::StartAt(const std::string &port, const simdev::DeviceState &fields) {
  StartWindow(10 * 60 * 1000);
  ShowFieldsFor(fields, port);
  return *window_;
}

TFMmain &ToolTest::StartWindow(int operatorPatienceMs) {
  // Made before the window, so that a message is met from the start. The callback reads look_ at
  // each modal, so a test may set or change it after the start.
  operator_ = std::make_unique<ModalCloser>(
      1 << 20,
      [this](QWidget *modal) {
        if (look_)
          look_(modal);
        ModalCloser::PressEnter(modal);
      },
      operatorPatienceMs);
  window_ = std::make_unique<TFMmain>(dir_.path());
  QObject::connect(window_->Mm_RX, &QPlainTextEdit::textChanged, window_.get(), [this] {
    const size_t shown = BytesShown(window_->Mm_RX->toPlainText());
    // A falling count is taken as the whole log cleared. With 12 bytes shown, a clear moves 12 to
    // rxCleared_; 5 more then make 17 taken in.
    if (shown < rxShown_)
      rxCleared_ += rxShown_;
    rxShown_ = shown;
  });
  window_->show();
  EXPECT_TRUE(QTest::qWaitForWindowActive(window_.get()));
  return *window_;
}

simdev::PtyDevice &ToolTest::PlugIn(simdev::DeviceOptions options) {
  EXPECT_FALSE(TFMmainTestAccess::Connected(*window_)) << "plugged in behind an open port";
  // The old device goes only once the new one exists. The window's byte totals run on, so the next
  // Connect() must take a new baseline before Settled() can balance.
  device_ = std::make_unique<simdev::PtyDevice>(Urgent(options));
  ShowFieldsFor(options.state, device_->SlavePath());
  return *device_;
}

void ToolTest::ShowFieldsFor(const simdev::DeviceState &state, const std::string &port) {
  window_->ED_Addr->setText(QString::number(state.id));
  window_->EDPort->setText(QString::fromStdString(port));
  window_->CB_Baud->setCurrentIndex(state.baud);
  window_->CB_Parity->setCurrentIndex(state.parity);
  window_->ED_AddrS->setText(QString::number(state.id));
  window_->CB_BaudS->setCurrentIndex(state.baud);
  window_->CB_ParityS->setCurrentIndex(state.parity);
}

void ToolTest::TearDown() {
  window_.reset(); // closes the port first, as the program's end does
  device_.reset();
  line_.reset();
  // Goes last, so that a message raised while the window closes still finds its operator.
  operator_.reset();
}

void ToolTest::Click(QWidget *button) {
  // A failed ASSERT leaves only Click(); the caller goes on, and its own wait then runs out.
  ASSERT_TRUE(button->isVisible() && button->isEnabled()) << button->objectName().toStdString();
  QTest::mouseClick(button, Qt::LeftButton);
}

void ToolTest::Connect() {
  const int before = static_cast<int>(Messages().size());
  // Taken before the click and signed, as it may be negative: 10 sent and 7 taken in give -3, so
  // after 8 more, 15 equals 18 - 3.
  takenInAhead_ = static_cast<long long>(BytesTakenIn()) - static_cast<long long>(BytesSent());
  Click(window_->BT_Connect);
  ASSERT_TRUE(WaitForMessages(before + 1));
  ASSERT_EQ(Messages().last(), Connected);
  ASSERT_TRUE(TFMmainTestAccess::Connected(*window_));
}

void ToolTest::SendTest() {
  // Read before the click, so that a quick device cannot be counted already.
  const size_t before = Handled();
  Click(window_->BT_Request);
  ASSERT_TRUE(WaitForDevice(before + 1));
}

void ToolTest::SendSetting(int model, int newId, int baud, int parity) {
  window_->CBModel->setCurrentIndex(model);
  window_->ED_AddrS->setText(QString::number(newId));
  window_->CB_BaudS->setCurrentIndex(baud);
  window_->CB_ParityS->setCurrentIndex(parity);
  const size_t before = Handled();
  Click(window_->BT_Set);
  ASSERT_TRUE(WaitForDevice(before + 1));
}

bool ToolTest::WaitForDevice(size_t handled) {
  // The window goes on receiving meanwhile: never block its thread for long.
  if (line_)
    return QTest::qWaitFor([&] { return line_->WaitUntilQuiet(std::chrono::milliseconds(2)); }, 5000);
  // A zero wait only asks; qWaitFor runs the window's events between looks.
  return QTest::qWaitFor([&] { return device_->WaitForHandled(handled, std::chrono::milliseconds(0)); }, 5000);
}

QStringList ToolTest::Messages() const {
  QStringList messages;
  if (!operator_) return messages;
  for (const ModalCloser::Seen &seen : operator_->seen()) {
    if (!seen.text.isEmpty())
      messages << QStringLiteral("error: ") + seen.text;
    else
      messages << (seen.LBmsg5.isEmpty() ? seen.LBmsg4 : seen.LBmsg4 + QChar(13) + seen.LBmsg5);
  }
  return messages;
}

int ToolTest::MessageCount() const { return operator_ ? static_cast<int>(operator_->seen().size()) : 0; }

bool ToolTest::WaitForMessages(int count, int timeoutMs) {
  // The count is of all messages since the start, so callers add to an earlier MessageCount().
  return QTest::qWaitFor([&] { return MessageCount() >= count; }, timeoutMs);
}

QStringList ToolTest::RxLines() const { return Lines(window_->Mm_RX); }
QStringList ToolTest::TxLines() const { return Lines(window_->Mm_TX); }

bool ToolTest::WaitForRxLines(int count, int timeoutMs) {
  return QTest::qWaitFor([&] { return RxLines().size() >= count && Settled(); }, timeoutMs);
}

bool ToolTest::WaitUntilSettled(int timeoutMs) { return QTest::qWaitFor([&] { return Settled(); }, timeoutMs); }

bool ToolTest::Settled() const {
  // A handling runs to its end, message included, before the event loop
  // that waits here looks again.
  if (window_->Rcv().RcvPending())
    return false;
  const bool idle = line_     ? line_->WaitUntilQuiet(std::chrono::milliseconds(2))
                    : device_ ? device_->WaitForHandled(device_->Requests().size(), std::chrono::milliseconds(0))
                              : true; // a peer of the test's own
  return idle && static_cast<long long>(BytesTakenIn()) == static_cast<long long>(BytesSent()) + takenInAhead_;
}

size_t ToolTest::BytesSent() const { return line_ ? line_->BytesSent() : device_ ? device_->BytesSent() : 0; }

size_t ToolTest::BytesTakenIn() const {
  return rxCleared_ + rxShown_ + static_cast<size_t>(window_->Rcv().RcvText().size());
}

QString ToolTest::Hex(const simdev::Bytes &bytes) { return QString::fromStdString(simdev::HexLine(bytes)); }
