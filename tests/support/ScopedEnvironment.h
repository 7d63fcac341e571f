// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// An environment variable set for as long as the object lives, then back to
// what it was (unset when it was unset): e.g. XDG_CONFIG_HOME pointed at a
// temporary folder, so the user's settings folder is the test's own.
#include <QByteArray>

class ScopedEnvironment {
public:
  ScopedEnvironment(const char *name, const QByteArray &value)
      : name_(name), wasSet_(qEnvironmentVariableIsSet(name)), was_(qgetenv(name)) {
    qputenv(name, value);
  }
  ~ScopedEnvironment() {
    if (wasSet_)
      qputenv(name_, was_);
    else
      qunsetenv(name_);
  }
  ScopedEnvironment(const ScopedEnvironment &) = delete;
  ScopedEnvironment &operator=(const ScopedEnvironment &) = delete;

private:
  const char *name_;
  bool wasSet_;
  QByteArray was_;
};
