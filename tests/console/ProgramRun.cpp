/*
 * Runs the console program as a child process, either to its end in one call or as a session that
 * a test can watch and signal. Both ways start it without the display settings of the surrounding
 * environment and return its exit code and both output streams. A session gathers what has arrived
 * into two growing strings before it waits, reads or finishes, so text seen earlier is still there
 * at the end.
 */
#include "ProgramRun.h"
#include "support/AsNobody.h"
#include <QEventLoop>
#include <QJsonDocument>
#include <QTimer>
#include <csignal>
#include <gtest/gtest.h>

namespace {

// Bounds a single wait, not the whole life of a session.
constexpr int MinuteMs = 60000;

QProcessEnvironment WithoutDisplay() {
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  environment.remove(QStringLiteral("DISPLAY"));
  environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
  environment.remove(QStringLiteral("QT_QPA_PLATFORM"));
  return environment;
}

} // namespace

ProgramRun RunProgram(const QStringList &args, bool asNobody) {
  QProcess program;
  if (asNobody) {
    const NobodyIds nobody = Nobody();
    // Runs in the child between fork and exec, so the ids are looked up beforehand and captured by
    // value.
    program.setChildProcessModifier([nobody] {
      // _exit ends the child without running the exit handlers it inherited from the test program.
      if (!BecomeNobody(nobody))
        ::_exit(126);
    });
  }
  program.setProcessEnvironment(WithoutDisplay());
  program.start(QStringLiteral(CLI_PROGRAM), args);
  EXPECT_TRUE(program.waitForFinished(MinuteMs)) << args.join(QLatin1Char(' ')).toStdString();
  ProgramRun run;
  // A program ended by a signal has no valid exit code and is given as -1.
  run.exitCode = program.exitStatus() == QProcess::NormalExit ? program.exitCode() : -1;
  run.out = QString::fromUtf8(program.readAllStandardOutput());
  run.err = QString::fromUtf8(program.readAllStandardError());
  return run;
}

ProgramSession::ProgramSession(const QStringList &args) {
  process_.setProcessEnvironment(WithoutDisplay());
  process_.start(QStringLiteral(CLI_PROGRAM), args);
  EXPECT_TRUE(process_.waitForStarted(MinuteMs)) << args.join(QLatin1Char(' ')).toStdString();
}

// Reached with the program still running when a test leaves early; it must not outlive the test.
ProgramSession::~ProgramSession() {
  if (process_.state() == QProcess::NotRunning) return;
  process_.kill();
  process_.waitForFinished(MinuteMs);
}

void ProgramSession::Collect() {
  out_ += QString::fromUtf8(process_.readAllStandardOutput());
  err_ += QString::fromUtf8(process_.readAllStandardError());
}

// where points at out_ or err_, which Collect extends, so text that arrived before the call counts
// towards times.
bool ProgramSession::WaitFor(const QString *where, const QString &text, int times) {
  QEventLoop loop;
  QTimer limit;
  limit.setSingleShot(true);
  QObject::connect(&limit, &QTimer::timeout, &loop, &QEventLoop::quit);
  QObject::connect(&process_, &QProcess::readyReadStandardOutput, &loop, &QEventLoop::quit);
  QObject::connect(&process_, &QProcess::readyReadStandardError, &loop, &QEventLoop::quit);
  QObject::connect(&process_, &QProcess::finished, &loop, &QEventLoop::quit);
  limit.start(MinuteMs);
  for (;;) {
    // Comes before the check for an ended program, so its last output is still searched.
    Collect();
    if (where->count(text) >= times) return true;
    if (process_.state() == QProcess::NotRunning || !limit.isActive()) break;
    // Returns on new output, on the program's end or at the time limit; the loop then looks again.
    loop.exec();
  }
  ADD_FAILURE() << "waited in vain for: " << text.toStdString() << "\nout:\n"
                << out_.toStdString() << "err:\n" << err_.toStdString();
  return false;
}

bool ProgramSession::WaitForOut(const QString &text, int times) { return WaitFor(&out_, text, times); }
bool ProgramSession::WaitForErr(const QString &text, int times) { return WaitFor(&err_, text, times); }

void ProgramSession::Interrupt(int signal) { ::kill(static_cast<pid_t>(process_.processId()), signal); }

const QString &ProgramSession::Err() {
  Collect();
  return err_;
}

ProgramRun ProgramSession::Finish() {
  // A program that has ended already is not waited for (waitForFinished
  // would say false).
  EXPECT_TRUE(process_.state() == QProcess::NotRunning || process_.waitForFinished(MinuteMs));
  Collect();
  ProgramRun run;
  run.exitCode = process_.exitStatus() == QProcess::NormalExit ? process_.exitCode() : -1;
  run.out = out_;
  run.err = err_;
  return run;
}

// There is no quoting: an argument containing a space would be split in two.
QStringList Words(const QString &line) { return line.split(QLatin1Char(' '), Qt::SkipEmptyParts); }

QStringList Lines(const QString &text) { return text.split(QLatin1Char('\n'), Qt::SkipEmptyParts); }

// Text that does not parse fails the test but still returns, with an empty object.
QJsonObject JsonLine(const QString &line) {
  QJsonParseError error{};
  const QJsonDocument document = QJsonDocument::fromJson(line.toUtf8(), &error);
  EXPECT_EQ(error.error, QJsonParseError::NoError) << line.toStdString();
  return document.object();
}
