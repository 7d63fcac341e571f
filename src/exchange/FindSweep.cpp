#include "exchange/FindSweep.h"
#include "exchange/ProbeTiming.h"

#include <algorithm>

namespace {

int Key(const LineSetting &line) { return line.baudIndex * ParityCount + line.parityIndex; }

} // namespace

FindSweep::FindSweep(std::vector<ProbeBlock> plan, bool wholeSweep, int maxTurnaroundMs)
    : plan_(std::move(plan)), wholeSweep_(wholeSweep), maxTurnaroundMs_(maxTurnaroundMs) {
  for (const ProbeBlock &block : plan_)
    total_ += static_cast<int>(block.ids.size());
}

int FindSweep::Reach(const LineSetting &line) const { return ThoroughWaitMs(line, maxTurnaroundMs_); }

bool FindSweep::IsFound(int id, const LineSetting &line) const {
  return std::find(found_.begin(), found_.end(), FoundDevice{id, line.baudIndex, line.parityIndex}) != found_.end();
}

FindStep FindSweep::Probe(int id, bool thorough, bool confirming, long long now) {
  const LineSetting &line = visit_.line;
  visit_.probes.push_back({id, now});
  FindStep step{FindStep::Kind::Probe, line, id, thorough ? Reach(line) : QuickWaitMs(line), confirming,
                std::exchange(newVisit_, false)};
  return current_ = step;
}

FindStep FindSweep::Listen(long long until, long long now) {
  return current_ = FindStep{FindStep::Kind::Listen, visit_.line, 0, static_cast<int>(until - now), false,
                             std::exchange(newVisit_, false)};
}

FindStep FindSweep::Next(long long now) {
  if (Over())
    return current_ = FindStep{};
  if (!started_) {
    if (revisits_.empty() && block_ >= plan_.size())
      return current_ = FindStep{};
    previous_ = visit_;
    inRevisit_ = !revisits_.empty();
    visit_ = Visit{inRevisit_ ? revisits_.front().first : plan_[block_].line, now, {}};
    started_ = newVisit_ = true;
    listenedToEnd_ = false;
    if (inRevisit_) {
      const std::vector<int> ids = revisits_.front().second;
      revisits_.pop_front();
      Recheck(visit_.line, ids); // now the current line: rechecked here
    }
  }
  const LineSetting line = visit_.line;
  if (!recheck_.empty()) {
    // Bytes of the setting before may come until its reach has passed; a
    // recheck's reply must not be confused with them.
    if (now < visit_.since + Reach(line))
      return Listen(visit_.since + Reach(line), now);
    const int id = recheck_.front();
    recheck_.pop_front();
    rechecked_.insert({Key(line), id});
    return Probe(id, true, true, now);
  }
  if (!inRevisit_ && next_ < plan_[block_].ids.size()) {
    ++done_;
    return Probe(plan_[block_].ids[next_++], plan_[block_].thorough, false, now);
  }
  // Before the line changes, every reply to a probe here is given time to come.
  if (!visit_.probes.empty() && now < visit_.probes.back().at + Reach(line)) {
    listenedToEnd_ = true;
    return Listen(visit_.probes.back().at + Reach(line), now);
  }
  if (!inRevisit_) {
    ++block_;
    next_ = 0;
  }
  started_ = false;
  return Next(now);
}

FindSweep::Outcome FindSweep::Reply(int id, long long at) {
  Outcome outcome;
  if (current_.kind == FindStep::Kind::End)
    return outcome;
  const LineSetting line = visit_.line;
  const bool inFlight = current_.kind == FindStep::Kind::Probe && current_.id == id;
  if (IsFound(id, line)) {
    outcome.stepAnswered = inFlight;
    return outcome;
  }
  if (inFlight && at >= visit_.since + Reach(line)) {
    found_.push_back({id, line.baudIndex, line.parityIndex});
    recheck_.erase(std::remove(recheck_.begin(), recheck_.end(), id), recheck_.end());
    outcome.found = found_.back();
    outcome.stepAnswered = true;
  } else {
    Recheck(line, {id});
  }
  return outcome;
}

std::vector<int> FindSweep::Suspects(const Visit &visit, long long at) const {
  std::vector<int> ids;
  for (const Sent &probe : visit.probes) {
    if (probe.at > at || probe.at < at - Reach(visit.line))
      continue;
    if (std::find(ids.begin(), ids.end(), probe.id) == ids.end())
      ids.push_back(probe.id);
  }
  return ids;
}

void FindSweep::Heard(long long at, bool atPrevious) {
  if (current_.kind == FindStep::Kind::End)
    return;
  if (!atPrevious)
    Recheck(visit_.line, Suspects(visit_, at));
  if (atPrevious || at < visit_.since + Reach(previous_.line))
    Recheck(previous_.line, Suspects(previous_, at));
}

void FindSweep::Recheck(const LineSetting &line, const std::vector<int> &ids) {
  const bool here = started_ && line == visit_.line;
  std::vector<int> *later = nullptr;
  for (const int id : ids) {
    if (IsFound(id, line) || rechecked_.count({Key(line), id}))
      continue;
    if (here) {
      if (std::find(recheck_.begin(), recheck_.end(), id) == recheck_.end())
        recheck_.push_back(id);
      continue;
    }
    if (!later) {
      const auto visit = std::find_if(revisits_.begin(), revisits_.end(), [&](const auto &r) { return r.first == line; });
      later = visit != revisits_.end() ? &visit->second : &revisits_.emplace_back(line, std::vector<int>{}).second;
    }
    if (std::find(later->begin(), later->end(), id) == later->end())
      later->push_back(id);
  }
}

long long FindSweep::BlockMs(const ProbeBlock &block, size_t fromId) const {
  const size_t left = block.ids.size() > fromId ? block.ids.size() - fromId : 0;
  const int wait = block.thorough ? Reach(block.line) : QuickWaitMs(block.line);
  return static_cast<long long>(left) * wait + (block.thorough ? 0 : Reach(block.line) - wait);
}

long long FindSweep::MsLeft() const {
  if (Over() || (block_ >= plan_.size() && revisits_.empty()))
    return 0;
  long long ms = static_cast<long long>(recheck_.size()) * Reach(visit_.line);
  for (const auto &revisit : revisits_)
    ms += static_cast<long long>(revisit.second.size() + 1) * Reach(revisit.first);
  size_t from = block_;
  if (started_ && !inRevisit_ && block_ < plan_.size()) {
    const ProbeBlock &block = plan_[block_];
    if (!listenedToEnd_)
      ms += BlockMs(block, next_);
    from = block_ + 1;
  }
  for (size_t b = from; b < plan_.size(); ++b)
    ms += BlockMs(plan_[b], 0);
  return ms;
}
