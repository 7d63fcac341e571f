// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The tool's line: the serial component TComPort, opened and set as a
// connect does (port name from the PORT field, baud and parity from the
// line table, no buffer limit).
#include "exchange/SerialLine.h"
#include <memory>

class TComPort;

class ComPortLine : public SerialLine {
public:
  ComPortLine();
  ~ComPortLine() override; // releases an open port

  void Open(const QString &portField, const LineSetting &setting) override;
  // In place where the port takes it; reopened where it refuses.
  void Change(const LineSetting &setting) override;
  // A change on this open port was refused and reopened it.
  bool ChangeMayDrop() const override;
  void Close() override;
  bool IsOpen() const override;
  void Write(const ByteBlock &frame) override;
  const PortFailure &Failure() const override;
  std::optional<int> LatencyTimerMs() const override;
  // The port name in force, as the component has it ("COM" + PORT field).
  QString PortName() const;

private:
  std::unique_ptr<TComPort> port_;
  QString portField_;
  bool reopened_ = false;
};
