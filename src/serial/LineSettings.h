#pragma once
// The line settings as the connection fields choose them: the list items and
// the port settings a connect puts in force, both from the line table. The
// window and the console program both connect through this.
#include "serial/LineTable.h"
#include <QString>
#include <QStringList>

class TComPort;

extern const QStringList BaudItems;   // the baud rows' labels, by baud index
extern const QStringList ParityItems; // the parity rows' labels, by parity index

// The item at index, or an empty text when there is none (-1: none chosen).
QString ItemAt(const QStringList &items, int index);

// Port name PortNameFromField(portField); baud and parity by index, where an
// index outside the table leaves the previous setting in force; buffer sizes
// 0 (no limit).
void SetLineSettings(TComPort &port, const QString &portField, int baudIndex, int parityIndex);
