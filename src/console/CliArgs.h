#pragma once
// The console program's command line: three commands and their options,
// checked in full before anything is sent.
#include <QString>
#include <QStringList>
#include <optional>

enum class CliCommand { Test, Set, Find };

struct CliOptions {
  CliCommand command = CliCommand::Test;
  QString port;         // as the PORT field takes it
  int id = 0;           // 1..247; find: 0 when not given
  int baudIndex = -1;   // 0..2; find: -1 when not given
  int parityIndex = -1; // 0..2; find: -1 when not given
  bool registers = false;
  // set
  int model = -1;
  int newId = 0;
  int newBaudIndex = -1;
  int newParityIndex = -1;
  bool verify = false;
  // find
  bool all = false;
  // common
  bool verbose = false;
  bool json = false;
};

struct CliParse {
  std::optional<CliOptions> options; // set when the line is valid
  bool help = false;                 // --help anywhere: nothing else is done
  QString error;                     // one line: which argument, which value, what is allowed
  // For a bad line too: --json was among the arguments, and the command
  // word when it names one.
  bool json = false;
  QString command;
};

// The arguments after the program name.
CliParse ParseCliArgs(const QStringList &args);

// The text of --help, exit codes included.
QString CliUsage();
