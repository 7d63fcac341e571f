// SPDX-License-Identifier: GPL-3.0-or-later
#include "console/StopRequests.h"
#include <atomic>
#include <csignal>
#ifdef Q_OS_WIN
#include <io.h>
#define write _write
constexpr int StandardError = 2;
#else
#include <unistd.h>
constexpr int StandardError = STDERR_FILENO;
#endif

namespace {

std::atomic<int> requests{0};
static_assert(std::atomic<int>::is_always_lock_free, "counted inside a signal handler");
QByteArray acknowledgements[2];

extern "C" void OnStopSignal([[maybe_unused]] int number) {
#ifdef Q_OS_WIN
  // Windows puts the default back before calling a handler: without this,
  // a second Ctrl+C would end the program in the middle of a frame.
  std::signal(number, OnStopSignal);
#endif
  const int n = ++requests;
  if (n <= 2) {
    const QByteArray &line = acknowledgements[n - 1];
    [[maybe_unused]] const auto written = write(StandardError, line.constData(), static_cast<unsigned>(line.size()));
  }
}

} // namespace

void StopRequests::Install(const QByteArray &first, const QByteArray &second) {
  acknowledgements[0] = first;
  acknowledgements[1] = second;
  requests = 0;
  std::signal(SIGINT, OnStopSignal);
  std::signal(SIGTERM, OnStopSignal);
}

int StopRequests::Count() { return requests; }
