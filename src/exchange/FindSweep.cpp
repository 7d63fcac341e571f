#include "exchange/FindSweep.h"

#include <algorithm>

namespace {

int Key(const LineSetting &line) { return line.baudIndex * ParityCount + line.parityIndex; }

// A device's turnaround varies from one reply to the next, by 20 ms on a
// slow or busy one.
constexpr int TurnaroundSpreadMs = 25;
constexpr long long TurnaroundSpreadDivisor = 8;
// At most this many rechecks go out as one group.
constexpr size_t GroupMost = 32;

} // namespace

FindSweep::FindSweep(std::vector<ProbeBlock> plan, bool wholeSweep, int maxTurnaroundMs, int deliveryMs)
    : plan_(std::move(plan)), wholeSweep_(wholeSweep), maxTurnaroundMs_(maxTurnaroundMs), deliveryMs_(deliveryMs) {
  for (const ProbeBlock &block : plan_)
    total_ += static_cast<int>(block.ids.size());
}

int FindSweep::Reach(const LineSetting &line) const { return ThoroughWaitMs(line, maxTurnaroundMs_, deliveryMs_); }

// A recheck waits a delivery longer: a device at the slowest turnaround on a
// busy system is not missed by a hair twice.
int FindSweep::ConfirmMs(const LineSetting &line) const { return Reach(line) + deliveryMs_; }

// The likely IDs: the ID field's gives a prompt device time to answer
// alone, the last (ID 1) waits for the slowest device.
int FindSweep::WaitOf(const ProbeBlock &block, size_t index) const {
  if (!block.thorough)
    return QuickWaitMs(block.line);
  return index + 1 == block.ids.size() ? Reach(block.line) : PromptWaitMs(block.line, deliveryMs_);
}

bool FindSweep::IsFound(int id, const LineSetting &line) const {
  return std::find(found_.begin(), found_.end(), FoundDevice{id, line.baudIndex, line.parityIndex}) != found_.end();
}

// Found, or rechecked before with as long a wait: bytes that came later
// after its probe than a recheck waited are not explained by it. A reply
// naming an ID is explained only by a recheck of it alone.
bool FindSweep::Settled(const Check &check, const LineSetting &line) const {
  return IsFound(check.id, line) || (!check.half && check.waitMs <= Waited(check, line));
}

int FindSweep::Waited(const Check &check, const LineSetting &line) const {
  const std::pair<int, int> place{Key(line), check.id};
  const auto alone = waited_.find(place), grouped = groupWaited_.find(place);
  return std::max(alone == waited_.end() ? 0 : alone->second,
                  check.named || grouped == groupWaited_.end() ? 0 : grouped->second);
}

// An ID rechecked again waits at least twice as long as before, so that a
// noisy line cannot have it rechecked over and over.
int FindSweep::RecheckMs(const Check &check, const LineSetting &line) const {
  return std::max(check.waitMs, std::min(2 * Waited(check, line), ConfirmMs(line)));
}

// Suspects go out together, latest first, as many as are on the line
// before the first one's reply could come: a device among them answers
// after the group's last probe, whole, and names itself. Halves of a group
// go out as they are; an ID a reply named goes alone.
size_t FindSweep::GroupSize(long long now) const {
  const LineSetting &line = visit_.line;
  const Check &first = recheck_.front();
  size_t most = GroupMost;
  if (!first.half) {
    if (first.named || first.bursts.empty())
      return 1;
    long long ago = first.bursts.front().second;
    for (const auto &burst : first.bursts)
      ago = std::min(ago, burst.second);
    const long long replyMs = ReplyWireMs(line) + deliveryMs_ + TurnaroundSpreadMs;
    most = static_cast<size_t>(std::clamp<long long>((ago - replyMs) / QuickWaitMs(line), 1, GroupMost));
  }
  size_t n = 1;
  while (n < recheck_.size() && n < most && recheck_[n].half == first.half && !recheck_[n].named &&
         !Settled(recheck_[n], line) && AnswersBeforeUntil(recheck_[n].id) <= now)
    ++n;
  return n;
}

FindStep FindSweep::SendGrouped(long long now) {
  const LineSetting &line = visit_.line;
  const Check &check = group_[groupSent_++];
  if (groupSent_ < group_.size())
    return Probe(check.id, QuickWaitMs(line), true, check.bursts, now);
  // The last one waits as long as the longest of them still needs.
  int waitMs = check.waitMs;
  for (size_t i = 0; i < group_.size(); ++i)
    waitMs = std::max(waitMs, group_[i].waitMs - static_cast<int>(group_.size() - 1 - i) * QuickWaitMs(line));
  return Probe(check.id, waitMs, true, check.bursts, now);
}

// The group's wait is over: where bytes came, its halves are rechecked next
// (after any ID a reply named), each as a group or alone.
void FindSweep::EndGroup(long long now) {
  const LineSetting &line = visit_.line;
  // Each has waited from its own probe until now: a find among them may
  // have cut the wait short.
  for (size_t i = 0; i < group_.size(); ++i) {
    int &waited = groupWaited_[{Key(line), group_[i].id}];
    const Sent &sent = visit_.probes[visit_.probes.size() - group_.size() + i];
    waited = std::max(waited, static_cast<int>(now - sent.at));
  }
  std::vector<Check> left;
  for (Check check : group_)
    if (!IsFound(check.id, line)) {
      // A half is rechecked for the group's own answer.
      check.waitMs = ConfirmMs(line);
      check.bursts.clear();
      left.push_back(check);
    }
  const size_t firstHalf = left.size() / 2;
  ++halves_;
  for (size_t i = 0; i < left.size(); ++i)
    left[i].half = i < firstHalf ? halves_ : halves_ + 1;
  ++halves_;
  if (groupHeard_ && left.size() > 1) {
    const auto at = std::find_if(recheck_.begin(), recheck_.end(), [](const Check &c) { return !c.named; });
    recheck_.insert(at, left.begin(), left.end());
  }
  group_.clear();
  groupSent_ = 0;
  groupHeard_ = false;
}

// A device found explains the bytes its suspects were rechecked for; only a
// second device answering over it is left to rule out, which seldom
// happens. The suspects left go out in as few groups as may be, the oldest
// first, so that each group waits only as long as its latest probe's reply
// would need; a group that hears bytes is split as any other.
void FindSweep::SweepUp() {
  std::vector<Check> left;
  for (auto check = recheck_.begin(); check != recheck_.end();)
    if (!check->named && !check->half) {
      left.push_back(*check);
      check = recheck_.erase(check);
    } else {
      ++check;
    }
  AsSweep(visit_.line, &left);
  recheck_.insert(recheck_.end(), left.begin(), left.end());
}

// What is settled is dropped first: a group's mark would unsettle it.
void FindSweep::AsSweep(const LineSetting &line, std::vector<Check> *checks) {
  checks->erase(std::remove_if(checks->begin(), checks->end(), [&](const Check &c) { return Settled(c, line); }),
                checks->end());
  std::sort(checks->begin(), checks->end(), [](const Check &a, const Check &b) { return a.waitMs > b.waitMs; });
  ++halves_;
  for (Check &check : *checks)
    check.half = halves_;
}

// Until a reach after the line left a setting of the same baud rate, a
// whole reply carrying an ID probed there may answer that probe, even from a
// device slower than the search waits for (at another rate it would arrive
// garbled). At any rate, until a delivery after the change: the adapter
// heard the reply at the setting left and hands it over late, whole. The
// time until which that holds; 0 when it never did.
long long FindSweep::AnswersBeforeUntil(int id) const {
  long long until = 0;
  for (const Visit &visit : earlier_)
    if (std::any_of(visit.probes.begin(), visit.probes.end(), [id](const Sent &s) { return s.id == id; }))
      until = std::max(until, visit.end + (visit.line.baudIndex == visit_.line.baudIndex ? Reach(visit.line) : deliveryMs_));
  return until;
}

FindStep FindSweep::Probe(int id, int waitMs, bool confirming, Bursts bursts, long long now) {
  const LineSetting &line = visit_.line;
  visit_.probes.push_back({id, now, confirming});
  currentBursts_ = std::move(bursts);
  return current_ = FindStep{FindStep::Kind::Probe, line, id, waitMs, confirming, std::exchange(newVisit_, false)};
}

FindStep FindSweep::Listen(long long until, long long now) {
  return current_ = FindStep{FindStep::Kind::Listen, visit_.line, 0, static_cast<int>(until - now), false,
                             std::exchange(newVisit_, false)};
}

void FindSweep::StartVisit(long long now) {
  if (!visit_.probes.empty()) {
    visit_.end = now;
    earlier_.push_back(std::move(visit_));
  }
  // Settings left more than a reach ago hear nothing more of their probes.
  earlier_.erase(std::remove_if(earlier_.begin(), earlier_.end(),
                                [&](const Visit &v) { return v.end + Reach(v.line) < now; }),
                 earlier_.end());
  inRevisit_ = !revisits_.empty();
  visit_ = Visit{inRevisit_ ? revisits_.front().line : plan_[block_].line, now, 0, {}, false};
  started_ = newVisit_ = true;
  listenedToEnd_ = false;
  resend_.clear();
  if (inRevisit_) {
    recheck_ = std::move(revisits_.front().checks);
    resend_ = std::move(revisits_.front().resend);
    revisits_.pop_front();
  }
}

FindStep FindSweep::Next(long long now) {
  if (Over())
    return current_ = FindStep{};
  if (!started_) {
    // A setting is not visited again for what is settled meanwhile.
    revisits_.erase(std::remove_if(revisits_.begin(), revisits_.end(),
                                   [this](const Revisit &r) {
                                     return std::all_of(r.checks.begin(), r.checks.end(),
                                                        [&](const Check &c) { return Settled(c, r.line); }) &&
                                            std::all_of(r.resend.begin(), r.resend.end(),
                                                        [&](int id) { return IsFound(id, r.line); });
                                   }),
                    revisits_.end());
    if (revisits_.empty() && block_ >= plan_.size())
      return current_ = FindStep{};
    StartVisit(now);
  }
  const LineSetting line = visit_.line;
  if (!group_.empty()) {
    if (groupSent_ < group_.size())
      return SendGrouped(now);
    EndGroup(now);
  }
  while (!recheck_.empty() && Settled(recheck_.front(), line))
    recheck_.pop_front();
  if (!recheck_.empty()) {
    // A late reply to a probe at the setting before must not pass for the
    // recheck's.
    const Check check = recheck_.front();
    if (const long long until = AnswersBeforeUntil(check.id); now < until)
      return Listen(until, now);
    // The next long rechecks that may go out now, together: a group of one
    // waits only as long as its own reply needs.
    if (const size_t n = GroupSize(now); n > 1) {
      group_.assign(recheck_.begin(), recheck_.begin() + static_cast<long>(n));
      recheck_.erase(recheck_.begin(), recheck_.begin() + static_cast<long>(n));
      for (Check &member : group_)
        member.waitMs = RecheckMs(member, line);
      return SendGrouped(now);
    }
    recheck_.pop_front();
    const int waitMs = RecheckMs(check, line);
    int &waited = waited_[{Key(line), check.id}];
    waited = std::max(waited, waitMs);
    return Probe(check.id, waitMs, true, check.bursts, now);
  }
  while (!resend_.empty() && IsFound(resend_.front(), line))
    resend_.pop_front();
  if (!resend_.empty()) {
    const int id = resend_.front();
    resend_.pop_front();
    return Probe(id, QuickWaitMs(line), false, {}, now);
  }
  if (!inRevisit_ && next_ < plan_[block_].ids.size()) {
    ++done_;
    const size_t index = next_++;
    return Probe(plan_[block_].ids[index], WaitOf(plan_[block_], index), false, {}, now);
  }
  // Before the line changes, a reply to a probe here is given time to come
  // only where one may still be on its way: bytes were heard here, the
  // setting is visited again for rechecks, or nothing follows. Elsewhere a
  // late reply is heard at the next setting, which sends the search back.
  const long long until = visit_.probes.empty() || !MayStillAnswer() ? now : visit_.probes.back().at + Reach(line);
  if (now < until) {
    listenedToEnd_ = true;
    return Listen(until, now);
  }
  if (!inRevisit_) {
    ++block_;
    next_ = 0;
  }
  started_ = false;
  return Next(now);
}

bool FindSweep::MayStillAnswer() const {
  return inRevisit_ || visit_.heard || !revisits_.empty() || block_ + 1 >= plan_.size() || plan_[block_].thorough;
}

FindSweep::Outcome FindSweep::Reply(int id, long long at) {
  Outcome outcome;
  if (current_.kind == FindStep::Kind::End)
    return outcome;
  visit_.heard = true;
  const LineSetting line = visit_.line;
  const bool inFlight = current_.kind == FindStep::Kind::Probe && current_.id == id;
  if (IsFound(id, line)) {
    outcome.stepAnswered = inFlight;
    return outcome;
  }
  const auto probedWithin = [id, at, this](const Visit &visit) {
    return std::any_of(visit.probes.begin(), visit.probes.end(), [&](const Sent &sent) {
      return sent.id == id && sent.at <= at && at - sent.at <= ConfirmMs(visit.line);
    });
  };
  if (inFlight && at >= AnswersBeforeUntil(id)) {
    found_.push_back({id, line.baudIndex, line.parityIndex});
    outcome.found = found_.back();
    outcome.stepAnswered = true;
    SweepUp();
    return outcome;
  }
  // Any other whole reply names its device: one probe to it at a setting it
  // may come from (its baud rate: at another it would be garbled, unless the
  // adapter heard it before the change) confirms it.
  bool before = false;
  for (const Visit &visit : earlier_)
    if ((visit.line.baudIndex == line.baudIndex || at <= visit.end + deliveryMs_) && probedWithin(visit)) {
      Recheck(visit.line, {{id, ConfirmMs(visit.line), {}}}, true);
      before = true;
    }
  if (!before || probedWithin(visit_))
    Recheck(line, {{id, ConfirmMs(line), {}}}, true);
  return outcome;
}

// The recheck of an ID alone, nothing else sent while it waits, hears a
// frame of its reply's shape whose CRC fails, and one named the ID at this
// setting before the recheck went out: the device is there, heard only
// garbled. The first such frame may have been a collision; two are not.
FindSweep::Outcome FindSweep::GarbledFind(const std::vector<int> &failing, long long at) {
  Outcome outcome;
  const int id = current_.id;
  const LineSetting line = visit_.line;
  if (current_.kind != FindStep::Kind::Probe || !current_.confirming || !group_.empty() ||
      std::find(failing.begin(), failing.end(), id) == failing.end() || IsFound(id, line))
    return outcome;
  // Named in the very ms the recheck went out: before it, as no reply comes
  // within a probe's own wire time.
  const long long sentAt = visit_.probes.back().at;
  const auto before = failed_.find({Key(line), id});
  if (before == failed_.end() || before->second > sentAt || at < sentAt)
    return outcome;
  found_.push_back({id, line.baudIndex, line.parityIndex});
  outcome.found = found_.back();
  outcome.stepAnswered = true;
  return outcome;
}

std::vector<FindSweep::Check> FindSweep::Suspects(const Visit &visit, long long at) const {
  std::vector<Check> checks;
  const int reach = Reach(visit.line);
  const int replyMs = ReplyWireMs(visit.line) + deliveryMs_ + TurnaroundSpreadMs;
  const int longest = ConfirmMs(visit.line);
  for (auto sent = visit.probes.rbegin(); sent != visit.probes.rend(); ++sent) {
    if (sent->at > at)
      continue;
    const long long ago = at - sent->at;
    if (ago > reach)
      break;
    const int wait = static_cast<int>(std::min<long long>(longest, ago + replyMs + ago / TurnaroundSpreadDivisor));
    if (std::none_of(checks.begin(), checks.end(), [&](const Check &c) { return c.id == sent->id; }))
      checks.push_back({sent->id, wait, {{burst_, ago}}});
  }
  return checks;
}

FindSweep::Outcome FindSweep::Heard(long long at, const std::vector<int> &heads, const std::vector<int> &failing,
                                    bool atPrevious) {
  if (current_.kind == FindStep::Kind::End)
    return {};
  const Outcome outcome = atPrevious ? Outcome{} : GarbledFind(failing, at);
  // Bytes heard while a recheck waits alone may be its reply, talked over
  // by another: its wait explains nothing.
  if (!atPrevious && !outcome.found && current_.kind == FindStep::Kind::Probe && current_.confirming &&
      group_.empty() && !visit_.probes.empty() && visit_.probes.back().at <= at)
    Unsettle(visit_.line, current_.id);
  visit_.heard = visit_.heard || !atPrevious;
  groupHeard_ = groupHeard_ || (!atPrevious && !group_.empty());
  // Bytes of one reply may come in several pieces: they are one burst.
  if (at > burstUntil_) {
    burst_ = bursts_++;
    burstFrom_ = at;
    burstUntil_ = at + ReplyWireMs(visit_.line) + deliveryMs_ + TurnaroundSpreadMs;
  }
  struct Rechecks {
    LineSetting line;
    std::vector<Check> named, suspects;
  };
  std::vector<Rechecks> rechecks;
  const auto recheck = [&](const Visit &visit) {
    std::vector<Check> suspects = Suspects(visit, burstFrom_), named;
    // A reply's head, readable at the current baud rate, names the likely
    // sender when it was probed within reach at that rate.
    for (const int id : visit.line.baudIndex == visit_.line.baudIndex ? heads : std::vector<int>{}) {
      const auto head = std::find_if(suspects.begin(), suspects.end(), [id](const Check &c) { return c.id == id; });
      if (head == suspects.end())
        continue;
      // The first frame of its reply's shape, its CRC failing, has it
      // rechecked alone once more, whatever was rechecked before.
      const std::pair<int, int> place{Key(visit.line), id};
      if (std::find(failing.begin(), failing.end(), id) != failing.end() && failed_.emplace(place, at).second) {
        waited_.erase(place);
        groupWaited_.erase(place);
      }
      named.push_back({id, ConfirmMs(visit.line), head->bursts});
      suspects.erase(head);
    }
    rechecks.push_back({visit.line, std::move(named), std::move(suspects)});
  };
  if (!atPrevious) {
    recheck(visit_);
    Resend(visit_, burstFrom_, at);
  }
  for (auto visit = earlier_.rbegin(); visit != earlier_.rend(); ++visit) {
    recheck(*visit);
    // Bytes held until the line changed were on it at the setting left.
    if (atPrevious)
      Resend(*visit, burstFrom_, visit->end);
  }
  // Bytes whose sender a head names leave the other suspects to rule out
  // only a second device over it, as once a device is found.
  const bool named = std::any_of(rechecks.begin(), rechecks.end(), [](const Rechecks &r) { return !r.named.empty(); });
  for (Rechecks &r : rechecks) {
    Recheck(r.line, r.named, true);
    if (named)
      AsSweep(r.line, &r.suspects);
    Recheck(r.line, r.suspects);
  }
  return outcome;
}

void FindSweep::Resend(const Visit &visit, long long from, long long at) {
  const LineSetting &line = visit.line;
  const long long onLineFrom = from - deliveryMs_ - ReplyWireMs(line) - QuickWaitMs(line);
  std::deque<int> *queue = nullptr;
  for (const Sent &sent : visit.probes) {
    const std::pair<int, int> place{Key(line), sent.id};
    if (sent.at < onLineFrom || sent.at > at || IsFound(sent.id, line))
      continue;
    // A recheck nobody heard explains nothing.
    if (sent.confirming)
      Unsettle(line, sent.id);
    if (resent_.insert(place).second) {
      if (!queue)
        queue = started_ && line == visit_.line ? &resend_ : &RevisitOf(line).resend;
      queue->push_back(sent.id);
    }
  }
}

// Once for each ID and setting, so that a noisy line cannot have it
// rechecked over and over.
void FindSweep::Unsettle(const LineSetting &line, int id) {
  const std::pair<int, int> place{Key(line), id};
  if (unsettled_.insert(place).second) {
    waited_.erase(place);
    groupWaited_.erase(place);
  }
}

FindSweep::Revisit &FindSweep::RevisitOf(const LineSetting &line) {
  const auto revisit = std::find_if(revisits_.begin(), revisits_.end(), [&](const Revisit &r) { return r.line == line; });
  return revisit != revisits_.end() ? *revisit : revisits_.emplace_back(Revisit{line, {}, {}});
}

void FindSweep::Recheck(const LineSetting &line, const std::vector<Check> &checks, bool first) {
  if (checks.empty())
    return;
  const bool here = started_ && line == visit_.line;
  auto revisit = std::find_if(revisits_.begin(), revisits_.end(), [&](const Revisit &r) { return r.line == line; });
  std::deque<Check> none, *queue = here ? &recheck_ : revisit != revisits_.end() ? &revisit->checks : &none;
  std::vector<Check> added;
  for (Check check : checks) {
    check.named = first;
    if (Settled(check, line) ||
        (here && !check.named &&
         std::any_of(group_.begin(), group_.end(), [&](const Check &c) { return c.id == check.id; })))
      continue;
    const auto same = std::find_if(queue->begin(), queue->end(), [&](const Check &c) { return c.id == check.id; });
    if (same == queue->end())
      added.push_back(check);
    else {
      // One probe for both: as long as either needs, until both are explained.
      same->waitMs = std::max(same->waitMs, check.waitMs);
      if (check.bursts.empty() || same->bursts.empty())
        same->bursts.clear();
      else
        same->bursts.insert(same->bursts.end(), check.bursts.begin(), check.bursts.end());
    }
  }
  // Named IDs go ahead of the suspects, in the order they were named.
  const auto at = first ? std::find_if(queue->begin(), queue->end(), [](const Check &c) { return !c.named; })
                        : queue->end();
  queue->insert(at, added.begin(), added.end());
  if (!none.empty())
    revisits_.push_back({line, std::move(none), {}});
}

long long FindSweep::BlockMs(size_t b, size_t fromId) const {
  const ProbeBlock &block = plan_[b];
  long long ms = 0;
  for (size_t i = fromId; i < block.ids.size(); ++i)
    ms += WaitOf(block, i);
  // The last one's reply is awaited at the end, and in the first pass.
  if (b + 1 == plan_.size() || block.thorough)
    ms += Reach(block.line) - WaitOf(block, block.ids.size() - 1);
  return ms;
}

long long FindSweep::MsLeft() const {
  if (Over())
    return 0;
  long long ms = 0;
  if (groupSent_ < group_.size())
    ms += static_cast<long long>(group_.size() - groupSent_ - 1) * QuickWaitMs(visit_.line) + ConfirmMs(visit_.line);
  for (const Check &check : recheck_)
    ms += Settled(check, visit_.line) ? 0 : check.waitMs;
  ms += static_cast<long long>(resend_.size()) * QuickWaitMs(visit_.line);
  for (const Revisit &revisit : revisits_) {
    ms += 2 * Reach(revisit.line); // listening before the rechecks and after
    for (const Check &check : revisit.checks)
      ms += check.waitMs;
    ms += static_cast<long long>(revisit.resend.size()) * QuickWaitMs(revisit.line);
  }
  size_t from = block_;
  if (started_ && !inRevisit_ && block_ < plan_.size()) {
    if (!listenedToEnd_)
      ms += BlockMs(block_, next_);
    from = block_ + 1;
  }
  for (size_t b = from; b < plan_.size(); ++b)
    ms += BlockMs(b, 0);
  return ms;
}
