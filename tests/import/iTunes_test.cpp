// The iTunes hand-off of Core Audio recordings: the AIFF copy, the opener seen through a
// stand-in xdg-open first on PATH, the short-name rename and the failure log line.

#include "import/ImportFixture.h"

#include "core/GlobalModule.h"
#include "platform/RuntimeException.h"
#include "recording/RecordingModule.h"
#include "support/Opener.h"
#include "support/TestEnv.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace SyncModule;
using importtest::ImportTest;

namespace {

using zbtest::Opener;

// Shared base for the hand-off tests: recordings are made in mDir, while the copies land in the
// separate export folder. GoogleTest builds a fresh fixture object for each test, so each one
// starts with an empty mDir, which is deleted with the object.
class iTunesHandOff : public ImportTest {
protected:
    // A recording made by ffmpeg: 0.4 s of tone at 44100 Hz stereo, in the given format.
    QString recording(const QString& name, const QString& format)
    {
        const QString path = mDir.filePath(name);
        // The container comes from the explicit format argument, not from the file name, so a name
        // ending in .caf can hold AIFF data. The -y flag lets a second call with the same name
        // overwrite the first file. EXPECT is used because ASSERT cannot appear in a function that
        // returns a value.
        EXPECT_EQ(zbtest::run(QStringLiteral("ffmpeg"),
                              {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-y"), QStringLiteral("-f"),
                               QStringLiteral("lavfi"), QStringLiteral("-i"), QStringLiteral("sine=f=440:d=0.4"),
                               QStringLiteral("-ac"), QStringLiteral("2"), QStringLiteral("-ar"), QStringLiteral("44100"),
                               QStringLiteral("-f"), format, path}),
                  0);
        return path;
    }
    static QString probe(const QString& path)
    {
        QString out;
        // The exit status is not checked: a failed probe shows up as a string that does not match.
        // With nk=1 only the values are printed, one section per line, and simplified() joins the
        // lines with a space, giving for example "stream|pcm_s16be|22050|1 format|aiff".
        zbtest::run(QStringLiteral("ffprobe"),
                    {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-show_entries"),
                     QStringLiteral("stream=codec_name,sample_rate,channels:format=format_name"), QStringLiteral("-of"),
                     QStringLiteral("compact=nk=1"), path},
                    &out);
        return out.simplified();
    }
    // Only builds the path; whether the copy exists is for the caller to check.
    QString exported(const QString& name) const { return iTunesExportFolder().Child(name).NativePath(); }
    QTemporaryDir mDir;
};

TEST_F(iTunesHandOff, ACafRecordingBecomesA16Bit22kMonoAiffCopyHandedToTheOpener)
{
    Opener opener(true);
    // Both rounds use the same file name, so the second one feeds AIFF data under a .caf name and
    // also has an earlier copy to replace.
    for (const QString& format : {QStringLiteral("caf"), QStringLiteral("aiff")}) {
        SCOPED_TRACE(format.toStdString());
        // Without this the second round's wait would end at once on the first round's alert.
        alerts.clear();
        const QString path = recording(QStringLiteral("Call.CAF.caf"), format);
        SendToiTunes_CAF(platform::FolderItem(path));
        const QString copy = exported(QStringLiteral("Call.aif.aif"));
        // Checked with no wait, so the copy has to be complete when the hand-off returns. The
        // alert comes later, which is why qWaitFor runs the event loop for it.
        ASSERT_TRUE(QFile::exists(copy));
        EXPECT_EQ(probe(copy), QStringLiteral("stream|pcm_s16be|22050|1 format|aiff"));
        EXPECT_TRUE(QTest::qWaitFor([&] { return !alerts.isEmpty(); }, 5000)) << "once the copy was opened";
        EXPECT_EQ(alerts, QStringList{QStringLiteral("Call.aif.aif exported to iTunes.")});
    }
    EXPECT_EQ(opener.opened(2), (QStringList{exported(QStringLiteral("Call.aif.aif")), exported(QStringLiteral("Call.aif.aif"))}));
    EXPECT_EQ(QDir(iTunesExportFolder().NativePath()).entryList(QDir::Files), QStringList{QStringLiteral("Call.aif.aif")})
        << "a second hand-off replaces the copy";
}

// No opener, or one that has nothing to open the copy with or fails: the copy is written,
// nothing says it was exported, and the failure is told with its reason.
class iTunesOpenerFails : public iTunesHandOff, public ::testing::WithParamInterface<int> {};

TEST_P(iTunesOpenerFails, TheCopyIsWrittenAndTheFailureShows)
{
    const QString path = recording(QStringLiteral("Quiet.caf"), QStringLiteral("caf"));
    const int status = GetParam();
    // A parameter of -1 passes false, for no opener at all; 3 and 4 pass true together with that
    // status.
    Opener opener(status >= 0, status);
    SendToiTunes_CAF(platform::FolderItem(path));
    EXPECT_TRUE(QFile::exists(exported(QStringLiteral("Quiet.aif"))));
    if (status >= 0) {
        EXPECT_EQ(opener.opened(1), QStringList{exported(QStringLiteral("Quiet.aif"))});
    }
    EXPECT_TRUE(QTest::qWaitFor([&] { return !alerts.isEmpty(); }, 5000)) << "once the opener ended";
    // Keeps the event loop running a little longer, so that a second, late alert would be caught
    // by the size check below.
    QTest::qWait(500);
    ASSERT_EQ(alerts.size(), 1) << alerts.join(QLatin1Char('|')).toStdString();
    // Only the start is compared, since the reason that follows may differ from case to case.
    EXPECT_TRUE(alerts[0].startsWith(QStringLiteral("Error: Quiet.aif could not be opened in iTunes. "))) << alerts[0].toStdString();
    EXPECT_FALSE(alerts[0].contains(QStringLiteral("exported to iTunes"))) << alerts[0].toStdString();
}

// Test names may hold only letters, digits and underscores, so -1 becomes "None" instead of a name
// with a minus sign; 3 becomes "Status3".
INSTANTIATE_TEST_SUITE_P(Openers, iTunesOpenerFails, ::testing::Values(-1, 3, 4),
                         [](const auto& i) { return i.param < 0 ? std::string("None") : "Status" + std::to_string(i.param); });

TEST_F(iTunesHandOff, AnInvalidRecordingIsReportedByName)
{
    Opener opener(true);
    const QString path = mDir.filePath(QStringLiteral("Broken.caf"));
    writeBytes(path, "not a recording at all");
    SendToiTunes_CAF(platform::FolderItem(path));
    EXPECT_EQ(alerts, QStringList{QStringLiteral("Error:  The recording file Broken.caf is not valid.")});
    EXPECT_FALSE(QFile::exists(exported(QStringLiteral("Broken.aif"))));
    // The alerts were not cleared, so a count still at 1 means the empty item added none.
    SendToiTunes_CAF(platform::FolderItem());
    EXPECT_EQ(alerts.size(), 1) << "no file, no message";
}

TEST_F(iTunesHandOff, AFailureInsideWritesItsStepToTheOpenImportLog)
{
    ASSERT_TRUE(InitSync());
    // A missing object raised inside the hand-off: logged with its kind, never thrown on.
    const QString path = recording(QStringLiteral("Log.caf"), QStringLiteral("caf"));
    RecordingModule::iTunes = {};
    RegisterHandOffs();
    // The hooks are static and outlive this test, so the registered one is kept and put back after
    // the call.
    const auto saved = RecordingModule::iTunes.SendCaf;
    RecordingModule::iTunes.SendCaf = [](const platform::FolderItem&) { throw platform::NilObjectException(); };
    RecordingModule::ActiveRecordingFile = platform::FolderItem(path);
    RecordingModule::SendToiTunes();
    RecordingModule::iTunes.SendCaf = saved;
    EXPECT_EQ(logMessages(), QStringList{QStringLiteral("An Missing Object error occurred exporting to iTunes in SendToiTunes method")});
}

TEST_F(iTunesHandOff, ALongCopyCutToItsShortNameGetsItsWholeName)
{
    Opener opener(true);
    const QString longName = QStringLiteral("A rather long message title here.caf");
    const QString target = iTunesCopyName(longName);
    // Guards the checks below: the name has 36 characters, and with 31 or fewer left(31) would
    // equal the target, so the same file would have to both exist and be absent.
    ASSERT_GT(target.size(), 31);
    const QString path = recording(longName, QStringLiteral("caf"));
    SendToiTunes_CAF(platform::FolderItem(path));
    EXPECT_TRUE(QFile::exists(exported(target)));
    EXPECT_FALSE(QFile::exists(exported(target.left(31))));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !alerts.isEmpty(); }, 5000)) << "the opener's answer stays in this case";
    EXPECT_EQ(alerts, QStringList{target + QStringLiteral(" exported to iTunes.")});
}

TEST(iTunesNames, CopyNamesAndErrorKinds)
{
    // The extension is matched in any case, and "x.caf.caf" shows that every occurrence is
    // replaced, not just the last; other extensions stay as they are.
    EXPECT_EQ(iTunesCopyName(QStringLiteral("011 a.CaF")), QStringLiteral("011 a.aif"));
    EXPECT_EQ(iTunesCopyName(QStringLiteral("x.caf.caf")), QStringLiteral("x.aif.aif"));
    EXPECT_EQ(iTunesCopyName(QStringLiteral("x.mov")), QStringLiteral("x.mov"));
    EXPECT_EQ(iTunesPath(), QString());
    struct Row {
        // An exception_ptr lets one table hold unrelated exception types without losing the
        // concrete type of each.
        std::exception_ptr error;
        QString kind;
    };
    const Row rows[] = {
        {std::make_exception_ptr(platform::NilObjectException()), QStringLiteral("Missing Object")},
        {std::make_exception_ptr(platform::OutOfBoundsException()), QStringLiteral("OutOfBoundsException")},
        {std::make_exception_ptr(platform::ScriptAlreadyRunningException()), QStringLiteral("ScriptAlreadyRunningException")},
        {std::make_exception_ptr(platform::ScriptException()), QStringLiteral("ScriptException")},
        {std::make_exception_ptr(platform::EndException()), QStringLiteral("EndException")},
        {std::make_exception_ptr(platform::XMLException(QStringLiteral("item"), 12)), QStringLiteral("XmlException at line 12 node item")},
        {std::make_exception_ptr(platform::IOException()), QString()},
        {std::make_exception_ptr(std::runtime_error("x")), QString()},
    };
    for (const Row& r : rows) {
        try {
            std::rethrow_exception(r.error);
        } catch (const std::exception& e) {
            // Catching by reference keeps the thrown type visible to typeOfException; a catch by
            // value would slice it to std::exception. Types without a kind of their own, such as
            // IOException and runtime_error, must give an empty string.
            EXPECT_EQ(typeOfException(e), r.kind);
        }
    }
}

}  // namespace
