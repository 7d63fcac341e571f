// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The provision command run in process on the simulated RS-485 line, in the
// line's own time, with an operator who acts on what the run has said:
// plugs a unit in or takes one off once a line of its output has appeared,
// never after a guessed time.
#include "ProgramRun.h"
#include "console/CliArgs.h"
#include "console/CliConsole.h"
#include "console/CliProvision.h"
#include "console/CliRecords.h"
#include "support/SimulatedLine.h"
#include "support/VirtualClock.h"

#include <QTextStream>
#include <gtest/gtest.h>
#include <algorithm>
#include <csignal>
#include <deque>
#include <functional>

// The setting frames among the frames a device heard.
inline size_t SettingFramesIn(const std::vector<simdev::Bytes> &heard) {
  return static_cast<size_t>(
      std::count_if(heard.begin(), heard.end(), [](const simdev::Bytes &f) { return f.size() > 1 && f[1] == 0x10; }));
}

class ProvisionOnTheLine {
public:
  explicit ProvisionOnTheLine(const simdev::LineOptions &options) : line(options, clock), connection_(line, clock) {}

  // Once standard error (or output) holds `text` `times` times, in the order
  // asked: act. An act may ask for more.
  void WhenErr(const QString &text, int times, std::function<void()> act) { steps_.push_back({false, text, times, act}); }
  void WhenOut(const QString &text, int times, std::function<void()> act) { steps_.push_back({true, text, times, act}); }
  int ErrCount(const QString &text) { return static_cast<int>(Flushed(err_).count(text)); }

  // "provision --port tty --model A1 --first-id 10 --new-baud 19200
  // --new-parity even" and `more`; what it wrote and its exit code. A run
  // still waiting an hour into the line's time is stopped as Ctrl+C stops it.
  ProgramRun Run(const QString &more) {
    const CliParse parse = ParseCliArgs(Words(
        QStringLiteral("provision --port tty --model A1 --first-id 10 --new-baud 19200 --new-parity even ") + more));
    EXPECT_TRUE(parse.options.has_value());
    if (!parse.options) return {};
    QTextStream out(&outText_), err(&errText_);
    out_ = &out;
    err_ = &err;
    ProgramRun run;
    {
      CliConsole console(out, err, false);
      CliRecords records(parse.options->logFile, parse.options->recordFile, console);
      Watch();
      run.exitCode = RunProvision(*parse.options, console, records, connection_);
    }
    run.out = Flushed(out_);
    run.err = Flushed(err_);
    out_ = err_ = nullptr;
    clock.Cancel(watch_);
    return run;
  }

  VirtualClock clock;
  SimulatedLine line;

  size_t SettingFrames(size_t station) const { return SettingFramesIn(Heard(station)); }
  const simdev::DeviceState &State(size_t station) const { return line.Bus().Stations().at(station).State(); }
  const std::vector<simdev::Bytes> &Heard(size_t station) const { return line.Bus().Stations().at(station).Heard(); }

private:
  struct Step {
    bool out;
    QString text;
    int times;
    std::function<void()> act;
  };
  static constexpr qint64 LookEveryMs = 10;
  static constexpr qint64 LongestRunMs = 60 * 60 * 1000;

  QString Flushed(QTextStream *stream) {
    if (!stream) return {};
    stream->flush();
    return *stream->string();
  }
  void Watch() {
    watch_ = clock.WakeAt(clock.NowMs() + LookEveryMs, [this] {
      while (!steps_.empty() &&
             Flushed(steps_.front().out ? out_ : err_).count(steps_.front().text) >= steps_.front().times) {
        const Step step = steps_.front();
        steps_.pop_front();
        step.act();
      }
      if (clock.NowMs() >= LongestRunMs && !stopped_) {
        stopped_ = true;
        ADD_FAILURE() << "still waiting for: " << (steps_.empty() ? "the end" : steps_.front().text.toStdString());
        std::raise(SIGINT);
      }
      Watch();
    });
  }

  LineConnection connection_;
  std::deque<Step> steps_;
  QString outText_, errText_;
  QTextStream *out_ = nullptr, *err_ = nullptr;
  LineClock::WakeId watch_ = 0;
  bool stopped_ = false;
};
