// Many exchanges between the real window and the simulated device, with
// faults drawn at random from a seed. UART_SOAK_EXCHANGES sets how many
// (300 by default), UART_SOAK_SEED the seed. For the second quarter of them
// two busy processes load the machine's cores.
#include "BusyLoad.h"
#include "FaultPlan.h"
#include "Resident.h"
#include "SoakStats.h"
#include "support/ToolFixture.h"

#include "protocol/Frames.h"
#include "window/widgets/TDsFancyButton.h"

#include <QComboBox>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QTest>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <memory>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using soak::Fault;

struct Config {
  long exchanges = 300;
  uint64_t seed = 20240611;
};

uint64_t FromEnvironment(const char *name, uint64_t fallback) {
  const char *text = std::getenv(name);
  if (!text || !*text)
    return fallback;
  size_t used = 0;
  const unsigned long long value = std::stoull(text, &used);
  if (used != std::strlen(text))
    throw std::invalid_argument(std::string(name) + " is not a number: " + text);
  return value;
}

Config ReadConfig() {
  Config config;
  config.exchanges = static_cast<long>(FromEnvironment("UART_SOAK_EXCHANGES", config.exchanges));
  config.seed = FromEnvironment("UART_SOAK_SEED", config.seed);
  return config;
}

constexpr long MemoryGrowthBoundKb = 4 * 1024;
constexpr int BusyProcesses = 2;
constexpr unsigned LongestLoadSeconds = 600;
constexpr int GiveUpMs = 10000; // only ever a "give up", never a timing claim

// Lines as a failure report can show them.
std::vector<std::string> Readable(const QStringList &lines) {
  std::vector<std::string> readable;
  for (const QString &line : lines)
    readable.push_back(line.toStdString());
  return readable;
}

simdev::DeviceOptions Options(const soak::Line &line) {
  simdev::DeviceOptions options;
  options.state = line.state;
  options.burstMs = line.burstMs;
  return options;
}

std::string LineName(const simdev::DeviceState &s) {
  static const char *const parities[] = {"NONE", "EVEN", "ODD"};
  return std::to_string(simdev::BaudRate(s.baud)) + '/' + parities[s.parity];
}

class FaultSoak : public ToolTest {
protected:
  void RunTest(const soak::Exchange &x);
  // True when the device wrote the answer as planned. Otherwise the window's
  // log must still hold every byte once, in order, and the operator have seen
  // nothing, or (for a valid reply) the start of `valid`.
  bool WrittenAsPlanned(const soak::Exchange &x, int lines, int messages, const QStringList &valid,
                        const std::string &context);
  void ChangeSettings();
  void PrefixSetting();
  void AwaitSetting(const soak::Exchange &x, int lines, int seen, const simdev::DeviceState &next,
                    const std::string &context);
  void RestartDevice(std::optional<soak::Line> next = std::nullopt);
  void Recover();
  void ClearLogs();

  // Waits until the receive log has `lines` lines and no collection is
  // under way. The handlings and their messages have then run to the end:
  // this waits on the outermost event loop.
  bool AwaitHandlings(int lines);
  // The receive-log lines and messages since a point, as they must be.
  void ExpectSince(int lines, int messages, const std::vector<simdev::Bytes> &handlings,
                   const QStringList &expected, const std::string &context);
  std::string Context(const soak::Exchange *x) const;

  Config config_;
  soak::Rng rng_;
  soak::Line line_;
  soak::Stats stats_;
  std::unique_ptr<soak::BusyLoad> load_;
};

std::string FaultSoak::Context(const soak::Exchange *x) const {
  std::ostringstream out;
  out << "exchange " << stats_.exchanges + 1 << " of seed " << config_.seed << ": ";
  if (x) {
    const simdev::DeviceFaults &f = x->faults;
    out << Name(x->fault);
    if (!f.leadingGarbage.empty())
      out << ", garbage " << Hex(f.leadingGarbage).toStdString();
    if (f.wrongId)
      out << ", ID " << *f.wrongId;
    if (f.exceptionCode)
      out << ", exception code " << *f.exceptionCode;
    if (f.gapMs > 0)
      out << ", " << f.gapMs << " ms gap before byte " << f.gapAt;
  }
  if (load_)
    out << ", under load";
  out << " on ID " << line_.state.id << ' ' << LineName(line_.state) << ", bursts " << line_.burstMs << " ms";
  return out.str();
}

bool FaultSoak::AwaitHandlings(int lines) {
  return QTest::qWaitFor([&] { return RxLines().size() >= lines && !Window().Rcv().RcvPending(); }, GiveUpMs);
}

void FaultSoak::ExpectSince(int lines, int messages, const std::vector<simdev::Bytes> &handlings,
                            const QStringList &expected, const std::string &context) {
  QStringList logged;
  for (const simdev::Bytes &h : handlings) // a single byte is logged without its trailing blank
    logged << (h.size() == 1 ? Hex(h).trimmed() : Hex(h));
  ASSERT_EQ(Readable(RxLines().mid(lines)), Readable(logged)) << context;
  ASSERT_EQ(Readable(Messages().mid(messages)), Readable(expected)) << context;
}

void FaultSoak::RunTest(const soak::Exchange &x) {
  TFMmain &w = Window();
  const std::string context = Context(&x);
  const int lines = static_cast<int>(RxLines().size());
  const int sent = static_cast<int>(TxLines().size());
  const int seen = MessageCount();
  const size_t handled = Handled();
  Device().SetFaults(x.faults);
  Click(w.BT_Request);
  if (x.fault == Fault::Unplug) {
    // Gone once the tool has the reply's first bytes, while it still collects.
    const int partial = static_cast<int>(x.handlings.front().size());
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return w.Rcv().RcvText().size() >= partial || RxLines().size() > lines; }, GiveUpMs))
        << context;
    Device().Unplug();
  }
  ASSERT_TRUE(WaitForDevice(handled + 1)) << context;
  ASSERT_EQ(Device().Requests().back(), x.request) << context;
  if (x.fault != Fault::Unplug && !WrittenAsPlanned(x, lines, seen, {TestOk}, context)) {
    ASSERT_FALSE(HasFatalFailure());
    const bool reported = Messages().size() > seen;
    stats_.CountTest(Fault::Starved, reported, static_cast<size_t>(RxLines().size() - lines), LineName(line_.state),
                     line_.burstMs);
    return;
  }
  ASSERT_TRUE(AwaitHandlings(lines + static_cast<int>(x.handlings.size())))
      << context << "; logged: " << RxLines().mid(lines).join(QLatin1Char('|')).toStdString();
  ASSERT_NO_FATAL_FAILURE(
      ExpectSince(lines, seen, x.handlings, x.valid ? QStringList{TestOk} : QStringList{}, context));
  ASSERT_EQ(Readable(TxLines().mid(sent)), Readable({Hex(x.request)})) << context;
  stats_.CountTest(x.fault, x.valid, x.handlings.size(), LineName(line_.state), line_.burstMs);
}

bool FaultSoak::WrittenAsPlanned(const soak::Exchange &x, int lines, int messages, const QStringList &valid,
                                 const std::string &context) {
  const std::vector<simdev::ReplyChunk> writes = Device().LastWrites();
  if (soak::KeptSchedule(x, writes))
    return true;
  std::cout << "device starved: " << context << "; parts planned/written at (ms):";
  for (size_t i = 0; i < std::max(x.chunks.size(), writes.size()); ++i)
    std::cout << ' ' << (i < x.chunks.size() ? x.chunks[i].at.count() / 1000.0 : -1) << '/'
              << (i < writes.size() ? writes[i].at.count() / 1000.0 : -1);
  std::cout << std::endl;
  QString all;
  const auto wholeLogged = [&] {
    all.clear();
    for (const QString &line : RxLines().mid(lines))
      all += line.trimmed() + QLatin1Char(' ');
    return all == Hex(x.received) && !Window().Rcv().RcvPending();
  };
  EXPECT_TRUE(QTest::qWaitFor(wholeLogged, GiveUpMs)) << context << ", device starved: " << all.toStdString();
  EXPECT_TRUE(WaitUntilSettled(GiveUpMs)) << context << ", device starved";
  const QStringList seen = Messages().mid(messages);
  EXPECT_TRUE(seen.isEmpty() || (x.valid && valid.mid(0, seen.size()) == seen))
      << context << ", device starved: " << seen.join(QLatin1Char('|')).toStdString();
  return false;
}

// Through the tool's own SETTING command: the device takes the new settings,
// the tool copies them into its connection fields and disconnects.
void FaultSoak::ChangeSettings() {
  const simdev::DeviceState next = soak::DrawSettings(rng_, line_);
  const std::string context = Context(nullptr) + ", SETTING to ID " + std::to_string(next.id) + ' ' + LineName(next);
  const int lines = static_cast<int>(RxLines().size());
  const int seen = MessageCount();
  Device().SetFaults({});
  ASSERT_NO_FATAL_FAILURE(SendSetting(line_.state.model, next.id, next.baud, next.parity)) << context;
  const soak::Exchange x = soak::Clean(Device().Requests().back(), line_);
  ASSERT_NO_FATAL_FAILURE(AwaitSetting(x, lines, seen, next, context));
}

void FaultSoak::AwaitSetting(const soak::Exchange &x, int lines, int seen, const simdev::DeviceState &next,
                             const std::string &context) {
  TFMmain &w = Window();
  if (!WrittenAsPlanned(x, lines, seen, {SettingDone, Disconnected}, context)) {
    ASSERT_FALSE(HasFatalFailure());
    if (MessageCount() == seen) { // the window saw no confirmation: the operator starts afresh
      ++stats_.starvedSettings;
      ASSERT_NO_FATAL_FAILURE(RestartDevice());
      return;
    }
    ASSERT_TRUE(WaitForMessages(seen + 2)) << context;
  } else {
    ASSERT_TRUE(AwaitHandlings(lines + 1)) << context;
    ASSERT_NO_FATAL_FAILURE(ExpectSince(lines, seen, x.handlings, {SettingDone, Disconnected}, context));
  }
  ASSERT_EQ(Device().State(), next) << context;
  ASSERT_EQ(w.ED_Addr->text(), QString::number(next.id)) << context;
  ASSERT_EQ(w.CB_Baud->currentIndex(), next.baud) << context;
  ASSERT_EQ(w.CB_Parity->currentIndex(), next.parity) << context;
  ASSERT_FALSE(TFMmainTestAccess::Connected(w)) << context;
  stats_.CountSetting(LineName(line_.state), line_.burstMs);
  line_.state = next;
  ASSERT_NO_FATAL_FAILURE(Connect()) << context;
  ASSERT_EQ(Device().HostBaudRate(), simdev::BaudRate(next.baud)) << context;
}

// A model C3 device whose confirmation is the head of its request, given
// its new settings through SETTING, behind an adapter with or without echo.
void FaultSoak::PrefixSetting() {
  const soak::PrefixPair pair = soak::DrawPrefixPair(rng_);
  soak::Line line = soak::DrawLine(rng_);
  line.state.id = pair.id;
  line.state.model = 2;
  ASSERT_NO_FATAL_FAILURE(RestartDevice(line));
  const simdev::DeviceState next{pair.newId, 1, 2, 2};
  const ByteBlock frame =
      *BuildSetFrame(next.model, QString::number(pair.id), QString::number(next.id), next.baud, next.parity);
  simdev::DeviceFaults echo;
  if (std::bernoulli_distribution(0.6)(rng_))
    soak::DrawEcho(rng_, frame.size(), echo);
  std::string context = Context(nullptr) + ", C3 SETTING to ID " + std::to_string(pair.newId) + " 19200/ODD" +
                        (echo.echo ? ", echo" : ", no echo");
  if (!echo.echoStray.empty())
    context += " after stray " + Hex(echo.echoStray).toStdString();
  if (echo.echoChangedAt)
    context += ", byte " + std::to_string(*echo.echoChangedAt) + " changed";
  const int lines = static_cast<int>(RxLines().size());
  const int seen = MessageCount();
  Device().SetFaults(echo);
  ASSERT_NO_FATAL_FAILURE(SendSetting(2, next.id, next.baud, next.parity)) << context;
  const simdev::Bytes request = Device().Requests().back();
  ASSERT_EQ(request, frame) << context;
  const simdev::Bytes reply = simdev::Respond(request, line_.state).reply;
  ASSERT_TRUE(std::equal(reply.begin(), reply.end(), request.begin())) << context << ": no prefix reply";
  const soak::Exchange x = soak::Clean(request, line_, echo);
  ++stats_.prefixSettings;
  ASSERT_NO_FATAL_FAILURE(AwaitSetting(x, lines, seen, next, context));
}

// Another device, or the same one restarted with other settings: the
// operator disconnects, sets the fields for it and connects.
void FaultSoak::RestartDevice(std::optional<soak::Line> next) {
  const int seen = MessageCount();
  Click(Window().BT_DisConnect);
  ASSERT_TRUE(WaitForMessages(seen + 1));
  ASSERT_EQ(Readable(Messages().mid(seen)), Readable({Disconnected})) << Context(nullptr);
  line_ = next ? *next : soak::DrawLine(rng_);
  PlugIn(Options(line_));
  ASSERT_NO_FATAL_FAILURE(Connect()) << Context(nullptr);
  ASSERT_EQ(Device().HostBaudRate(), simdev::BaudRate(line_.state.baud)) << Context(nullptr);
}

// After an unplug the next test fails clearly, and a new device works.
void FaultSoak::Recover() {
  TFMmain &w = Window();
  const std::string context = Context(nullptr) + ", after the unplug";
  const int sent = static_cast<int>(TxLines().size());
  const int seen = MessageCount();
  Click(w.BT_Request);
  ASSERT_TRUE(WaitForMessages(seen + 1)) << context;
  ASSERT_EQ(Readable(Messages().mid(seen)), Readable({WriteFailed})) << context;
  ASSERT_EQ(TxLines().size(), sent) << context << ": a frame that was not written is not logged";
  ++stats_.unplugs;
  ASSERT_NO_FATAL_FAILURE(RestartDevice());
  ASSERT_NO_FATAL_FAILURE(RunTest(soak::Clean(soak::TestRequest(line_.state.id), line_)));
}

void FaultSoak::ClearLogs() {
  Click(Window().BT_RXClear);
  Click(Window().BT_TXClear);
  ASSERT_TRUE(RxLines().isEmpty());
  ASSERT_TRUE(TxLines().isEmpty());
  ++stats_.logClears;
}

TEST_F(FaultSoak, EveryValidReplyIsReportedOnceAndNothingElseEver) {
  config_ = ReadConfig();
  ASSERT_GT(config_.exchanges, 0);
  QElapsedTimer clock;
  clock.start();
  rng_.seed(config_.seed);
  line_ = soak::DrawLine(rng_);
  // The operator stays for the whole run, however long it is asked to be.
  Start(Options(line_), static_cast<int>(std::min<long>(600000 + 2000 * config_.exchanges, 1L << 30)));
  ASSERT_NO_FATAL_FAILURE(Connect());

  // The logs are cleared now and then, as an operator does, so that memory
  // measures the tool and not the text it was asked to keep.
  const long clearEvery = std::clamp(config_.exchanges / 4, 1L, 25L);
  const long warmUp = std::min(50L, config_.exchanges / 3);
  std::uniform_int_distribution<long> stretch(15, 40);
  long stretchLeft = stretch(rng_), lastClear = 0;
  while (stats_.exchanges < config_.exchanges) {
    const bool loaded = stats_.exchanges >= config_.exchanges / 4 && stats_.exchanges < config_.exchanges / 2;
    if (loaded && !load_)
      load_ = std::make_unique<soak::BusyLoad>(BusyProcesses, LongestLoadSeconds);
    else if (!loaded)
      load_.reset();
    const long before = stats_.exchanges;
    if (--stretchLeft <= 0) {
      switch (std::discrete_distribution<int>({2, 2, 1})(rng_)) {
      case 0: ASSERT_NO_FATAL_FAILURE(ChangeSettings()); break;
      case 1:
        ASSERT_NO_FATAL_FAILURE(RestartDevice());
        ++stats_.restarts;
        break;
      default: ASSERT_NO_FATAL_FAILURE(PrefixSetting()); break;
      }
      stretchLeft = stretch(rng_);
    } else {
      const soak::Exchange x = soak::DrawTest(rng_, line_);
      ASSERT_NO_FATAL_FAILURE(RunTest(x));
      if (x.fault == Fault::Unplug) {
        ASSERT_NO_FATAL_FAILURE(Recover());
      }
    }
    if (load_)
      stats_.loaded += stats_.exchanges - before;
    if (stats_.exchanges - lastClear >= clearEvery) {
      ASSERT_NO_FATAL_FAILURE(ClearLogs());
      lastClear = stats_.exchanges;
      if (stats_.rssWarmKb == 0 && stats_.exchanges >= warmUp)
        stats_.rssWarmKb = soak::ResidentKb();
    }
  }
  load_.reset();
  // Nothing more comes late.
  const int lines = static_cast<int>(RxLines().size());
  const int seen = MessageCount();
  ASSERT_TRUE(WaitUntilSettled(GiveUpMs));
  EXPECT_EQ(RxLines().size(), lines);
  EXPECT_EQ(MessageCount(), seen);
  ASSERT_NO_FATAL_FAILURE(ClearLogs());
  stats_.rssEndKb = soak::ResidentKb();
  if (stats_.rssWarmKb == 0)
    stats_.rssWarmKb = stats_.rssEndKb;
  stats_.okReports = Messages().count(TestOk);
  stats_.settingReports = Messages().count(SettingDone);
  stats_.seconds = static_cast<double>(clock.elapsed()) / 1000;
  std::cout << stats_.Report(config_.seed) << std::flush;

  EXPECT_EQ(stats_.okReports, stats_.validTests);
  EXPECT_EQ(stats_.settingReports, stats_.settings);
  EXPECT_GT(stats_.rssWarmKb, 0) << "VmRSS unreadable";
  if (soak::ResidentFollowsLiveMemory()) {
    EXPECT_LE(stats_.rssEndKb - stats_.rssWarmKb, MemoryGrowthBoundKb);
  }
}

} // namespace
