#pragma once
// The course of a search, free of any port, on a half-duplex line where a
// quick probe may talk over a slow device's answer: which probe goes out
// next, how long it waits, what a reply proves, how much is done and how
// long the rest takes. Times are milliseconds on one monotonic clock.
//
// A find is listed only under the line setting it is confirmed at: a whole
// reply carrying the ID of the probe in flight, arriving within that probe's
// wait and late enough after the line change that it cannot be a reply to
// the setting before. Anything else heard is rechecked: a reply for another
// ID by a probe at its ID, other bytes (late, partial, garbled) by probing
// again every ID whose reply they may have been, one at a time with a wait
// for the slowest device. Bytes heard soon after a line change may belong to
// the setting before, which is then visited again for them.
#include "exchange/FindPlan.h"
#include <deque>
#include <optional>
#include <set>
#include <utility>
#include <vector>

struct FindStep {
  enum class Kind {
    Probe,  // send a probe to `id` and wait `waitMs`
    Listen, // send nothing; wait `waitMs` for late replies
    End,    // the search is over
  };
  Kind kind = Kind::End;
  LineSetting line;
  int id = 0;
  int waitMs = 0;
  bool confirming = false; // a probe that rechecks what was heard
  bool newBlock = false;   // the first step at a line setting: the port is set to it
};

class FindSweep {
public:
  FindSweep(std::vector<ProbeBlock> plan, bool wholeSweep, int maxTurnaroundMs);

  // Whole sweep, or end at the first device found; may change while running.
  void SetWholeSweep(bool value) { wholeSweep_ = value; }

  // The next step, at `now`; the one before it is over.
  FindStep Next(long long now);

  struct Outcome {
    std::optional<FoundDevice> found; // a device confirmed by this reply
    bool stepAnswered = false;         // the step in flight needs no more waiting
  };
  // A whole, valid reply carrying this ID arrived at `at`, during the
  // current step.
  Outcome Reply(int id, long long at);
  // Bytes that are neither the echo nor a whole reply were heard at `at`,
  // at the current line setting or (atPrevious) the one before it.
  void Heard(long long at, bool atPrevious = false);

  int Done() const { return done_; }   // probes of the plan sent
  int Total() const { return total_; } // probes in the plan
  // The time the rest takes when nothing answers, in ms.
  long long MsLeft() const;
  const std::vector<FoundDevice> &Found() const { return found_; }

private:
  struct Sent {
    int id;
    long long at;
  };
  // One stay at a line setting: from when the port was set to it, the
  // probes sent there.
  struct Visit {
    LineSetting line;
    long long since = 0;
    std::vector<Sent> probes;
  };

  bool Over() const { return !wholeSweep_ && !found_.empty(); }
  bool IsFound(int id, const LineSetting &line) const;
  int Reach(const LineSetting &line) const; // a probe's reply is in within this
  FindStep Probe(int id, bool thorough, bool confirming, long long now);
  FindStep Listen(long long until, long long now);
  // IDs probed in the visit within its reach before `at`, not yet settled.
  std::vector<int> Suspects(const Visit &visit, long long at) const;
  void Recheck(const LineSetting &line, const std::vector<int> &ids);
  long long BlockMs(const ProbeBlock &block, size_t fromId) const;

  std::vector<ProbeBlock> plan_;
  bool wholeSweep_;
  int maxTurnaroundMs_;
  size_t block_ = 0, next_ = 0; // position in the plan
  bool started_ = false;
  FindStep current_;
  Visit visit_, previous_;
  bool newVisit_ = false, inRevisit_ = false, listenedToEnd_ = false;
  std::deque<int> recheck_;                    // at the current line, one at a time
  std::deque<std::pair<LineSetting, std::vector<int>>> revisits_; // after this stay
  std::set<std::pair<int, int>> rechecked_;    // (line, ID): each at most once
  std::vector<FoundDevice> found_;
  int done_ = 0, total_ = 0;
};
