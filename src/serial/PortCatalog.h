#pragma once
// The port list as something shows it: listed again when adapters come and
// go, followed only while at least one viewer watches (on Linux a watch on
// the device folders, on Windows the system's device-change notice), so an
// idle tool stays at rest.
#include "serial/PortList.h"

#include <QObject>
#include <QTimer>
#include <functional>
#include <memory>

class QFileSystemWatcher;

class PortCatalog : public QObject {
  Q_OBJECT
public:
  explicit PortCatalog(QObject *parent = nullptr);
  ~PortCatalog() override;

  // Where ports are looked for; a stand-in tree in tests.
  void SetListing(const PortListing &listing);
  // The PORT field texts whose ports are listed first, asked at each listing.
  void SetFields(std::function<QStringList()> fields);

  // A viewer starts (true) or stops (false) watching; the first start lists
  // at once, the last stop ends the watch.
  void Watch(bool on);
  bool Watching() const { return viewers_ > 0; }
  // Lists again now and announces it.
  void Refresh();
  const std::vector<PortInfo> &Ports() const { return ports_; }

signals:
  void Changed();

private:
  void Follow(); // the watch covers the folders as they now are

  PortListing listing_;
  std::function<QStringList()> fields_;
  std::vector<PortInfo> ports_;
  int viewers_ = 0;
  QTimer settle_; // a device node and its by-id link come a moment apart
  std::unique_ptr<QFileSystemWatcher> folders_;
#ifdef Q_OS_WIN
  class DeviceNotice;
  std::unique_ptr<DeviceNotice> notice_;
#endif
};
