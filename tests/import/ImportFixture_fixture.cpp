/*
 * Gives the import tests a clean start and the means to build their input and read their results.
 * Each case begins with an emptied home and reset module globals, then writes a backup through
 * makeBackup, runs InitSync through prepareWith and calls the import itself. What the import did
 * is read back from disk, through the log and the recordings folder, and from the alerts and
 * progress caught in the fixture. The sounds come from ffmpeg and are kept in memory, so the same
 * bytes serve as input and as the expected result.
 */
#include "import/ImportFixture.h"

#include "platform/MessageDialog.h"
#include "platform/SpecialFolder.h"
#include "recording/RecordingModule.h"
#include "support/TestEnv.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QJsonDocument>
#include <QProcess>
#include <QTemporaryDir>

namespace importtest {

// The module's state is global and outlives a case, so it is reset by hand here; a count or folder
// left over would show up in the next case's expectations.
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
    // The presenter captures this fixture and keeps the message alone, so tests compare alerts as
    // plain text. TearDown has to take it away again before the fixture is gone.
    platform::MessageDialog::SetPresenter([this](const platform::AlertSpec& a) { alerts << a.message; });
    // The log is kept only when the product folder exists.
    QDir().mkpath(platform::SpecialFolder::Documents().Child(QStringLiteral("Zembrolt")).NativePath());
    // This only names the folder. InitSync makes it, which lets a test put something else in its
    // place first.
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
    // The description goes in through standard input, and closing the channel tells the script
    // that it is complete.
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
    // Entries are Base64 broken into lines of 192 characters, which is 144 bytes each. A full line
    // means the entry goes on; a shorter one, even an empty one, ends it.
    QFile f(SyncModule::LogFile().NativePath());
    if (!f.open(QIODevice::ReadOnly)) return {};
    QStringList messages;
    QByteArray entry;
    for (const QByteArray& line : f.readAll().split('\n')) {
        entry += line;
        if (line.size() == 192) continue;
        if (!entry.isEmpty()) {
            const QString text = QString::fromUtf8(QByteArray::fromBase64(entry));
            // The time ends at the first double blank. Later double blanks belong to the message
            // and stay in it.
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
    // Hidden files are listed too, so a leftover under a dotted name would not go unnoticed. The
    // sort by code unit puts "01120..." before "011_...".
    QStringList names = QDir(RecordingModule::RecordingsFolder.NativePath()).entryList(QDir::Files | QDir::Hidden);
    std::sort(names.begin(), names.end());
    return names;
}

QByteArray ImportTest::bytesOf(const QString& path)
{
    QFile f(path);
    // A file that cannot be opened gives the same empty bytes as an empty file.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void ImportTest::writeBytes(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

QByteArray sound(const QString& container, int hz, double seconds)
{
    // Made once per process: the home is emptied between cases.
    static QHash<QString, QByteArray> made;
    // Everything that shapes the sound is in the key, for example "caf/440/0.1".
    const QString key = QStringLiteral("%1/%2/%3").arg(container).arg(hz).arg(seconds);
    if (const auto it = made.constFind(key); it != made.cend()) return *it;
    QTemporaryDir dir;
    const QString out = dir.path() + QStringLiteral("/sound.") + container;
    QStringList args{QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-y"), QStringLiteral("-f"),
                     QStringLiteral("lavfi"), QStringLiteral("-i"),
                     QStringLiteral("sine=frequency=%1:sample_rate=8000:duration=%2").arg(hz).arg(seconds),
                     QStringLiteral("-ac"), QStringLiteral("1"), QStringLiteral("-map_metadata"), QStringLiteral("-1"),
                     QStringLiteral("-fflags"), QStringLiteral("+bitexact")};
    if (container == QStringLiteral("m4a")) args << QStringLiteral("-c:a") << QStringLiteral("aac");
    else args << QStringLiteral("-c:a") << QStringLiteral("pcm_s16be");
    args << out;
    QString log;
    EXPECT_EQ(zbtest::run(QStringLiteral("ffmpeg"), args, &log, 60000), 0) << log.toStdString();
    QFile f(out);
    const QByteArray bytes = f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    EXPECT_FALSE(bytes.isEmpty()) << "ffmpeg made no " << container.toStdString();
    made.insert(key, bytes);
    return bytes;
}

QJsonObject newerRecord(const QString& domain, const QString& path, const QString& key, const QString& content)
{
    QJsonObject r{{QStringLiteral("domain"), domain}, {QStringLiteral("path"), path}, {QStringLiteral("key"), key}};
    // A null content leaves the field out altogether, which describes a record whose file is
    // absent; an empty but non-null text is still passed on.
    if (!content.isNull()) r[QStringLiteral("content")] = content;
    return r;
}

QJsonObject olderFile(const QString& kind, const QString& path, const QString& content)
{
    return {{QStringLiteral("kind"), kind}, {QStringLiteral("path"), path}, {QStringLiteral("content"), content}};
}

}  // namespace importtest
