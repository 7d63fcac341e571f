#pragma once
// Lets other threads wake a serving thread out of poll: they write a byte,
// it polls ReadEnd() and drains.
namespace simdev {

class WakePipe {
public:
  WakePipe(); // throws std::runtime_error without a pipe
  ~WakePipe();
  WakePipe(const WakePipe &) = delete;
  WakePipe &operator=(const WakePipe &) = delete;

  int ReadEnd() const { return fds_[0]; }
  void Wake() const;
  void Drain() const;

private:
  int fds_[2] = {-1, -1};
};

} // namespace simdev
