/*
 * Keeps a port list current while viewers watch. A change in the watched folders, or a device
 * message on Windows, only starts the settle timer; its timeout runs Refresh, which lists the
 * ports, renews the folder watches and emits Changed. Watch counts the viewers, so the first start
 * sets this up and the last stop takes it down.
 */
#include "serial/PortCatalog.h"

#include <QFileInfo>
#include <QFileSystemWatcher>

#ifdef Q_OS_WIN
#include <QAbstractNativeEventFilter>
#include <QCoreApplication>
#include <qt_windows.h>
#include <dbt.h> // after windows.h, whose types it uses

// WM_DEVICECHANGE, which Windows sends to every top-level window when a
// port arrives or goes.
class PortCatalog::DeviceNotice : public QAbstractNativeEventFilter {
public:
  explicit DeviceNotice(QTimer &settle) : settle_(settle) { QCoreApplication::instance()->installNativeEventFilter(this); }
  ~DeviceNotice() override { QCoreApplication::instance()->removeNativeEventFilter(this); }
  bool nativeEventFilter(const QByteArray &type, void *message, qintptr *) override {
    const MSG *msg = static_cast<const MSG *>(message);
    if (type == "windows_generic_MSG" && msg->message == WM_DEVICECHANGE &&
        (msg->wParam == DBT_DEVICEARRIVAL || msg->wParam == DBT_DEVICEREMOVECOMPLETE))
      settle_.start();
    // False lets the message travel on to Qt and its other receivers.
    return false;
  }

private:
  QTimer &settle_;
};
#endif

namespace {
constexpr int SettleMs = 300;
}

PortCatalog::PortCatalog(QObject *parent) : QObject(parent) {
  // Starting a running timer restarts it, so a burst of changes ends in one Refresh, 300 ms after
  // the last.
  settle_.setSingleShot(true);
  settle_.setInterval(SettleMs);
  connect(&settle_, &QTimer::timeout, this, &PortCatalog::Refresh);
}

// Defined here because the unique_ptr members need their complete types to be destroyed.
PortCatalog::~PortCatalog() = default;

void PortCatalog::SetListing(const PortListing &listing) {
  listing_ = listing;
  if (Watching()) {
    // Drops the watches on the old roots; Refresh then builds a new watcher through Follow.
    folders_.reset();
    Refresh();
  }
}

void PortCatalog::SetFields(std::function<QStringList()> fields) { fields_ = std::move(fields); }

void PortCatalog::Watch(bool on) {
  viewers_ = std::max(0, viewers_ + (on ? 1 : -1));
  if (on && viewers_ == 1) {
#ifdef Q_OS_WIN
    notice_ = std::make_unique<DeviceNotice>(settle_);
#endif
    Refresh();
  } else if (!on && viewers_ == 0) {
    // Cancels a refresh still waiting from an earlier change.
    settle_.stop();
    folders_.reset();
#ifdef Q_OS_WIN
    notice_.reset();
#endif
  }
}

void PortCatalog::Refresh() {
  ports_ = ListPorts(fields_ ? fields_() : QStringList(), listing_);
  if (Watching())
    Follow();
  emit Changed();
}

void PortCatalog::Follow() {
#ifndef Q_OS_WIN
  if (!folders_) {
    folders_ = std::make_unique<QFileSystemWatcher>();
    connect(folders_.get(), &QFileSystemWatcher::directoryChanged, &settle_, qOverload<>(&QTimer::start));
  }
  // /dev/serial/by-id comes with the first adapter and goes with the last,
  // so the folders are looked at again after every change.
  const QString byId = listing_.roots.byId;
  // Watching the parent of by-id reveals when by-id appears. A removed folder drops out of
  // directories(), so it is added again once it returns.
  for (const QString &folder : {listing_.roots.dev, QFileInfo(byId).path(), byId})
    if (QFileInfo(folder).isDir() && !folders_->directories().contains(folder))
      folders_->addPath(folder);
#endif
}
