// The import log against the backup's size: newer backups whose app folder holds 100, 1,000
// and 3,000 files that are no recordings beside one recording, each imported through the
// import window. Reports the log's size and its bytes per record; the goal is a log that
// grows in proportion to the records (bytes per record within 10 % of the smallest run's)
// and the recording imported every time. Run by `make bench`.

#include "BenchHome.h"
#include "core/GlobalModule.h"
#include "import/SyncModule.h"
#include "import/SyncWindow.h"
#include "platform/Windows.h"
#include "recording/RecordingModule.h"
#include "texts/LocalizationModule.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPointer>
#include <QProcess>
#include <QTemporaryDir>

#include <cstdio>

namespace {

constexpr double kGrowthTolerance = 0.10;

QByteArray recording(const QString& dir)
{
    const QString out = dir + QStringLiteral("/one.caf");
    QProcess p;
    p.start(QStringLiteral("ffmpeg"), {"-hide_banner", "-loglevel", "error", "-y", "-f", "lavfi", "-i",
                                       "sine=frequency=440:sample_rate=8000:duration=0.2", "-c:a", "pcm_s16be", out});
    if (!p.waitForFinished(30000) || p.exitCode() != 0) return {};
    QFile f(out);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

bool writeBackup(int appFiles, const QByteArray& sound)
{
    const QString domain = QStringLiteral("AppDomain-com.zembrolt.Zembrolt");
    QJsonArray records;
    for (int i = 0; i < appFiles; ++i)
        records.append(QJsonObject{
            {"domain", domain},
            {"path", QStringLiteral("Library/Caches/com.zembrolt.Zembrolt/cache-%1.plist").arg(i)},
            {"key", QStringLiteral("%1").arg(i + 1, 40, 16, QLatin1Char('0'))}});
    records.append(QJsonObject{{"domain", domain},
                               {"path", "Documents/00120260101120000_Note.caf"},
                               {"key", QString(40, QLatin1Char('f'))},
                               {"content", QString::fromLatin1(sound)}});
    const QString folder = SyncModule::BackupRoot().Child(QStringLiteral("dev")).NativePath();
    QDir(folder).removeRecursively();
    QProcess p;
    p.start(QStringLiteral("python3"), {QStringLiteral(ZB_SOURCE_DIR "/tests/import/make_backup.py")});
    p.write(QJsonDocument(QJsonObject{{"folder", folder}, {"newer", records}}).toJson());
    p.closeWriteChannel();
    return p.waitForFinished(120000) && p.exitCode() == 0;
}

// One import through its window; false when it did not reach its summary.
bool importOnce(double& ms)
{
    QElapsedTimer t;
    t.start();
    QPointer<SyncWindow> w = &platform::Implicit<SyncWindow>();
    w->Show();
    while (w && w->CancelButton.Caption() != QStringLiteral("OK")) {
        if (t.elapsed() > 300000) return false;
        QApplication::processEvents(QEventLoop::AllEvents, 50);
    }
    ms = double(t.nsecsElapsed()) / 1e6;
    if (!w) return false;
    w->close();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return true;
}

}  // namespace

int main(int argc, char** argv)
{
    QTemporaryDir home;
    benchhome::Isolate(home);
    QApplication app(argc, argv);

    LocalizationModule::LoadErrorMessages();
    GlobalModule::InitializeGlobalVariables();
    // A run keeps its log only when the product folder is there.
    QDir().mkpath(RecordingModule::RecordingsFolder.NativePath());
    const QByteArray sound = recording(home.path());
    if (sound.isEmpty()) {
        std::fprintf(stderr, "import_log_bench: ffmpeg could not make the recording\n");
        return 1;
    }

    bool ok = true;
    double firstPerRecord = 0;
    for (const int appFiles : {100, 1000, 3000}) {
        QDir(RecordingModule::RecordingsFolder.NativePath()).removeRecursively();
        if (!writeBackup(appFiles, sound)) {
            std::fprintf(stderr, "import_log_bench: the backup could not be written\n");
            return 1;
        }
        double ms = 0;
        const bool finished = importOnce(ms);
        const bool imported = finished && SyncModule::totalFilesImported == 1;
        const int records = appFiles + 1;
        const qint64 bytes = QFileInfo(SyncModule::LogFile().NativePath()).size();
        const double perRecord = double(bytes) / records;
        if (firstPerRecord == 0) firstPerRecord = perRecord;
        const bool proportional = perRecord <= firstPerRecord * (1 + kGrowthTolerance);
        ok = ok && imported && proportional && bytes > 0;
        std::printf("import of %5d records: log %9lld bytes, %6.1f bytes per record, %s, %.0f ms\n", records,
                    static_cast<long long>(bytes), perRecord, imported ? "recording imported" : "recording NOT imported",
                    ms);
    }
    std::printf("goal: bytes per record within %.0f %% of the smallest import's, and the recording imported\n",
                kGrowthTolerance * 100);
    return ok ? 0 : 1;
}
