// SPDX-License-Identifier: GPL-3.0-or-later
#include "words/RecordWords.h"
#include <QCoreApplication>
#include <QDir>

namespace {
struct RecordWords {
  Q_DECLARE_TR_FUNCTIONS(RecordWords)
};
} // namespace

// Both paths are filled in by one arg() call, so a "%2" inside the first path is not replaced by
// the second.
QString RecordFileBesideText(const QString &kept, const QString &instead) {
  return RecordWords::tr("기록 파일의 열이 다릅니다 (%1): 그대로 두고 새 파일에 기록합니다 (%2)")
      .arg(QDir::toNativeSeparators(kept), QDir::toNativeSeparators(instead));
}
