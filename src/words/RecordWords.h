// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What both programs say about their record files.
#include <QString>

// A record file of other columns (an older version's) was left as it is, and
// its rows go to the file beside it.
QString RecordFileBesideText(const QString &kept, const QString &instead);
