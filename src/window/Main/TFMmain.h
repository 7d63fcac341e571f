// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The main window FMmain: its controls under their own names, its
// connection and timers, and every operation of the tool as the design names
// it. The window reads its fields, asks its connection and shows what comes
// back.
#include "protocol/Frames.h"
#include "exchange/LineConnection.h"
#include "exchange/ServiceRecord.h"
#include "exchange/TrafficTap.h"
#include "serial/PortFailure.h"
#include "words/Language.h"
#include "words/Messages.h"
#include <QMainWindow>
#include <QString>
#include <cstdint>
#include <memory>
#include <optional>

class PortCatalog;
class PortSuggestions;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QStatusBar;
class PortConnection;
class QTimer;
class RecordFiles;
class TDsFancyButton;
class WindowWaiting;

class TFMmain : public QMainWindow {
  Q_OBJECT
public:
  // programDir: the folder of the running program; where Polly.ini lives is
  // decided from it here, once.
  explicit TFMmain(const QString &programDir, QWidget *parent = nullptr);
  ~TFMmain() override;

  // --- Controls (the main-window fields) ---
  // The numbers are the form designer's, in the order the controls were
  // made; they mean nothing (docs/glossary.md).
  QFrame *Panel5 = nullptr;  // the upper area: header, connection row, setting frame, commands
  QFrame *Panel1 = nullptr;  // the header, top of Panel5, holding LBTitle
  QFrame *Panel2 = nullptr;  // the lowered frame at the header's left holding Image2
  QFrame *Panel9 = nullptr;  // the setting frame: Label6, Label7 and PNSet
  QFrame *Panel3 = nullptr;  // the log area below Panel5
  QFrame *Panel4 = nullptr;  // the title "Transmit" of Mm_TX, holding LED_TX
  QFrame *Panel6 = nullptr;  // the title "Receive" of Mm_RX, holding LED_RX
  QFrame *PNSet = nullptr;   // the setting group: ED_AddrS, CB_BaudS, CB_ParityS, CBModel
  QLabel *Image2 = nullptr;  // the header picture
  QLabel *LBTitle = nullptr; // "Varnel UART COMM SETTING"
  QLabel *Label35 = nullptr; // "ID" before ED_Addr
  QLabel *Label17 = nullptr; // "BAUD." before CB_Baud
  QLabel *Label18 = nullptr; // "PARITY" before CB_Parity
  QLabel *Label19 = nullptr; // "PORT" before EDPort
  QLabel *Label6 = nullptr;  // "UART", upper of the setting frame's two labels
  QLabel *Label7 = nullptr;  // "SETTING", lower of the two
  QLabel *Label4 = nullptr;  // "ID" before ED_AddrS
  QLabel *Label2 = nullptr;  // "BAUD." before CB_BaudS
  QLabel *Label3 = nullptr;  // "PARITY" before CB_ParityS
  QLabel *Label5 = nullptr;  // "MODEL" before CBModel
  QLineEdit *ED_Addr = nullptr, *EDPort = nullptr, *ED_AddrS = nullptr;
  QComboBox *CB_Baud = nullptr, *CB_Parity = nullptr;
  QComboBox *CB_BaudS = nullptr, *CB_ParityS = nullptr, *CBModel = nullptr;
  TDsFancyButton *BT_Connect = nullptr, *BT_DisConnect = nullptr, *BT_Request = nullptr;
  TDsFancyButton *BT_Set = nullptr, *BT_Close = nullptr, *BT_TXClear = nullptr, *BT_RXClear = nullptr;
  TDsFancyButton *BT_Find = nullptr;
  QPlainTextEdit *Mm_TX = nullptr, *Mm_RX = nullptr;
  QLabel *LED_TX = nullptr, *LED_RX = nullptr;
  QStatusBar *StatusBar1 = nullptr; // the status bar, its one panel StatusPanel0
  QLabel *StatusPanel0 = nullptr; // panel 0 of StatusBar1, spanning its width

  // --- Components ---
  // The ports of this machine, listed first the PORT field's and Polly.ini's;
  // offered below EDPort and in the find dialog.
  PortCatalog *Ports = nullptr;
  PortSuggestions *PortChoice = nullptr;
  // The three timers as the connection control switches them: on from
  // start-up, off at a disconnect, on at a connect. Each runs only while
  // it is on and has work (RestTimers).
  bool TimersEnabled() const { return timersEnabled_; }
  // Runs each timer while it is enabled and has work: Timer10 while a
  // collection is pending, TimerTX and TimerRX while their flash is on.
  void RestTimers();

  // --- On record ---
  // The traffic log (logs/ in RecordsFolder, one file a day; off with
  // [Options] TrafficLog=0) and records.csv beside it.
  RecordFiles *Records = nullptr;
  // Every frame and collection of the connection passes it.
  TrafficTap Traffic;

  // --- State that lives for the whole run, to be read ---
  // RcvText, RcvPending, the countdown, and the echo of the last frame sent.
  const ExchangeSession &Rcv() const { return ComPort1->Session(); }
  // The indicators: armed with on and 2 by each frame sent (TX) and each
  // response handled (RX), flashed by TimerTX and TimerRX.
  bool TxLedOn() const { return txLedOn_; }
  bool RxLedOn() const { return rxLedOn_; }
  uint8_t TxLedCount() const { return txLedCount_; }

  // --- Connection control ---
  // 0: connected look, 1: disconnected look; any other value changes nothing.
  void ButtonEnable(uint8_t buf);

  // --- Messages ---
  void showMessage_x(const QString &sMsgStr);
  void showMessage_x(Message message); // in the language in use
  bool showMessage_Y(const QString &sMsgStr); // no caller: kept because the design names it

  // The text of panel 0 of StatusBar1.
  QString StatusText() const;
  // Where the settings are kept: the settings layer's place for Polly.ini,
  // given the program's folder, as decided when the window was made.
  QString PollyPath() const { return pollyPath_; }

protected:
  bool event(QEvent *e) override;           // first activation runs FormActivate
  void changeEvent(QEvent *e) override;     // a new language: Retranslate
  void closeEvent(QCloseEvent *e) override; // runs FormClose

private:
  // --- Components, reached by tests only through their door ---
  // The window's connection: the serial component and the exchange on it,
  // the window's only one.
  LineConnection *ComPort1 = nullptr;
  // 10 ms on ComPort1's clock: counts a response's collection down and hands
  // it to RCVDataHandle (the window's waiting policy).
  WindowWaiting *Timer10 = nullptr;
  QTimer *TimerTX = nullptr; // 100 ms: flashes LED_TX
  QTimer *TimerRX = nullptr; // 100 ms: flashes LED_RX

  // --- State that lives for the whole run ---
  std::unique_ptr<PortConnection> port_; // ComPort1 and its line and clock
  std::unique_ptr<WindowWaiting> timer10_;
  bool timersEnabled_ = true;
  bool txLedOn_ = false, rxLedOn_ = false;
  uint8_t txLedCount_ = 0, rxLedCount_ = 0;
  // Tests put the window into a state through this one door (tests/window).
  friend struct TFMmainTestAccess;

  // --- Window (start-up, close, clear buttons) ---
  void FormActivate();
  void FormClose(); // raises when the settings cannot be saved
  void BT_CloseClick(QObject *Sender);
  void BT_TXClearClick(QObject *Sender);
  void BT_RXClearClick(QObject *Sender);

  // --- Settings file ---
  void ReadPolly();
  void WritePolly();

  // --- Connection control ---
  // Opens ComPort1 at the connection fields' port and line setting.
  void ComPortSet();
  void BT_ConnectClick(QObject *Sender);
  void ComConnect();
  void ComDisconnect();
  bool CheckConnect() const;

  // --- Commands ---
  void BT_RequestClick(QObject *Sender);
  void BT_SetClick(QObject *Sender);
  // record: the service record's row of the command, written when its
  // exchange ends.
  void TXCommand(const ByteBlock &Buf, std::optional<ServiceRow> record = std::nullopt);

  // --- Search for a device whose settings are unknown ---
  void BT_FindClick(QObject *Sender);

  // --- Responses ---
  void RCVDataHandle();
  // The reply wait after the last frame is over with no reply judged: a
  // setting left undecided is said, and nothing else changes (no field is
  // copied, the port stays open for a test at either setting).
  void ReplyWaitOver(const Verdict &verdict);

  // --- On record ---
  void CreateRecords(const QString &programDir);
  // A row for the command's frame at the connection's port and setting.
  ServiceRow CommandRecord(const QString &event, const ByteBlock &frame) const;
  void CommandEnded(const Verdict &verdict);
  // Says once, beside the window, that rows are missing from now on.
  void ShowRowsMissing(const QString &failure);

  // --- Indicators ---
  void TimerTXTimer();
  void TimerRXTimer();

  // --- Building the window, area by area ---
  void CreateControls();
  void CreateHeader();
  void CreateConnectionRow();
  void CreateSettingFrame();
  void CreateCommandButtons();
  void CreateLogArea();
  void CreateStatusBar();
  void CreateComponents();
  void CreateFindButton();
  void CreatePortChoice();
  // The title panel's context menu: the language, in force at once and
  // kept in Polly.ini's [Options].
  void CreateLanguageMenu();
  void ChooseLanguage(Language language);
  // The title panel's tooltip, which tells of the menu.
  void ShowLanguageTip();
  // The captions and tips that are words, in the language in use.
  void Retranslate();
  // EDPort's tooltip: the whole port name and, after a failed open, why.
  void ShowPortTip();
  void BindEvents();
  void FirstActivation();

  const QString pollyPath_;
  PortFailure portFailure_; // why the last open of EDPort's port failed
  QString adapter_;     // the connected port's adapter, as the port list knows it
  std::optional<ServiceRow> commandRecord_; // the open exchange's row, when it has one
  bool activated_ = false;
};
