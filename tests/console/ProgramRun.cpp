#include "ProgramRun.h"
#include "support/AsNobody.h"
#include <QProcess>
#include <gtest/gtest.h>

ProgramRun RunProgram(const QStringList &args, bool asNobody) {
  QProcess program;
  if (asNobody) {
    const NobodyIds nobody = Nobody();
    program.setChildProcessModifier([nobody] {
      if (!BecomeNobody(nobody))
        ::_exit(126);
    });
  }
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  environment.remove(QStringLiteral("DISPLAY"));
  environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
  environment.remove(QStringLiteral("QT_QPA_PLATFORM"));
  program.setProcessEnvironment(environment);
  program.start(QStringLiteral(CLI_PROGRAM), args);
  EXPECT_TRUE(program.waitForFinished(60000)) << args.join(QLatin1Char(' ')).toStdString();
  ProgramRun run;
  run.exitCode = program.exitStatus() == QProcess::NormalExit ? program.exitCode() : -1;
  run.out = QString::fromUtf8(program.readAllStandardOutput());
  run.err = QString::fromUtf8(program.readAllStandardError());
  return run;
}

QStringList Words(const QString &line) { return line.split(QLatin1Char(' '), Qt::SkipEmptyParts); }

QStringList Lines(const QString &text) { return text.split(QLatin1Char('\n'), Qt::SkipEmptyParts); }
