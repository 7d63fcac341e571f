// SPDX-License-Identifier: GPL-3.0-or-later
#include "exchange/ComPortLine.h"
#include "serial/ComPortError.h"
#include "serial/LatencyTimer.h"
#include "serial/LineSettings.h"
#include "serial/PortName.h"
#include "serial/TComPort.h"

ComPortLine::ComPortLine() : port_(std::make_unique<TComPort>()) {
  QObject::connect(port_.get(), &TComPort::RxChar, port_.get(), [this] {
    if (port_->InputCount() <= 0) return;
    Arrived(port_->ReadStr(port_->InputCount()));
  });
}

ComPortLine::~ComPortLine() = default;

void ComPortLine::Open(const QString &portField, const LineSetting &setting) {
  portField_ = portField;
  reopened_ = false;
  SetLineSettings(*port_, portField, setting.baudIndex, setting.parityIndex);
  port_->SetConnected(true);
}

void ComPortLine::Change(const LineSetting &setting) {
  SetLineSettings(*port_, portField_, setting.baudIndex, setting.parityIndex);
  if (port_->Connected()) {
    try {
      port_->ApplyLine();
      return;
    } catch (const EPortOpenError &) {
      // Refused, and closed. A pseudo-terminal keeps no parity, and Qt takes
      // a change that leaves its settings as they were (to even parity from
      // none) as refused, yet opens one at any parity; a driver may refuse a
      // change on the open port as well. Reopened, the port is at the
      // setting, though what the driver held is gone.
      reopened_ = true;
    }
  }
  port_->SetConnected(true);
}

bool ComPortLine::ChangeMayDrop() const { return reopened_; }

void ComPortLine::Close() { port_->SetConnected(false); }

bool ComPortLine::IsOpen() const { return port_->Connected(); }

void ComPortLine::Write(const ByteBlock &frame) { port_->Write(frame.data(), static_cast<int>(frame.size())); }

const PortFailure &ComPortLine::Failure() const { return port_->Failure(); }

std::optional<int> ComPortLine::LatencyTimerMs() const {
  const std::optional<QString> device = PortDevicePath(PortNameFromField(portField_));
  return device ? ::LatencyTimerMs(*device) : std::nullopt;
}

QString ComPortLine::PortName() const { return port_->Port; }
