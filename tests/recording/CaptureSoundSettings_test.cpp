// The sound-input settings: the plain settings, the saved settings file and the dialog.

#include "core/GlobalModule.h"
#include "platform/CaptureProbe.h"
#include "platform/MessageDialog.h"
#include "platform/Sound.h"
#include "platform/SoundGrabber.h"
#include "platform/SoundInputDialog.h"
#include "recording/RecordingModule.h"
#include "texts/LocalizationModule.h"

#include <gtest/gtest.h>

#include "support/TestEnv.h"

#include <QApplication>
#include <QComboBox>
#include <QSlider>
#include <QTimer>

using namespace captureprobe;
using platform::SoundGrabber;
namespace RM = RecordingModule;

namespace {

// Runs the sound-input preferences on a real grabber, with the message boxes caught instead of
// shown. A case starts from an emptied home and fresh globals, opens the grabber with setUpSound,
// queues the user's answer with answerDialog where a dialog is expected, and then calls
// GetSoundPreferences. It compares three places that have to agree: the plain settings in
// RecordingModule, the grabber's own parameters and the bytes of the settings file.
class SoundSettingsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        zbtest::clearHome();   // nothing of an earlier case stays in the home
        // Text i becomes "T<i>_E<i>", so a caught box names its message: number 209 is "T209_E209"
        // and arrives with the title "T209".
        LocalizationModule::mZB_ERROR.Redim(500);
        for (int i = 0; i < 500; ++i) LocalizationModule::mZB_ERROR[i] = QStringLiteral("T%1_E%1").arg(i);
        platform::MessageDialog::SetPresenter([this](const platform::AlertSpec& s) {
            titles << s.message;
            extras << s.explanation.mid(s.explanation.indexOf(QLatin1String("\r\r\r")) + 3);
        });
        GlobalModule::InitializeGlobalVariables();
    }
    void TearDown() override
    {
        // The channel is closed while the grabber still exists, and only then is the grabber
        // dropped.
        RM::CloseSoundChannel();
        RM::q.reset();
        // The presenter holds a pointer to this fixture, so it has to go before the fixture does.
        platform::MessageDialog::SetPresenter({});
        platform::Sound::Shutdown();
    }
    void setUpSound()
    {
        ZB_REQUIRE(zbtest::needPulseAudio());
        RM::InitializeSoundChannels();
        ASSERT_TRUE(RM::q);
    }
    static QByteArray fileBytes()
    {
        QFile f(GlobalModule::QTPrefsFile.NativePath());
        // The marker tells a file that cannot be opened from one that is there but empty.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<none>");
    }
    static void writeFile(const QByteArray& bytes)
    {
        QFile f(GlobalModule::QTPrefsFile.NativePath());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    // Answers the grabber's dialog: cancel, or choose and confirm.
    static void answerDialog(bool accept, const QString& compression = {}, int gain = 0)
    {
        // The answer has to be queued before GetSoundPreferences(true): that call blocks in the
        // modal dialog, whose event loop then runs this timer. The arguments are captured by copy
        // because this helper has returned by then.
        QTimer::singleShot(0, [=] {
            // Without a modal dialog, or with one of another type, the cast gives null and nothing
            // is answered.
            auto* d = dynamic_cast<platform::SoundInputDialog*>(QApplication::activeModalWidget());
            if (!d) return;
            if (!accept) return d->reject();
            // The compression is looked up by its code in the item data, not by the text the menu
            // shows.
            d->CompressionMenu->setCurrentIndex(d->CompressionMenu->findData(compression));
            d->GainSlider->setValue(gain);
            d->accept();
        });
    }

    // Filled together, one entry for each box, so the same index in both lists belongs to the same
    // box.
    QStringList titles;
    QStringList extras;
};

TEST_F(SoundSettingsTest, ZeroOrEmptyPlainSettingsAreRepairedAndApplied)
{
    setUpSound();
    // Each field is repaired on its own: the second row lacks only the compression, so it gains
    // "ima4" and keeps 8 bits, 2 channels and 22050. The first row lacks everything and ends as
    // "ima4", 16, 1, 44100.
    struct {
        const char* compression;
        int size;
        int channels;
        double rate;
        const char* wantCompression;
        int wantSize, wantChannels;
        double wantRate;
    } cases[] = {
        {"0", 0, 0, 0, "ima4", 16, 1, 44100},
        {"", 8, 2, 22050, "ima4", 8, 2, 22050},
        {"twos", 0, 2, 0, "twos", 16, 2, 44100},
        {"ulaw", 16, 0, 8000, "ulaw", 16, 1, 8000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.compression);
        // The settings are globals that the previous row has changed, so all four are set again
        // before the call.
        RM::QTCompression = QLatin1String(c.compression);
        RM::SampleSize = c.size;
        RM::SoundChannels = c.channels;
        RM::SampleRate = c.rate;
        RM::GetSoundPreferences(false);
        EXPECT_EQ(RM::QTCompression, QLatin1String(c.wantCompression));
        EXPECT_EQ(RM::SampleSize, c.wantSize);
        EXPECT_EQ(RM::SoundChannels, c.wantChannels);
        EXPECT_EQ(RM::SampleRate, c.wantRate);
        int size = 0, channels = 0;
        QString compression;
        // The repaired values must reach the grabber too, not just the plain settings.
        RM::q->GetAudioInputParameters(size, channels, compression);
        EXPECT_EQ(compression, QLatin1String(c.wantCompression));
        EXPECT_EQ(size, c.wantSize);
        EXPECT_EQ(channels, c.wantChannels);
        EXPECT_EQ(RM::q->AudioInputRate(), c.wantRate);
    }
    EXPECT_TRUE(titles.isEmpty());
    EXPECT_FALSE(GlobalModule::QTPrefsFile.Exists()) << "a settings file was made without the dialog";
}

// The saved settings prevail over the plain ones; bytes the grabber rejects give way to them.
TEST_F(SoundSettingsTest, TheSettingsFileIsAppliedAfterThePlainSettings)
{
    setUpSound();
    SoundGrabber::Settings saved;
    saved.Compression = QStringLiteral("alaw");
    saved.Channels = 2;
    saved.Rate = 16000;
    saved.Volume = 55;
    // The foreign bytes begin with a NUL, so their length is given; without it the array would be
    // empty. The last row shows that a single byte too many is enough to have our own settings
    // rejected.
    struct {
        const char* what;
        QByteArray bytes;
        const char* compression;
        double rate;
    } cases[] = {
        {"ours", SoundGrabber::EncodeSettings(saved), "alaw", 16000},
        {"foreign", QByteArray("\x00\x01qtsettings\x00", 14), "twos", 22050},
        {"ours with a line end", SoundGrabber::EncodeSettings(saved) + '\n', "twos", 22050},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        writeFile(c.bytes);
        // These values differ from the saved ones, so the result tells which side won: "alaw" at
        // 16000 is the file, "twos" at 22050 the plain settings.
        RM::QTCompression = QStringLiteral("twos");
        RM::SampleRate = 22050;
        RM::GetSoundPreferences(false);
        int size = 0, channels = 0;
        QString compression;
        RM::q->GetAudioInputParameters(size, channels, compression);
        EXPECT_EQ(compression, QLatin1String(c.compression));
        EXPECT_EQ(RM::q->AudioInputRate(), c.rate);
        // Reading leaves the file as it is, even when its bytes were rejected.
        EXPECT_EQ(fileBytes(), c.bytes) << "the file was rewritten";
    }
    EXPECT_TRUE(titles.isEmpty());
}

TEST_F(SoundSettingsTest, TheDialogRewritesTheFileOnlyWhenConfirmed)
{
    setUpSound();
    RM::GetSoundPreferences(false);
    answerDialog(false);
    RM::GetSoundPreferences(true);
    EXPECT_FALSE(GlobalModule::QTPrefsFile.Exists()) << "cancel wrote the settings";
    EXPECT_EQ(RM::QTCompression, QStringLiteral("ima4"));

    answerDialog(true, QStringLiteral("sowt"), 37);
    RM::GetSoundPreferences(true);
    EXPECT_EQ(RM::QTCompression, QStringLiteral("sowt"));
    EXPECT_EQ(RM::SoundVolume, 37);
    const QByteArray written = fileBytes();
    // The file holds exactly the grabber's bytes. A line end added to them would have them
    // rejected at the next start.
    EXPECT_EQ(written, RM::q->AudioSettings());
    EXPECT_FALSE(written.endsWith('\n'));

    // The next start hands the same bytes back; the gain comes only from the file.
    RM::CloseSoundChannel();
    RM::q.reset();
    RM::QTCompression = QStringLiteral("ima4");
    // A value other than the saved 37, so that the 37 found below can only have come from the
    // file.
    RM::SoundVolume = 90;
    RM::InitializeSoundChannels();
    RM::GetSoundPreferences(false);
    EXPECT_EQ(RM::q->AudioSettings(), written);
    EXPECT_EQ(RM::q->AudioVolume(), 37);
    EXPECT_TRUE(titles.isEmpty());
}

TEST_F(SoundSettingsTest, ASettingsFileThatCannotBeWrittenShowsMessage209)
{
    setUpSound();
    // The folder "missing" does not exist, so the write fails. The path is replaced after SetUp,
    // which fills in the globals.
    GlobalModule::QTPrefsFile = platform::FolderItem(zbtest::home() + QStringLiteral("/missing/QTCon1.zbaf"));
    answerDialog(true, QStringLiteral("ulaw"), 50);
    RM::GetSoundPreferences(true);
    ASSERT_EQ(titles, QStringList{QStringLiteral("T209")});
    // The extra text is the path, a carriage return and the system's reason. The assertion on the
    // titles comes first, so the list is not empty here.
    EXPECT_EQ(extras[0], GlobalModule::QTPrefsFile.NativePath() + QStringLiteral("\rNo such file or directory"));
    EXPECT_EQ(RM::QTCompression, QStringLiteral("ulaw")) << "the settings read back stay";
}

using SoundSettingsVolumes = SoundSettingsTest;

// On a full disk the saved settings stay byte for byte, the message says why, and nothing
// of the new file is left.
TEST_F(SoundSettingsVolumes, AFullDiskKeepsTheSavedSettingsAndSaysSo)
{
    // Outside the mount namespace the test only hands on its own full name to be run there, so the
    // string must be changed whenever the suite or the test is renamed.
    if (!zbtest::inMountChild())
        return zbtest::runInMountNamespace("SoundSettingsVolumes.AFullDiskKeepsTheSavedSettingsAndSaysSo");
    setUpSound();
    const QString disk = zbtest::home() + QStringLiteral("/small");
    ZB_REQUIRE(zbtest::mountSmallDisk(disk));
    GlobalModule::QTPrefsFile = platform::FolderItem(disk + QStringLiteral("/QTCon1.zbaf"));
    // The old settings are written while the disk still has room; it is filled afterwards.
    writeFile("old settings");
    ZB_REQUIRE(zbtest::fillDisk(disk));
    answerDialog(true, QStringLiteral("ulaw"), 50);
    RM::GetSoundPreferences(true);
    ASSERT_EQ(titles, QStringList{QStringLiteral("T209")});
    EXPECT_EQ(extras[0], GlobalModule::QTPrefsFile.NativePath() + QStringLiteral("\rThe disk is full"));
    EXPECT_EQ(fileBytes(), "old settings");
    EXPECT_EQ(zbtest::entriesBesideFiller(disk), QStringList{QStringLiteral("QTCon1.zbaf")});
}

// A link in the settings file's place is replaced by the file; its target is never written.
TEST_F(SoundSettingsTest, ALinkInPlaceOfTheSettingsFileIsReplacedNotWrittenThrough)
{
    setUpSound();
    const QString target = zbtest::home() + QStringLiteral("/somebody else's file");
    {
        // The inner block closes the file, so its text is on the disk before the link is used.
        QFile f(target);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("keep me");
    }
    ASSERT_TRUE(QFile::link(target, GlobalModule::QTPrefsFile.NativePath()));
    answerDialog(true, QStringLiteral("ulaw"), 50);
    RM::GetSoundPreferences(true);
    EXPECT_TRUE(titles.isEmpty());
    // The name itself must now be a regular file; equal bytes alone would also be read through a
    // link.
    EXPECT_TRUE(GlobalModule::QTPrefsFile.IsRegularFile());
    EXPECT_EQ(fileBytes(), RM::q->AudioSettings());
    QFile kept(target);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), "keep me");
}

TEST_F(SoundSettingsTest, NoGrabberShowsMessage210)
{
    // Neither a sound server nor a queued answer is needed, as the call ends at the message and no
    // dialog opens.
    RM::q.reset();
    RM::GetSoundPreferences(true);
    EXPECT_EQ(titles, QStringList{QStringLiteral("T210")});
}

}  // namespace
