// SPDX-License-Identifier: GPL-3.0-or-later
#include "exchange/CsvAppender.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <mutex>
#include <thread>
#include <utility>

#ifndef Q_OS_WIN
#include <cerrno>
#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

// How long a pipe may stay full before its reader counts as gone.
constexpr int PipeWaitMs = 2000;

#ifdef Q_OS_WIN
class AppendFile {
public:
  bool Open(const QString &path, const QByteArray &header, QString *reason) {
    file_.close();
    file_.setFileName(path);
    if (!file_.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Unbuffered)) {
      *reason = file_.errorString();
      return false;
    }
    return file_.size() > 0 || Write(header, reason);
  }
  void Close() { file_.close(); }
  bool Write(const QByteArray &bytes, QString *reason) {
    const qint64 before = file_.size();
    if (file_.write(bytes) == bytes.size()) return true;
    *reason = file_.errorString();
    file_.resize(before); // only the rows of this failed write
    return false;
  }

private:
  QFile file_;
};
#else
QString SystemText(int error) { return QString::fromLocal8Bit(std::strerror(error)); }

class AppendFile {
public:
  ~AppendFile() { Close(); }
  bool Open(const QString &path, const QByteArray &header, QString *reason) {
    Close();
    // Not blocking: a pipe nobody reads fails at once instead of holding
    // the thread for ever.
    fd_ = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NONBLOCK, 0644);
    if (fd_ < 0) {
      *reason = SystemText(errno);
      return false;
    }
    struct stat info{};
    regular_ = ::fstat(fd_, &info) == 0 && S_ISREG(info.st_mode);
    return (regular_ && info.st_size > 0) || Write(header, reason);
  }
  // All of bytes, or none of them where the file allows it: the rows of a
  // failed write are taken off again, so every row before stays whole.
  bool Write(const QByteArray &bytes, QString *reason) {
    const off_t before = regular_ ? ::lseek(fd_, 0, SEEK_END) : 0;
    qsizetype done = 0;
    while (done < bytes.size()) {
      const ssize_t n = ::write(fd_, bytes.constData() + done, static_cast<size_t>(bytes.size() - done));
      if (n > 0) {
        done += n;
        continue;
      }
      const int error = n == 0 ? ENOSPC : errno;
      if (error == EINTR) continue;
      if (error == EAGAIN) {
        pollfd ready{fd_, POLLOUT, 0};
        if (::poll(&ready, 1, PipeWaitMs) > 0) continue;
      }
      *reason = SystemText(error);
      TakeBack(before, done);
      return false;
    }
    return true;
  }

  void Close() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
  }

private:
  void TakeBack(off_t before, qsizetype written) {
    struct stat info{};
    // Only when nothing else was appended meanwhile.
    if (regular_ && written > 0 && ::fstat(fd_, &info) == 0 && info.st_size == before + written)
      [[maybe_unused]] const int cut = ::ftruncate(fd_, before);
  }
  int fd_ = -1;
  bool regular_ = false;
};
#endif

// Files beside a file of another header are tried up to this number.
constexpr int MostBeside = 999;

// The n-th file beside path: its name with "-n" before the extension.
QString BesidePath(const QString &path, int n) {
  const QFileInfo info(path);
  const QString suffix = info.suffix().isEmpty() ? QString() : QLatin1Char('.') + info.suffix();
  return info.dir().filePath(info.completeBaseName() + QLatin1Char('-') + QString::number(n) + suffix);
}

// A file whose rows may follow: no regular file (none yet, a pipe, a
// device), an empty one, one that cannot be read (it is tried as ever), or
// one that begins with the header.
bool TakesHeader(const QString &path, const QByteArray &header) {
  const QFileInfo info(path);
  if (!info.isFile() || info.size() == 0) return true;
  QFile file(path);
  return !file.open(QIODevice::ReadOnly) || file.read(header.size()) == header;
}

// The file the rows meant for path go to; empty when every name is taken.
QString FileFor(const QString &path, const QByteArray &header) {
  if (TakesHeader(path, header)) return path;
  for (int n = 2; n <= MostBeside; ++n)
    if (const QString beside = BesidePath(path, n); TakesHeader(beside, header)) return beside;
  return {};
}

} // namespace

struct CsvAppender::State {
  std::mutex mutex;
  std::condition_variable changed;
  std::deque<std::pair<QString, QByteArray>> rows;
  qsizetype waitingBytes = 0;
  bool writing = false; // someone holds rows taken from the queue, and the file
  bool stop = false;
  bool failed = false;
  QString failure;
  CsvAppender *owner = nullptr; // none once the appender is gone
  QByteArray header;
  AppendFile file; // used only by whoever is writing
  QString openPath; // the path the rows name; the file open may be one beside it
  std::vector<std::pair<QString, QString>> beside; // kept, instead

  // Under the lock: drops every row from now on and tells the owner once.
  void Fail(const QString &path, const QString &reason) {
    if (failed) return;
    failed = true;
    failure = path + QStringLiteral(": ") + reason;
    rows.clear();
    waitingBytes = 0;
    if (owner) emit owner->RowsMissing(path, reason);
  }

  // Without the lock, while writing: kept is left for another header.
  void Kept(std::unique_lock<std::mutex> &lock, const QString &kept, const QString &instead) {
    lock.lock();
    const bool told = std::any_of(beside.begin(), beside.end(), [&](const auto &pair) { return pair.first == kept; });
    if (!told) {
      beside.emplace_back(kept, instead);
      if (owner) emit owner->StartedBeside(kept, instead);
    }
    lock.unlock();
  }

  // Under the lock, with rows waiting and nobody writing: writes them with
  // the lock released.
  void WriteWaiting(std::unique_lock<std::mutex> &lock) {
    std::deque<std::pair<QString, QByteArray>> taken;
    taken.swap(rows);
    waitingBytes = 0;
    writing = true;
    lock.unlock();

    QString reason, failedPath;
    while (!taken.empty() && failedPath.isEmpty()) {
      // The rows for one file go in one write.
      const QString path = taken.front().first;
      QByteArray bytes;
      while (!taken.empty() && taken.front().first == path) {
        bytes += taken.front().second;
        taken.pop_front();
      }
      if (path != openPath) {
        openPath.clear();
        if (!QDir().mkpath(QFileInfo(path).absolutePath())) {
          reason = QStringLiteral("cannot make the folder");
        } else if (const QString used = FileFor(path, header); used.isEmpty()) {
          reason = QStringLiteral("another header, and no free name beside it");
        } else {
          if (used != path) Kept(lock, path, used);
          if (file.Open(used, header, &reason)) openPath = path;
        }
      }
      if (openPath.isEmpty() || !file.Write(bytes, &reason)) failedPath = path;
    }

    lock.lock();
    if (!failedPath.isEmpty()) Fail(failedPath, reason);
    writing = false;
    changed.notify_all();
  }
};

CsvAppender::CsvAppender(QByteArray header, QObject *parent) : QObject(parent), state_(std::make_shared<State>()) {
  state_->owner = this;
  state_->header = std::move(header);
  std::thread(Work, state_).detach();
}

CsvAppender::~CsvAppender() {
  Flush(2000);
  const std::lock_guard<std::mutex> lock(state_->mutex);
  state_->owner = nullptr;
  state_->stop = true;
  // The thread ends on its own; a write that hangs keeps its file.
  if (!state_->writing) state_->file.Close();
  state_->changed.notify_all();
}

void CsvAppender::Append(const QString &path, QByteArray line) {
  const std::lock_guard<std::mutex> lock(state_->mutex);
  if (state_->failed) return;
  state_->waitingBytes += line.size();
  if (state_->waitingBytes > MaxWaitingBytes) {
    state_->Fail(path, QStringLiteral("rows are not being written"));
    return;
  }
  state_->rows.emplace_back(path, std::move(line));
  state_->changed.notify_all();
}

bool CsvAppender::Flush(int timeoutMs, bool here) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  std::unique_lock<std::mutex> lock(state_->mutex);
  if (here && state_->changed.wait_until(lock, deadline, [this] { return !state_->writing; }) &&
      !state_->rows.empty())
    state_->WriteWaiting(lock);
  return state_->changed.wait_until(lock, deadline, [this] { return state_->rows.empty() && !state_->writing; });
}

bool CsvAppender::Failed() const {
  const std::lock_guard<std::mutex> lock(state_->mutex);
  return state_->failed;
}

QString CsvAppender::Failure() const {
  const std::lock_guard<std::mutex> lock(state_->mutex);
  return state_->failure;
}

std::vector<std::pair<QString, QString>> CsvAppender::Beside() const {
  const std::lock_guard<std::mutex> lock(state_->mutex);
  return state_->beside;
}

void CsvAppender::Work(const std::shared_ptr<State> &state) {
  std::unique_lock<std::mutex> lock(state->mutex);
  for (;;) {
    state->changed.wait(lock, [&] { return (!state->rows.empty() && !state->writing) || state->stop; });
    if (state->rows.empty() || state->writing) return;
    state->WriteWaiting(lock);
  }
}
