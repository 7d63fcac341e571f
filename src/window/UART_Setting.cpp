// SPDX-License-Identifier: GPL-3.0-or-later
// The program's entry: the application object, the main window, the loop.
#include "window/Main/TFMmain.h"

#include <QApplication>

int main(int argc, char *argv[]) {
  QApplication application(argc, argv);
  // Polly.ini lives beside the program file, or in the user's own folder
  // where the program's folder cannot be written; nothing else is configured.
  TFMmain FMmain(QCoreApplication::applicationDirPath());
  FMmain.show();
  return application.exec();
}
