#pragma once
// Reading the update file and comparing versions: text only, no window (fuzz targets and
// tests drive these directly).

#include <QString>

namespace UpdateReply {

QString startTag(const QString& name);
QString endTag(const QString& name);
// The text between the first opening marker of that name and the next closing marker
// after it; empty when either is missing.
QString returnValue(const QString& content, const QString& name);
// Whether `offered` is a newer version than `local`: field by field (split at "."), each
// by its leading number and then the rest as text; a missing field counts as 0 and a
// leading blank is ignored. An empty offer is never newer.
bool IsNewer(const QString& local, const QString& offered);
// -1, 0 or 1, as `a` is older than, equal to or newer than `b`.
int CompareVersions(const QString& a, const QString& b);

}  // namespace UpdateReply
