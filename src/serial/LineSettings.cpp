/*
 * Builds the item lists from the line table and copies a chosen setting into a port by index.
 */
#include "serial/LineSettings.h"
#include "protocol/TableWords.h"
#include "serial/PortName.h"
#include "serial/TComPort.h"

// Filled during static initialisation, so other files' static initialisers must not rely on it.
const QStringList BaudItems = TableWords(BaudRows, &BaudRow::label);
const QStringList ParityItems = TableWords(ParityRows, &ParityRow::label);

QString ItemAt(const QStringList &items, int index) {
  return index >= 0 && index < items.size() ? items[index] : QString();
}

void SetLineSettings(TComPort &port, const QString &portField, int baudIndex, int parityIndex) {
  port.Buffer.InputSize = 0;
  port.Buffer.OutputSize = 0;
  port.Port = PortNameFromField(portField);
  // Index 1 sets 19200; -1 skips the assignment.
  if (IsBaudIndex(baudIndex))
    port.BaudRate = static_cast<TBaudRate>(BaudRows[baudIndex].rate);
  if (IsParityIndex(parityIndex))
    port.Parity.Bits = ParityRows[parityIndex].bits;
}
