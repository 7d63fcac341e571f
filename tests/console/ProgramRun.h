#pragma once
// Runs of the console program for the tests: the built program as a child
// process, or its commands in process, with what each wrote.
#include <QString>
#include <QStringList>

struct ProgramRun {
  int exitCode = -1;
  QString out, err;
};

// The built program without a display, as on a production line's server;
// asNobody: run by the ordinary user nobody (the tests run as root).
ProgramRun RunProgram(const QStringList &args, bool asNobody = false);

QStringList Words(const QString &line); // split at blanks
QStringList Lines(const QString &text); // split at line breaks, none empty
