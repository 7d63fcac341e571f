// The console program's entry: an application object without a window, so
// it runs where no display is.
#include "console/CliRun.h"
#include <QCoreApplication>
#include <cstdio>
#ifdef Q_OS_WIN
#include <io.h>
#include <windows.h>
#define isatty _isatty
#define fileno _fileno
#else
#include <unistd.h>
#endif

#ifdef Q_OS_WIN
// What the program writes is UTF-8, Korean included; a Windows console shows
// it only in the UTF-8 code page, and keeps its own page after we are gone.
class Utf8Console {
public:
  Utf8Console() : before_(GetConsoleOutputCP()) { SetConsoleOutputCP(CP_UTF8); }
  ~Utf8Console() {
    if (before_ != 0)
      SetConsoleOutputCP(before_);
  }
  Utf8Console(const Utf8Console &) = delete;
  Utf8Console &operator=(const Utf8Console &) = delete;

private:
  UINT before_;
};
#endif

int main(int argc, char *argv[]) {
#ifdef Q_OS_WIN
  const Utf8Console utf8Console;
#endif
  QCoreApplication application(argc, argv);
  QTextStream out(stdout);
  QTextStream err(stderr);
  CliConsole console(out, err, isatty(fileno(stderr)) != 0);
  return RunCli(QCoreApplication::arguments().mid(1), console);
}
