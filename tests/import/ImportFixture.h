#pragma once
// What the import's tests share: a fresh module state, alerts and progress caught, backups
// written by Python's plistlib and struct, and the import log decoded entry by entry.

#include "import/SyncModule.h"

#include <QJsonObject>
#include <QStringList>

#include <gtest/gtest.h>

namespace importtest {

struct RecordingView : SyncModule::ProgressView {
    QStringList statuses;
    int maximum = -1;
    QList<int> values;
    void ShowStatus(const QString& text) override { statuses << text; }
    void SetProgressMaximum(int m) override { maximum = m; }
    void SetProgressValue(int v) override { values << v; }
};

class ImportTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // A backup folder of that name in the backup root, written from the description
    // (see make_backup.py); its path.
    QString makeBackup(const QString& name, QJsonObject spec);
    // InitSync, and the backup of that name chosen as the current backup.
    void prepareWith(const QString& backupName);
    // The messages of the import log's entries, in order, without their times.
    static QStringList logMessages();
    // The recordings folder's files.
    static QStringList recordings();
    static QByteArray bytesOf(const QString& path);
    static void writeBytes(const QString& path, const QByteArray& bytes);

    QStringList alerts;
    RecordingView view;
};

// The bytes of a real recording made by ffmpeg: a tone of hz lasting seconds, in the
// container ("caf", "aiff", "m4a"); as a Latin-1 text for make_backup.py by soundText.
QByteArray sound(const QString& container, int hz = 440, double seconds = 0.1);
inline QString soundText(const QString& container, int hz = 440, double seconds = 0.1)
{
    return QString::fromLatin1(sound(container, hz, seconds));
}

// A record of a newer backup's index, as make_backup.py takes it.
QJsonObject newerRecord(const QString& domain, const QString& path, const QString& key, const QString& content);
// An older backup's file, as make_backup.py takes it.
QJsonObject olderFile(const QString& kind, const QString& path, const QString& content);

}  // namespace importtest
