#pragma once
// The line settings as the connection fields choose them: the list items and
// the port settings a connect puts in force. The window and the console
// program both connect through this.
#include <QString>
#include <QStringList>

class TComPort;

extern const QStringList BaudItems;   // "9600", "19200", "38400" (baud index)
extern const QStringList ParityItems; // "NONE", "EVEN", "ODD" (parity index)

// The item at index, or an empty text when there is none (-1: none chosen).
QString ItemAt(const QStringList &items, int index);

// Port name PortNameFromField(portField); baud and parity by index, where an
// index outside the lists leaves the previous setting in force; buffer sizes
// 0 (no limit).
void SetLineSettings(TComPort &port, const QString &portField, int baudIndex, int parityIndex);
