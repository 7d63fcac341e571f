#include "serial/LineSettings.h"
#include "serial/PortName.h"
#include "serial/TComPort.h"

const QStringList BaudItems{QStringLiteral("9600"), QStringLiteral("19200"), QStringLiteral("38400")};
const QStringList ParityItems{QStringLiteral("NONE"), QStringLiteral("EVEN"), QStringLiteral("ODD")};

QString ItemAt(const QStringList &items, int index) {
  return index >= 0 && index < items.size() ? items[index] : QString();
}

void SetLineSettings(TComPort &port, const QString &portField, int baudIndex, int parityIndex) {
  port.Buffer.InputSize = 0;
  port.Buffer.OutputSize = 0;
  port.Port = PortNameFromField(portField);
  switch (baudIndex) {
  case 0: port.BaudRate = TBaudRate::br9600; break;
  case 1: port.BaudRate = TBaudRate::br19200; break;
  case 2: port.BaudRate = TBaudRate::br38400; break;
  default: break;
  }
  switch (parityIndex) {
  case 0: port.Parity.Bits = TParityBits::prNone; break;
  case 1: port.Parity.Bits = TParityBits::prEven; break;
  case 2: port.Parity.Bits = TParityBits::prOdd; break;
  default: break;
  }
}
