#pragma once
// The settings file Polly.ini beside the program: section "COM" with the
// keys "ID", "PORT", "Baudrate" and "Parity" (list indices, not rates).
#include <QString>

// The texts read at the last ReadPolly; only the first four are ever filled.
struct Polly1Table {
  QString ID, PORT, Baudrate, Parity, Model, Interval, Times;
};
extern Polly1Table Polly1;

// What ReadPolly puts into the window's fields.
struct PollyFields {
  QString ID;     // ED_Addr and ED_AddrS
  QString PORT;   // EDPort
  int Baud = 0;   // CB_Baud and CB_BaudS; outside 0..2 leaves no selection
  int Parity = 0; // CB_Parity and CB_ParityS
};

// The ID always comes through. The port and both indices come through
// together or not at all: when "Baudrate" or "Parity" is not an integer
// (empty included), the port is empty and both indices are 0.
PollyFields PollyFieldsFrom(const Polly1Table &table);

// The folder that holds the traffic logs (in its folder "logs") and the
// service record records.csv for the program in programDir: in the portable
// case beside the program and its Polly.ini.
QString RecordsFolder(const QString &programDir);
