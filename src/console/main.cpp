// The console program's entry: an application object without a window, so
// it runs where no display is.
#include "console/CliRun.h"
#include <QCoreApplication>
#include <cstdio>
#ifdef Q_OS_WIN
#include <io.h>
#define isatty _isatty
#define fileno _fileno
#else
#include <unistd.h>
#endif

int main(int argc, char *argv[]) {
  QCoreApplication application(argc, argv);
  QTextStream out(stdout);
  QTextStream err(stderr);
  CliConsole console(out, err, isatty(fileno(stderr)) != 0);
  return RunCli(QCoreApplication::arguments().mid(1), console);
}
