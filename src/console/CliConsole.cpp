/*
 * Keeps results on one stream and messages for the operator on the other. The progress line stays
 * open, without a newline, so progressShown_ remembers it and the methods that write a full line
 * to standard error wipe it first. Code that writes through Out() has to call ClearProgress
 * itself.
 */
#include "console/CliConsole.h"
#include "protocol/HexText.h"
#include <QJsonDocument>

CliConsole::CliConsole(QTextStream &out, QTextStream &err, bool errIsTerminal)
    : out_(out), err_(err), errIsTerminal_(errIsTerminal) {}

int CliConsole::Report(const CliResult &result, bool json) {
  ClearProgress();
  // A failure's text goes to standard error even with json, whose object still goes to standard
  // output; without json a failure leaves standard output empty.
  if (!Succeeded(result)) err_ << ResultText(result) << '\n' << Qt::flush;
  if (json)
    out_ << QJsonDocument(ResultJson(result)).toJson(QJsonDocument::Compact) << '\n';
  else if (Succeeded(result))
    out_ << ResultText(result) << '\n';
  out_.flush();
  return ExitCode(result);
}

int CliConsole::BadArguments(const CliParse &parse) {
  Warning(parse.error);
  if (parse.json)
    out_ << QJsonDocument(BadArgumentsJson(parse.command, parse.error, parse.errorCode)).toJson(QJsonDocument::Compact)
         << '\n' << Qt::flush;
  return ExitBadArguments;
}

void CliConsole::Warning(const QString &line) { Note(QStringLiteral("uart-setting: ") + line); }

void CliConsole::Usage(const QString &text) { out_ << text << Qt::flush; }

void CliConsole::Note(const QString &line) {
  ClearProgress();
  err_ << line << '\n' << Qt::flush;
}

void CliConsole::Sent(const ByteBlock &frame) {
  ClearProgress();
  err_ << "TX " << intToHexDisplay(frame).trimmed() << '\n' << Qt::flush;
}

void CliConsole::Received(const QString &bytes) {
  ClearProgress();
  err_ << "RX " << OneSpace_HexDisplay(bytes).trimmed() << '\n' << Qt::flush;
}

void CliConsole::Progress(const QString &line) {
  if (!errIsTerminal_) return;
  // Back to the line's start, the new text, the rest of the old one erased.
  err_ << '\r' << line << "\x1b[K" << Qt::flush;
  progressShown_ = true;
}

// The flag is set only past Progress's terminal check, so no escape sequence reaches a redirected
// standard error.
void CliConsole::ClearProgress() {
  if (!progressShown_) return;
  err_ << "\r\x1b[K" << Qt::flush;
  progressShown_ = false;
}
