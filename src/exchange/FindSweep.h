#pragma once
// The course of a search, free of any port, on a half-duplex line: which
// probe goes out next, how long it waits, what a reply proves, how much is
// done and how long the rest takes. Times are milliseconds on one monotonic
// clock.
//
// Quick probes follow each other as closely as the line allows, so a device
// that answers is talked over by the next probes, and what is heard of its
// answer is garbled. A find is listed only under the line setting it is
// confirmed at: a whole reply carrying the ID of the probe in flight, that
// cannot be a late reply to a probe at the setting before (its ID was not
// probed there, or the line changed long enough ago). Any other whole
// reply names its device, which one probe confirms. A device heard only
// garbled is listed as such when a frame of its reply's shape, its CRC
// failing, named it, and the recheck of its ID alone hears such a frame
// naming it again. Other bytes (garbled, partial) are
// explained by rechecks: first, one at a time, the IDs whose reply the
// bytes begin as; then the IDs probed before them, the latest first, in
// groups that wait once, as long as the longest of them needs (a device
// among them names itself by a whole reply; a group that hears bytes is
// split). A device found, or named by a reply's head, does not settle the
// older IDs: a second device may have answered over it; they go out in few
// groups, the oldest first.
// Probes sent while those bytes were on the line were heard by nobody and
// are sent again, at the setting before too when the bytes were heard as
// the line left it. Bytes heard soon after a line change may belong to the
// setting before, which is then visited again for them. A recheck explains
// bytes that came within its wait after the probe (in a group: until the
// group's wait ended); later ones have the ID rechecked again, waiting at
// least twice as long. A recheck talked over, or one waiting alone that
// hears bytes, explains nothing.
#include "exchange/FindPlan.h"
#include "exchange/ProbeTiming.h"
#include <deque>
#include <map>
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
  // deliveryMs: how late the adapter may hand received bytes over (a USB
  // adapter's latency timer).
  FindSweep(std::vector<ProbeBlock> plan, bool wholeSweep, int maxTurnaroundMs, int deliveryMs = DefaultDeliveryMs);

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
  // at the current line setting or (atPrevious) the one before it; `heads`
  // are the IDs whose reply they begin as, `failing` those of whole frames
  // of a reply's shape whose CRC fails. A device found by them was heard
  // only garbled.
  Outcome Heard(long long at, const std::vector<int> &heads = {}, const std::vector<int> &failing = {},
                bool atPrevious = false);

  int Done() const { return done_; }   // probes of the plan sent
  int Total() const { return total_; } // probes in the plan
  // The time the rest takes when nothing more answers, in ms.
  long long MsLeft() const;
  const std::vector<FoundDevice> &Found() const { return found_; }

private:
  struct Sent {
    int id;
    long long at;
    bool confirming;
  };
  // One stay at a line setting: from when the port was set to it, the
  // probes sent there, in the order sent.
  struct Visit {
    LineSetting line;
    long long since = 0, end = 0;
    std::vector<Sent> probes;
    bool heard = false; // bytes or a reply came while here
  };
  // A recheck: one probe, then this wait; the bytes it may explain.
  struct Check {
    int id;
    int waitMs;
    // The bursts of bytes it may explain, each with how long after the ID's
    // probe it came; none: a reply or head named the ID.
    std::vector<std::pair<int, long long>> bursts;
    bool named = false; // by a reply or its head: ahead of the other rechecks
    // Half of a group that answered: rechecked whatever was waited before,
    // as a group of its own (its number), or alone. 0: no half.
    int half = 0;
  };
  using Bursts = std::vector<std::pair<int, long long>>;

  bool Over() const { return !wholeSweep_ && !found_.empty(); }
  bool IsFound(int id, const LineSetting &line) const;
  int Reach(const LineSetting &line) const; // a probe's reply is in within this
  int ConfirmMs(const LineSetting &line) const;
  int WaitOf(const ProbeBlock &block, size_t index) const;
  bool Settled(const Check &check, const LineSetting &line) const;
  int Waited(const Check &check, const LineSetting &line) const;    // the longest recheck that explains it
  int RecheckMs(const Check &check, const LineSetting &line) const; // the wait it is given
  Outcome GarbledFind(const std::vector<int> &failing, long long at);
  long long AnswersBeforeUntil(int id) const;
  FindStep Probe(int id, int waitMs, bool confirming, Bursts bursts, long long now);
  FindStep Listen(long long until, long long now);
  void StartVisit(long long now);
  // IDs of the visit probed within its reach before `at`, the latest first,
  // each with the wait its reply would need to be heard again.
  std::vector<Check> Suspects(const Visit &visit, long long at) const;
  void Recheck(const LineSetting &line, const std::vector<Check> &checks, bool first = false);
  // Long rechecks go out together and wait once (a group); one that heard
  // bytes is split in two, each half rechecked again, down to single IDs.
  size_t GroupSize(long long now) const; // of the rechecks at the front
  FindStep SendGrouped(long long now);
  void EndGroup(long long now);
  void SweepUp(); // the rechecks left once a device is found
  // These go out in few groups, the oldest first, each waiting once.
  void AsSweep(const LineSetting &line, std::vector<Check> *checks);
  // Probes at `visit` sent while bytes heard from `from` to `at` may have
  // been on the line were heard by nobody: sent again at its setting.
  void Resend(const Visit &visit, long long from, long long at);
  void Unsettle(const LineSetting &line, int id); // its rechecks so far explain nothing
  long long BlockMs(size_t block, size_t fromId) const;
  // A reply to a probe here may still be on its way when the stay ends.
  bool MayStillAnswer() const;

  std::vector<ProbeBlock> plan_;
  bool wholeSweep_;
  int maxTurnaroundMs_, deliveryMs_;
  size_t block_ = 0, next_ = 0; // position in the plan
  bool started_ = false;
  FindStep current_;
  Bursts currentBursts_;
  Visit visit_;
  std::vector<Visit> earlier_; // left within a reach, oldest first
  bool newVisit_ = false, inRevisit_ = false, listenedToEnd_ = false;
  std::deque<Check> recheck_;                                   // at the current line, one at a time
  std::vector<Check> group_;                                    // at the current line, going out together
  size_t groupSent_ = 0;
  bool groupHeard_ = false;                                     // bytes came while the group was out
  int halves_ = 0;
  std::deque<int> resend_;                                      // at the current line, quick
  // A setting visited again after this stay: its rechecks, then its probes
  // sent again.
  struct Revisit {
    LineSetting line;
    std::deque<Check> checks;
    std::deque<int> resend;
  };
  std::deque<Revisit> revisits_;
  Revisit &RevisitOf(const LineSetting &line); // made when there is none
  std::map<std::pair<int, int>, int> waited_;                   // (line, ID): the longest recheck wait given
  std::map<std::pair<int, int>, int> groupWaited_;              // (line, ID): and in a group, from its probe
  std::set<std::pair<int, int>> resent_;                        // (line, ID): sent again once at most
  std::set<std::pair<int, int>> unsettled_;                     // (line, ID): a recheck of it explained nothing
  std::map<std::pair<int, int>, long long> failed_;             // (line, ID): a failing frame first named it then
  int bursts_ = 0, burst_ = -1;
  long long burstFrom_ = 0, burstUntil_ = -1;
  std::vector<FoundDevice> found_;
  int done_ = 0, total_ = 0;
};
