#include "exchange/FindSweep.h"

#include "exchange/ProbeTiming.h"

#include <algorithm>

FindSweep::FindSweep(std::vector<ProbeBlock> plan, bool wholeSweep)
    : plan_(std::move(plan)), wholeSweep_(wholeSweep) {
  for (const ProbeBlock &block : plan_)
    total_ += static_cast<int>(block.ids.size());
}

FindStep FindSweep::Next() {
  if (Over() || block_ >= plan_.size())
    return current_ = FindStep{};
  const bool newBlock = !started_;
  started_ = true;
  const LineSetting line = plan_[block_].line;

  if (!toConfirm_.empty()) {
    const int id = toConfirm_.front();
    toConfirm_.pop_front();
    confirmed_.insert(id);
    return current_ = FindStep{FindStep::Kind::Probe, line, id, ConfirmWaitMs(line), true, newBlock};
  }
  const std::vector<int> &ids = plan_[block_].ids;
  if (next_ < ids.size()) {
    const int id = ids[next_++];
    probed_.insert(id);
    ++done_;
    return current_ = FindStep{FindStep::Kind::Probe, line, id, ProbeWaitMs(line), false, newBlock};
  }
  if (!listened_) {
    listened_ = true;
    return current_ = FindStep{FindStep::Kind::Listen, line, 0, LateReplyWaitMs, false, newBlock};
  }
  ++block_;
  next_ = 0;
  started_ = listened_ = false;
  probed_.clear();
  confirmed_.clear();
  return Next();
}

FindSweep::Outcome FindSweep::Reply(int id) {
  Outcome outcome;
  if (current_.kind == FindStep::Kind::End)
    return outcome;
  const FoundDevice device{id, current_.line.baudIndex, current_.line.parityIndex};
  if (std::find(found_.begin(), found_.end(), device) != found_.end())
    return outcome;
  if (current_.kind == FindStep::Kind::Probe && id == current_.id) {
    found_.push_back(device);
    toConfirm_.erase(std::remove(toConfirm_.begin(), toConfirm_.end(), id), toConfirm_.end());
    outcome.found = device;
    outcome.stepAnswered = true;
  } else if (probed_.count(id) && !confirmed_.count(id) &&
             std::find(toConfirm_.begin(), toConfirm_.end(), id) == toConfirm_.end()) {
    toConfirm_.push_back(id);
    // Listening only waits for late replies; this one is in.
    outcome.stepAnswered = current_.kind == FindStep::Kind::Listen;
  }
  return outcome;
}

long long FindSweep::BlockMs(size_t block, size_t fromId) const {
  const ProbeBlock &b = plan_[block];
  const size_t left = b.ids.size() > fromId ? b.ids.size() - fromId : 0;
  return static_cast<long long>(left) * ProbeWaitMs(b.line) + LateReplyWaitMs;
}

long long FindSweep::MsLeft() const {
  if (Over() || block_ >= plan_.size())
    return 0;
  long long ms = BlockMs(block_, next_) - (listened_ ? LateReplyWaitMs : 0);
  ms += static_cast<long long>(toConfirm_.size()) * ConfirmWaitMs(plan_[block_].line);
  for (size_t b = block_ + 1; b < plan_.size(); ++b)
    ms += BlockMs(b, 0);
  return ms;
}
