// The PORT field's help in choosing a port: the ports offered below it, and
// a tooltip with the whole name, which the narrow field cannot show, and why
// the last open failed.
#include "window/Main/TFMmain.h"

#include "serial/PortCatalog.h"
#include "settings/Polly.h"
#include "window/widgets/PortSuggestions.h"
#include "words/PortWords.h"

#include <QLineEdit>

void TFMmain::CreatePortChoice() {
  Ports = new PortCatalog(this);
  Ports->setObjectName(QStringLiteral("Ports"));
  Ports->SetFields([this] { return QStringList{EDPort->text(), Polly1.PORT}; });
  PortChoice = new PortSuggestions(EDPort, Ports);
  connect(EDPort, &QLineEdit::textChanged, this, [this] {
    portFailure_ = {};
    ShowPortTip();
  });
}

void TFMmain::ShowPortTip() {
  QString tip = EDPort->text();
  if (portFailure_.fault != PortFault::None)
    tip += QLatin1Char('\n') + tr("연결 실패: ") + FailureReason(portFailure_);
  EDPort->setToolTip(tip);
}
