#include "serial/LineSettings.h"
#include "serial/PortName.h"
#include "serial/TComPort.h"

namespace {

template <typename Row, size_t N> QStringList Labels(const Row (&rows)[N]) {
  QStringList labels;
  for (const Row &row : rows)
    labels << QString::fromLatin1(row.label);
  return labels;
}

} // namespace

const QStringList BaudItems = Labels(BaudRows);
const QStringList ParityItems = Labels(ParityRows);

QString ItemAt(const QStringList &items, int index) {
  return index >= 0 && index < items.size() ? items[index] : QString();
}

void SetLineSettings(TComPort &port, const QString &portField, int baudIndex, int parityIndex) {
  port.Buffer.InputSize = 0;
  port.Buffer.OutputSize = 0;
  port.Port = PortNameFromField(portField);
  if (IsBaudIndex(baudIndex))
    port.BaudRate = static_cast<TBaudRate>(BaudRows[baudIndex].rate);
  if (IsParityIndex(parityIndex))
    port.Parity.Bits = ParityRows[parityIndex].bits;
}
