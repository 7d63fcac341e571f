#pragma once
// Where the console program writes: results on standard output, errors,
// frames (-v) and progress on standard error.
#include "console/CliArgs.h"
#include "console/CliResult.h"
#include "protocol/Frames.h"
#include <QTextStream>

class CliConsole {
public:
  // errIsTerminal: standard error is a terminal, so a progress line may be
  // redrawn in place there.
  CliConsole(QTextStream &out, QTextStream &err, bool errIsTerminal);

  // Prints a result (text, or JSON with json) and returns its exit code.
  int Report(const CliResult &result, bool json);
  // A line of bad arguments: the error on standard error, with json its
  // object on standard output too; returns the exit code.
  int BadArguments(const CliParse &parse);
  void Usage(const QString &text);
  // One line for the operator on standard error: what a run is waiting
  // for, what it skipped, what to do.
  void Note(const QString &line);
  // One line on standard error that stops nothing: "uart-setting: <line>".
  void Warning(const QString &line);
  QTextStream &Out() { return out_; } // standard output, for listings
  void Sent(const ByteBlock &frame);      // "TX 01 04 ..."
  void Received(const QString &bytes);    // "RX 01 04 ...", one character per byte
  // Redraws the progress line when standard error is a terminal.
  void Progress(const QString &line);
  // Wipes the progress line, if one is shown.
  void ClearProgress();

private:

  QTextStream &out_;
  QTextStream &err_;
  const bool errIsTerminal_;
  bool progressShown_ = false;
};
