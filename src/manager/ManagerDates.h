#pragma once
// The dates the manager shows: when a message was recorded (the file's birth time, else the
// stamp in its name) and when a queued reminder is due (seconds since 1 January 1904, local
// wall-clock time), each in the system's short date and time. Given a test of the room, a
// date that does not fit takes a shorter form: the year in two digits, then the time
// without seconds, then the month as a number.

#include "platform/FolderItem.h"

#include <QDateTime>
#include <QString>

#include <functional>

namespace ManagerDates {

using Fits = std::function<bool(const QString&)>;

QString Shown(const QDateTime& when, const Fits& fits = {});
QDateTime Recorded(const platform::FolderItem& file);
QString Due(qint64 seconds1904, const Fits& fits = {});

}  // namespace ManagerDates
