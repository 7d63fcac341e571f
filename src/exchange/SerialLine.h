// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The line a connection talks on, as the connection sees it: a port opened
// at a line setting, frames written, bytes arriving. The tool's is the
// serial component (ComPortLine); a simulated line can stand in for it.
#include "protocol/Frames.h"
#include "serial/LineSetting.h"
#include "serial/PortFailure.h"
#include <QString>
#include <functional>
#include <optional>
#include <utility>

class SerialLine {
public:
  using Arrival = std::function<void(const QString &bytes)>;

  virtual ~SerialLine() = default;

  // Opens the PORT field's port at `setting` with both directions cleared;
  // raises EPortOpenError (its PortFailure kept by Failure) and stays closed
  // when that fails, also when another program has the port.
  virtual void Open(const QString &portField, const LineSetting &setting) = 0;
  // Puts another setting in force on the open port; what had arrived is
  // kept unless ChangeMayDrop. Raises EPortOpenError and is closed when
  // that fails.
  virtual void Change(const LineSetting &setting) = 0;
  // A change may drop what the driver holds (the port had to be reopened for
  // one): what has arrived is best read before changing.
  virtual bool ChangeMayDrop() const { return false; }
  // Discards what is unread and unsent and releases the port.
  virtual void Close() = 0;
  virtual bool IsOpen() const = 0;
  // Writes the frame in order; raises EComPortError when it is not open,
  // the write fails or the port is lost (unplugged).
  virtual void Write(const ByteBlock &frame) = 0;
  // Why the last open failed; PortFault::None after one that succeeded.
  virtual const PortFailure &Failure() const = 0;
  // How late the open port's adapter hands received bytes over, where the
  // system shows it.
  virtual std::optional<int> LatencyTimerMs() const = 0;

  // Bytes that arrived (one character per byte), on the owner's thread.
  void OnArrival(Arrival arrival) { arrival_ = std::move(arrival); }

protected:
  void Arrived(const QString &bytes) const {
    if (arrival_ && !bytes.isEmpty()) arrival_(bytes);
  }

private:
  Arrival arrival_;
};
