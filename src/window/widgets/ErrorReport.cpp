/*
 * Words an error message and shows it in a critical box titled after the program file.
 */
#include "window/widgets/ErrorReport.h"

#include <QApplication>
#include <QFileInfo>
#include <QMessageBox>

QString ApplicationTitle(const QString &programFilePath) {
  QString name = QFileInfo(programFilePath).fileName();
  // The first dot counts, so "My.Tool.exe" becomes "My".
  const qsizetype dot = name.indexOf(QLatin1Char('.'));
  if (dot >= 0)
    name.truncate(dot);
  return name.left(1) + name.mid(1).toLower();
}

QString ErrorReportText(const QString &message) {
  // back() needs a character, so emptiness is tested first. "Failed" gains a full stop; "Failed!"
  // stays, as '!' sorts below it.
  if (!message.isEmpty() && message.back().unicode() > u'.')
    return message + QLatin1Char('.');
  return message;
}

void ShowErrorReport(const QString &message) {
  // With no active window the parent is null and the box stands alone.
  QMessageBox box(QMessageBox::Critical, ApplicationTitle(QCoreApplication::applicationFilePath()),
                  ErrorReportText(message), QMessageBox::Ok, QApplication::activeWindow());
  box.setTextFormat(Qt::PlainText); // a field's text inside the message shows as typed
  box.exec();
}
