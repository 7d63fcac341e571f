#pragma once
// Runs of the console program for the tests: the built program as a child
// process, or its commands in process, with what each wrote.
#include <QJsonObject>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <csignal>

struct ProgramRun {
  int exitCode = -1;
  QString out, err;
};

// The built program without a display, as on a production line's server;
// asNobody: run by the ordinary user nobody (the tests run as root).
ProgramRun RunProgram(const QStringList &args, bool asNobody = false);

// The built program running as a child, watched as it writes, so that a
// test acts on what it has said (plugs in the next unit, presses Ctrl+C)
// rather than on a guess of how long it takes.
class ProgramSession {
public:
  explicit ProgramSession(const QStringList &args);
  ~ProgramSession(); // a program still running is killed
  ProgramSession(const ProgramSession &) = delete;
  ProgramSession &operator=(const ProgramSession &) = delete;

  // Waits until standard output (or error) holds `text` `times` times; false
  // when the program ends or a minute passes first.
  bool WaitForOut(const QString &text, int times = 1);
  bool WaitForErr(const QString &text, int times = 1);
  void Interrupt(int signal = SIGINT); // SIGINT: as Ctrl+C in its terminal
  ProgramRun Finish(); // waits for the end; everything it wrote
  const QString &Err();

private:
  bool WaitFor(const QString *where, const QString &text, int times);
  void Collect();

  QProcess process_;
  QString out_, err_;
};

QStringList Words(const QString &line); // split at blanks
QStringList Lines(const QString &text); // split at line breaks, none empty
// One line of --json output as its object; a line that is no JSON fails the test.
QJsonObject JsonLine(const QString &line);
