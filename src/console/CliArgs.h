// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The console program's command line: six commands and their options,
// checked in full before anything is sent.
#include "exchange/LineExchange.h"
#include "exchange/ProbeTiming.h"
#include "words/Language.h"
#include <QString>
#include <QStringList>
#include <optional>

enum class CliCommand { Test, Set, Find, Ports, Provision, Check };

struct CliOptions {
  CliCommand command = CliCommand::Test;
  QString port;         // as the PORT field takes it; ports: listed first when given
  int id = 0;           // 1..247; find: 0 when not given
  int baudIndex = -1;   // 0..2; find: -1 when not given
  int parityIndex = -1; // 0..2; find: -1 when not given
  bool registers = false;
  int waitMs = LineExchange::ReplyWaitMs; // test, set: how long the line may stay silent after a frame
  // set
  std::optional<DeviceModel> model;
  int newId = 0;
  int newBaudIndex = -1;
  int newParityIndex = -1;
  bool verify = false;
  // provision: model and the new baud and parity as set's
  int firstId = 0;
  int count = 0;                // units to take; 0: until stopped or no ID is left
  FoundDevice arrival{1, 0, 0}; // where every new unit answers
  // check
  int checks = 100;   // communication tests sent
  int intervalMs = 0; // from one to the next; 0: back to back
  // find
  bool all = false;
  int maxTurnaroundMs = DefaultMaxTurnaroundMs; // the slowest device waited for
  // common
  QString logFile;    // --log: the traffic log, appended to
  QString recordFile; // --record: the service record, appended to
  bool verbose = false;
  bool json = false;
};

struct CliParse {
  std::optional<CliOptions> options; // set when the line is valid
  bool help = false;                 // --help anywhere: nothing else is done
  bool version = false;              // --version anywhere, without --help: only the version is printed
  QString error;                     // one line: which argument, which value, what is allowed
  QString errorCode;                 // what is wrong, the same in every language ("bad-value", ...)
  // For a bad line too: --json was among the arguments, and the command
  // word when it names one.
  bool json = false;
  QString command;
};

// The arguments after the program name. The options every command takes
// (-v, --json, --lang, --help) may also stand before the command.
CliParse ParseCliArgs(const QStringList &args);

// The language of the console program's words: --lang's when it names one,
// else that of `environment` (UART_SETTING_LANG) when it names one, else
// Korean. A --lang naming none is then refused by ParseCliArgs.
Language CliLanguage(const QStringList &args, const QString &environment);

// The text of --help, exit codes included.
QString CliUsage();

// The line --version prints: the program's name and version.
QString CliVersion();
