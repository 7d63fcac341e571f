#pragma once
// The modal dialog "장치 찾기": runs a DeviceFinder over the port of the
// connection fields, or another one chosen from the machine's ports, and
// shows its progress and the devices it finds; the operator stops it, lets it
// go on through the whole sweep, or applies the chosen device and its port
// to the connection fields.
#include "exchange/DeviceFinder.h"
#include "exchange/PortConnection.h"
#include "exchange/TrafficTap.h"

#include <QDialog>
#include <QStringList>
#include <optional>
#include <vector>

class PortCatalog;
class QCheckBox;
class QComboBox;
class QLabel;
class QListWidget;
class QProgressBar;
class QPushButton;
class RecordFiles;

class TFMfind : public QDialog {
  Q_OBJECT
public:
  // The names of the connection lists' items, for showing line settings;
  // the ports to choose from, the PORT field's first; the files that keep
  // the search's traffic and each device listed (none: nothing is kept).
  TFMfind(QWidget *owner, const QStringList &baudNames, const QStringList &parityNames, PortCatalog *ports,
          RecordFiles *records = nullptr);
  ~TFMfind() override; // the search goes before its connection

  // Starts the search at once; false when the port cannot be opened.
  // Choosing the whole sweep after it ended at a find searches again
  // through the whole sweep; a device is listed once.
  bool Start(FindRequest request);
  // The device chosen in the list, when there is one.
  std::optional<FoundDevice> Chosen() const;
  // The port searched, as the PORT field takes it.
  QString Port() const { return request_.portField; }

  QLabel *LBPort = nullptr;
  QComboBox *CBPort = nullptr;
  QLabel *LBTrying = nullptr, *LBLeft = nullptr, *LBState = nullptr, *LBFound = nullptr;
  QProgressBar *PBSweep = nullptr;
  QCheckBox *CKWhole = nullptr;
  QListWidget *LVFound = nullptr;
  QPushButton *BTStop = nullptr, *BTApply = nullptr, *BTClose = nullptr;
  DeviceFinder *Finder = nullptr;

  // Ends the dialog; a search still running stops first.
  void done(int result) override;

protected:
  void showEvent(QShowEvent *event) override;

private:
  void ShowProgress(int done, int total, const FoundDevice &trying, qint64 msLeft);
  void AddFound(const FoundDevice &device, const FindAnswer &answer);
  void ShowEnd(FindEnd how);
  void WholeSweepChosen(bool whole);
  void ListPorts();                       // the chooser as the catalog now has it
  void PortChosen(const QString &field);  // searches there from the start

  QStringList baudNames_, parityNames_;
  FindRequest request_;
  bool endedAtFind_ = false;
  std::vector<FoundDevice> found_;
  PortCatalog *ports_;
  RecordFiles *records_;
  TrafficTap traffic_;
  PortConnection port_; // the search's own connection, on the port searched
  bool watching_ = false;
};
