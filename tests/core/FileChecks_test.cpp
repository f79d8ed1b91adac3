// The start-up file checks: the pixel font and the recordings folders.

#include "SettingsFixture.h"

#include "recording/RecordingModule.h"

#include <QFileInfo>
#include <QFontDatabase>
#include <QFontMetrics>

#include <csignal>
#include <sys/stat.h>

namespace {

using zbtest::SettingsTest;

// The path follows the environment at every call, so it lies in the data folder of the current
// case and not in one remembered from an earlier case.
QString fontsDir() { return qEnvironmentVariable("XDG_DATA_HOME") + "/fonts"; }
QString shippedFont() { return zbtest::buildDir() + "/share/zembrolt/fonts/04b-08.ttf"; }
// The match is exact and case-sensitive on the family name, which is a different thing from the
// font's file name.
bool hasFamily()
{
    for (const QString& f : QFontDatabase::families())
        if (f == "04b-08") return true;
    return false;
}

struct FolderCase {
    const char* name;
    bool productBefore, recordingsBefore;
    // True when CheckFiles must point RecordingsFolder at the standard folder; false when the
    // value set before the call must survive.
    bool recordingsFolderReplaced;
    // googletest finds this by argument-dependent lookup and prints the case name instead of the
    // raw bytes of the struct.
    friend void PrintTo(const FolderCase& c, std::ostream* os) { *os << c.name; }
};

class RecordingsFolders : public SettingsTest, public ::testing::WithParamInterface<FolderCase> {};

TEST_P(RecordingsFolders, AreCreatedWhenMissing)
{
    const FolderCase& c = GetParam();
    const QString product = qEnvironmentVariable("XDG_DOCUMENTS_DIR") + "/Zembrolt";
    if (c.productBefore) QDir().mkpath(product);
    if (c.recordingsBefore) QDir().mkpath(zbtest::recordingsPath());
    // A path unlike the standard one, so that a kept value and a replaced one cannot be confused
    // below.
    const platform::FolderItem earlier("/somewhere/else");
    RecordingModule::RecordingsFolder = earlier;

    GlobalModule::CheckFiles();

    EXPECT_TRUE(QFileInfo(zbtest::recordingsPath()).isDir());
    // In OnlyTheProductFolder the recordings folder is missing, so the setting moves from
    // /somewhere/else to the standard path. In BothExist nothing has to be made and
    // /somewhere/else stays.
    EXPECT_EQ(RecordingModule::RecordingsFolder.NativePath(),
              c.recordingsFolderReplaced ? zbtest::recordingsPath() : earlier.NativePath());
    EXPECT_TRUE(GlobalModule::UseBuiltinInterface);
    EXPECT_TRUE(alerts.empty());
}

INSTANTIATE_TEST_SUITE_P(FileChecks, RecordingsFolders,
                         ::testing::Values(FolderCase{"NeitherExists", false, false, true},
                                           FolderCase{"OnlyTheProductFolder", true, false, true},
                                           FolderCase{"BothExist", true, true, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SettingsTest, ALinkNamedLikeARecordingsFolderIsTakenAsIt)
{
    const QString product = qEnvironmentVariable("XDG_DOCUMENTS_DIR") + "/Zembrolt";
    QDir().mkpath(product);
    // The target does not exist, so a check that follows the link finds nothing there. The parent
    // folder is made first because creating a link does not create folders.
    ASSERT_TRUE(QFile::link("/nonexistent/target", zbtest::recordingsPath()));
    const platform::FolderItem earlier("/kept");
    RecordingModule::RecordingsFolder = earlier;
    GlobalModule::CheckFiles();
    EXPECT_TRUE(QFileInfo(zbtest::recordingsPath()).isSymLink());
    // Taken as an existing folder, the link leaves the earlier setting alone, just as in the
    // BothExist case.
    EXPECT_EQ(RecordingModule::RecordingsFolder, earlier);
}

TEST_F(SettingsTest, WithoutADocumentsFolderMessage41IsShownAndTheStartGoesOn)
{
    // /dev/null is a device, so no folder can be made beneath it, whatever rights the test runs
    // with.
    qputenv("XDG_DOCUMENTS_DIR", "/dev/null/unusable");
    GlobalModule::CheckFiles();
    ASSERT_EQ(shown(), QStringList{"M41"});
    // The text after the three carriage returns is what GetError gives for a NilObjectException.
    EXPECT_EQ(alerts[0].explanation, "message 41\r\r\rNon-existent Object error");
    // The flag is set although the folder step failed, which shows that the checks ran on after
    // the message.
    EXPECT_TRUE(GlobalModule::UseBuiltinInterface);
}

TEST_F(SettingsTest, ThePixelFontIsCopiedAndUsableAtOnce)
{
    // In a process of its own: the font is registered once per process.
    if (!zbtest::inOwnProcess()) return zbtest::runInOwnProcess();
    ASSERT_TRUE(QFile::exists(shippedFont()));
    // Without this the later hasFamily() would prove nothing, since a font already known to the
    // process would satisfy it too.
    ASSERT_FALSE(hasFamily());
    GlobalModule::CheckFiles();
    EXPECT_EQ(zbtest::readFile(fontsDir() + "/04b-08.ttf"), zbtest::readFile(shippedFont()));
    ASSERT_TRUE(hasFamily());
    // Our own glyphs: capitals five pixels high at six pixels an em, accents above them.
    QFont f("04b-08");
    // A size in pixels keeps the expected heights independent of the screen's resolution.
    f.setPixelSize(6);
    const QFontMetrics m(f);
    EXPECT_EQ(m.boundingRect(QChar('H')).height(), 5);
    EXPECT_EQ(m.boundingRect(QChar(0xC9)).height(), 8);   // É: accent, gap, capital
    for (const QChar ch : QString::fromUtf8("AZaz09~ßàâçéèêëîïôùûüÿÄÖÜ«»")) EXPECT_TRUE(m.inFont(ch)) << int(ch.unicode());
    EXPECT_TRUE(alerts.empty());
}

TEST_F(SettingsTest, AFontAlreadyInTheUserFolderIsActivatedNotCopied)
{
    QDir().mkpath(fontsDir());
    // The capitals matter: on a case-sensitive file system a lookup by the exact lower-case name
    // would miss this file and put a second copy beside it.
    ASSERT_TRUE(QFile::copy(shippedFont(), fontsDir() + "/04B-08.TTF"));
    GlobalModule::CheckFiles();
    EXPECT_EQ(QDir(fontsDir()).entryList(QDir::Files), QStringList{"04B-08.TTF"});
    EXPECT_TRUE(hasFamily());
}

TEST(FileChecksProcess, TheFontIsNotCopiedAgainAtTheNextStart)
{
    QString fonts = fontsDir();
    struct stat first {};
    for (int start = 0; start < 2; ++start) {
        zbtest::Program p;
        p.env().insert("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/zembrolt-test-bus");
        ASSERT_TRUE(p.start());
        ASSERT_TRUE(p.waitFor("startup", "LaunchRecord")) << p.output().toStdString();
        QStringList font;
        for (const auto& l : p.trace())
            if (l.kind == "font") font << l.fields.value(0);
        struct stat now {};
        ASSERT_EQ(::stat(QFile::encodeName(fonts + "/04b-08.ttf").constData(), &now), 0);
        if (start == 0) {
            // The order counts: the file has to be in the user's folder before it is activated
            // from there.
            EXPECT_EQ(font, QStringList({"copied", "activated"}));
            first = now;
        } else {
            EXPECT_EQ(font, QStringList{"installed"});
            // Both values are needed: a copy put in place as a new file would change the inode,
            // and one written over the old file would change the modification time.
            EXPECT_EQ(now.st_ino, first.st_ino);
            EXPECT_EQ(now.st_mtim.tv_nsec, first.st_mtim.tv_nsec);
        }
        // The first program has to be gone before the loop starts the second, and a requested end
        // must count as a normal exit with code 0.
        p.signal(SIGTERM);
        EXPECT_EQ(p.wait(), 0);
    }
}

}  // namespace
