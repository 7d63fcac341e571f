#pragma once
// The course of a search, free of any port: which probe goes out next, how
// long it waits, what a reply proves, how much is done and how long the
// rest takes. A reply to the probe in flight proves a device at once; a
// reply for an ID probed earlier at the same line setting came late and is
// confirmed by one more probe at that ID before it is reported.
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
  bool confirming = false; // a probe at an ID whose late reply was seen
  bool newBlock = false;   // the first step of a block: received bytes so far belong to another line setting
};

class FindSweep {
public:
  FindSweep(std::vector<ProbeBlock> plan, bool wholeSweep);

  // Whole sweep, or end at the first device found; may change while running.
  void SetWholeSweep(bool value) { wholeSweep_ = value; }

  // The next step; the one before it is over.
  FindStep Next();

  struct Outcome {
    std::optional<FoundDevice> found; // a device proved by this reply
    bool stepAnswered = false;         // the step in flight needs no more waiting
  };
  // A whole reply carrying this ID arrived during the current step.
  Outcome Reply(int id);

  int Done() const { return done_; }   // probes of the plan sent
  int Total() const { return total_; } // probes in the plan
  // The time the rest of the plan takes when nothing answers, in ms.
  long long MsLeft() const;
  const std::vector<FoundDevice> &Found() const { return found_; }

private:
  bool Over() const { return !wholeSweep_ && !found_.empty(); }
  long long BlockMs(size_t block, size_t fromId) const;

  std::vector<ProbeBlock> plan_;
  bool wholeSweep_;
  size_t block_ = 0, next_ = 0; // position in the plan
  bool started_ = false, listened_ = false;
  FindStep current_;
  std::set<int> probed_, confirmed_; // in the current block
  std::deque<int> toConfirm_;
  std::vector<FoundDevice> found_;
  int done_ = 0, total_ = 0;
};
