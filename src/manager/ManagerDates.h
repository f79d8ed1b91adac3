#pragma once
// The dates the manager shows: when a message was recorded (the file's birth time, else the
// stamp in its name) and when a queued reminder is due (seconds since 1 January 1904, local
// wall-clock time), each in the system's short date and time.

#include "platform/FolderItem.h"

#include <QDateTime>
#include <QString>

namespace ManagerDates {

QString Shown(const QDateTime& when);
QDateTime Recorded(const platform::FolderItem& file);
QString Due(qint64 seconds1904);

}  // namespace ManagerDates
