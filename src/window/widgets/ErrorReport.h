#pragma once
// The report of an error that no handler caught: a critical message box
// captioned with the application's title. Qt lets no exception cross its
// event loop, so every event handler runs through RunHandler, which shows
// the report and lets the loop go on.
#include "protocol/Errors.h"

#include <QString>
#include <exception>
#include <utility>

// The program file's name without its folder, cut at its first full stop,
// every character after the first in lower case: "UART_Setting" gives
// "Uart_setting".
QString ApplicationTitle(const QString &programFilePath);

// The message with a full stop added when its last character's code is
// above that of the full stop.
QString ErrorReportText(const QString &message);

// Shows the report modally and returns when the operator has closed it.
void ShowErrorReport(const QString &message);

// Runs one event handler; an error escaping it is reported. True when the
// handler ran to its end.
template <class F> bool RunHandler(F &&handler) {
  try {
    std::forward<F>(handler)();
    return true;
  } catch (const Exception &e) {
    ShowErrorReport(e.Message());
  } catch (const std::exception &e) {
    ShowErrorReport(QString::fromLocal8Bit(e.what()));
  }
  return false;
}
