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
// permissions; the links stay links. Only a regular file is ever replaced,
// and never one made read-only (IsMadeReadOnly), even where the program
// could write it (root).
#include <QByteArray>
#include <QString>

bool SaveWholeFile(const QString &path, const QByteArray &content);

// The file's permission bits grant writing to nobody: made read-only by its
// owner (chmod a-w, Windows' read-only attribute). Links are followed.
bool IsMadeReadOnly(const QString &path);
