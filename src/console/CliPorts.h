#pragma once
// The ports command: this machine's serial ports with their states, one a
// line (the state last) or one JSON object each. No port is opened.
#include "console/CliArgs.h"
#include "serial/PortList.h"

#include <QJsonObject>
#include <QTextStream>

// "ttyUSB0  /dev/ttyUSB0  FT232R USB UART, FTDI, 0403:6001, A50285BI  사용 가능"
QString PortLine(const PortInfo &port);
QJsonObject PortJson(const PortInfo &port);

// Lists the ports that `fields` name first, then the system's; exit code 0,
// also when there is none.
int RunPorts(const CliOptions &options, QTextStream &out, const QStringList &fields,
             const PortListing &listing = {});
