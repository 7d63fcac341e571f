#include "settings/Polly.h"

#include "protocol/Errors.h"
#include "protocol/IntConvert.h"

#include <QDir>

Polly1Table Polly1;

PollyFields PollyFieldsFrom(const Polly1Table &table) {
  PollyFields fields;
  fields.ID = table.ID;
  try {
    fields.PORT = table.PORT;
    fields.Baud = StrToInt(table.Baudrate);
    fields.Parity = StrToInt(table.Parity);
  } catch (const EConvertError &) {
    fields.PORT.clear();
    fields.Baud = 0;
    fields.Parity = 0;
  }
  return fields;
}

QString RecordsFolder(const QString &programDir) { return QDir(programDir).absolutePath(); }
