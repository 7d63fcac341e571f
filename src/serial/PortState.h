#pragma once
// What stands between the tool and one serial port: the states a port can
// be found in, as codes; the window and the console program word them.
#include <QString>
#include <vector>

enum class PortState {
  Free,         // nothing in the way that can be seen
  Held,         // another program has it open (holders)
  Busy,         // an open was refused as busy and no holder can be seen
  NotPermitted, // this user may not read and write it (group)
  Missing,      // no such device, or a link that leads nowhere
  NotSerial,    // a regular file, a folder, /dev/null and the like
  Listed,       // listed by the system, state not examined (Windows)
};

struct PortHolder {
  QString program;
  qint64 pid = 0;
};

struct PortCheck {
  PortState state = PortState::Free;
  std::vector<PortHolder> holders; // Held
  QString group;                   // NotPermitted: the group that may use it, when one may
  bool memberAfterLogin = false;   // NotPermitted: the user is in the group, this login is not yet
};

// "free", "held", "busy", "not-permitted", "missing", "not-serial", "listed"
QString StateKey(PortState state);
