#include "import/ImportFixture.h"

#include "platform/MessageDialog.h"
#include "platform/SpecialFolder.h"
#include "recording/RecordingModule.h"
#include "support/TestEnv.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QProcess>

namespace importtest {

void ImportTest::SetUp()
{
    using namespace SyncModule;
    // Backups, recordings, the log and the scratch folder all live in the home.
    CloseLog();
    zbtest::clearHome();
    iTunes91 = false;
    zbFileNames.clear();
    ManifestData.clear();
    currentBackupFolder = tmpFolder = importFolder = {};
    Offsets.clear();
    totalRecordingFiles = totalFilesImported = totalFilesSkipped = totalRecordsDamaged = 0;
    CloseLog();
    View = &view;
    platform::MessageDialog::SetPresenter([this](const platform::AlertSpec& a) { alerts << a.message; });
    // The log is kept only when the product folder exists.
    QDir().mkpath(platform::SpecialFolder::Documents().Child(QStringLiteral("Zembrolt")).NativePath());
    RecordingModule::RecordingsFolder = platform::SpecialFolder::Documents()
                                            .Child(QStringLiteral("Zembrolt"))
                                            .Child(QStringLiteral("Zembrolt Recordings"));
}

void ImportTest::TearDown()
{
    SyncModule::View = nullptr;
    SyncModule::CloseLog();
    platform::MessageDialog::SetPresenter({});
}

QString ImportTest::makeBackup(const QString& name, QJsonObject spec)
{
    const QString folder = SyncModule::BackupRoot().Child(name).NativePath();
    spec[QStringLiteral("folder")] = folder;
    QProcess p;
    p.start(QStringLiteral("python3"), {zbtest::sourceDir() + QStringLiteral("/tests/import/make_backup.py")});
    p.write(QJsonDocument(spec).toJson());
    p.closeWriteChannel();
    EXPECT_TRUE(p.waitForFinished(30000));
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    return folder;
}

void ImportTest::prepareWith(const QString& backupName)
{
    ASSERT_TRUE(SyncModule::InitSync());
    SyncModule::currentBackupFolder = SyncModule::BackupRoot().Child(backupName);
}

QStringList ImportTest::logMessages()
{
    QFile f(SyncModule::LogFile().NativePath());
    if (!f.open(QIODevice::ReadOnly)) return {};
    QStringList messages;
    QByteArray entry;
    for (const QByteArray& line : f.readAll().split('\n')) {
        entry += line;
        if (line.size() == 192) continue;
        if (!entry.isEmpty()) {
            const QString text = QString::fromUtf8(QByteArray::fromBase64(entry));
            const qsizetype blanks = text.indexOf(QStringLiteral("  "));
            messages << (blanks < 0 ? text : text.mid(blanks + 2));
        }
        entry.clear();
    }
    return messages;
}

QStringList ImportTest::recordings()
{
    if (RecordingModule::RecordingsFolder.IsNil()) return {};
    QStringList names = QDir(RecordingModule::RecordingsFolder.NativePath()).entryList(QDir::Files | QDir::Hidden);
    std::sort(names.begin(), names.end());
    return names;
}

QByteArray ImportTest::bytesOf(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void ImportTest::writeBytes(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

QJsonObject newerRecord(const QString& domain, const QString& path, const QString& key, const QString& content)
{
    QJsonObject r{{QStringLiteral("domain"), domain}, {QStringLiteral("path"), path}, {QStringLiteral("key"), key}};
    if (!content.isNull()) r[QStringLiteral("content")] = content;
    return r;
}

QJsonObject olderFile(const QString& kind, const QString& path, const QString& content)
{
    return {{QStringLiteral("kind"), kind}, {QStringLiteral("path"), path}, {QStringLiteral("content"), content}};
}

}  // namespace importtest
