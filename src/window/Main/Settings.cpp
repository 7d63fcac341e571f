// SPDX-License-Identifier: GPL-3.0-or-later
// The settings file: the window's fields loaded from and saved to Polly.ini.
#include "settings/Polly.h"
#include "window/Main/TFMmain.h"

#include <QComboBox>
#include <QLineEdit>

namespace {

// An index outside the list leaves it with no selection.
void SetListIndex(QComboBox *list, int index) {
  list->setCurrentIndex(index >= 0 && index < list->count() ? index : -1);
}

} // namespace

void TFMmain::ReadPolly() {
  Polly1 = ReadPollyCom(PollyPath());
  const PollyFields fields = PollyFieldsFrom(Polly1);
  ED_Addr->setText(fields.ID);
  ED_AddrS->setText(fields.ID);
  EDPort->setText(fields.PORT);
  SetListIndex(CB_Baud, fields.Baud);
  SetListIndex(CB_Parity, fields.Parity);
  SetListIndex(CB_BaudS, fields.Baud);
  SetListIndex(CB_ParityS, fields.Parity);
}

void TFMmain::WritePolly() {
  WritePollyCom(PollyPath(), {ED_Addr->text(), EDPort->text(), CB_Baud->currentIndex(), CB_Parity->currentIndex()});
}
