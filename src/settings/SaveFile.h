#pragma once
// Replaces a file's whole content so that every failure the program can see
// (a short write, a failed sync, a size limit, a full disk) leaves the old
// content either whole or fully replaced, never cut short.
//
// The new content goes to "<file>.tmp" beside the real file and is renamed
// over it. Where the folder takes no new file but the file exists, the file
// is rewritten in place: never truncated first, cut to the new length only
// once the new bytes are in, and given its old bytes back when anything
// fails. A chain of links is followed to the real file, which keeps its
// permissions; the links stay links. Only a regular file is ever replaced.
#include <QByteArray>
#include <QString>

bool SaveWholeFile(const QString &path, const QByteArray &content);
