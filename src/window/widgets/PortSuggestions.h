#pragma once
// The ports offered as suggestions below a port field: opened with Down or
// Alt+Down in the field, a double-click in it or its context menu; a list
// wider than the field where the names need it; choosing one puts in the
// name the tool opens. The list follows adapters while it is open.
#include <QObject>

class PortCatalog;
class QCompleter;
class QLineEdit;
class QStandardItemModel;

class PortSuggestions : public QObject {
  Q_OBJECT
public:
  PortSuggestions(QLineEdit *field, PortCatalog *ports);

  void Show();
  bool Shown() const;
  QCompleter *Completer() const { return completer_; }
  // The list's name for screen readers, in the language in use.
  void Retranslate();

protected:
  bool eventFilter(QObject *watched, QEvent *event) override;

private:
  void Fill();
  void Place();
  void Hidden();

  QLineEdit *field_;
  PortCatalog *ports_;
  QStandardItemModel *model_;
  QCompleter *completer_;
  bool watching_ = false;
};
