/*
 * Checks the MCI command layer by the text it sends, the alerts it raises and the codes it
 * returns. The fixture installs a sender and an alert presenter that write to lists, and a test
 * steers the outcome by entering a code or reply under the exact command text. Commands with no
 * entry succeed with code 0. The settings and recording state live in globals, so they are set to
 * known values before a test. The last test runs without the fixture and shows what happens when
 * no sender is installed.
 */
#include "otherplatform/MCIModule.h"

#include "platform/MessageDialog.h"
#include "platform/SpecialFolder.h"
#include "recording/RecordingModule.h"

#include <gtest/gtest.h>

#include <QMap>
#include <QStringList>

namespace {

namespace R = RecordingModule;
using namespace MCIModule;

// Records every command and alert, answering with the codes and replies it is given.
class MCIModuleTest : public ::testing::Test {
protected:
    QStringList sent;
    QStringList alerts;
    QMap<QString, int> codes;
    QMap<QString, QString> replies;

    void SetUp() override
    {
        SetSender([this](const QString& c, QString& reply) {
            sent << c;
            if (replies.contains(c)) reply = replies[c];
            // The key is the whole command, so one differing character means the command succeeds
            // and the failure a test planned never happens.
            return codes.value(c, 0);
        });
        platform::MessageDialog::SetPresenter([this](const platform::AlertSpec& s) {
            alerts << (s.message + s.explanation);
        });
        MCI_LoadErrorCodes();
        // Mono, 16 bits and 11025 Hz give an alignment of 2 bytes and 22050 bytes per second, the
        // numbers in the commands expected below.
        mMCI_USR_Channels = 1;
        mMCI_USR_BitsPerSample = 16;
        mMCI_USR_SamplesPerSec = 11025;
        R::RecordingNow = false;
        R::TimedRecording = false;
        R::TimedRecordingDuration = 0;
        R::RecordingFile = {};
    }
    void TearDown() override
    {
        SetSender({});
        platform::MessageDialog::SetPresenter({});
        // The file, the flags and the sender outlive the fixture object; the sender also captures
        // it, so it must be gone before the lists are destroyed.
        R::RecordingFile = {};
        R::RecordingNow = false;
        R::TimedRecording = false;
    }
};

TEST_F(MCIModuleTest, FormatCommandsCorrectTheSettingsAndReachBothDevices)
{
    struct Case {
        int channels, bits, rate;
        QString expected;   // the voice1 command; voice2 gets the same text
        int channelsAfter, bitsAfter, rateAfter;
    };
    // Alignment is channels times bits divided by 8, and bytes per second is alignment times rate.
    // Two channels at 16 bits give 2 * 16 / 8 = 4, and 4 * 44100 = 176400. Bad channels fall back
    // to 1, bad bits to 16 and a zero rate to 11025, while a rate of 8000 is kept although it
    // belongs to an out-of-range row.
    const Case cases[] = {
        {1, 16, 11025, "set voice1 samplespersec 11025 channels 1 bitspersample 16 alignment 2 bytespersec 22050", 1, 16,
         11025},
        {2, 8, 22050, "set voice1 samplespersec 22050 channels 2 bitspersample 8 alignment 2 bytespersec 44100", 2, 8,
         22050},
        {2, 16, 44100, "set voice1 samplespersec 44100 channels 2 bitspersample 16 alignment 4 bytespersec 176400", 2,
         16, 44100},
        // Out of range: a preferences file without the fields, a third channel, 24 bits.
        {0, 0, 0, "set voice1 samplespersec 11025 channels 1 bitspersample 16 alignment 2 bytespersec 22050", 1, 16,
         11025},
        {3, 24, 8000, "set voice1 samplespersec 8000 channels 1 bitspersample 16 alignment 2 bytespersec 16000", 1, 16,
         8000},
    };
    for (const Case& c : cases) {
        sent.clear();
        mMCI_USR_Channels = c.channels;
        mMCI_USR_BitsPerSample = c.bits;
        mMCI_USR_SamplesPerSec = c.rate;
        MCI_SetWAVcharacteristics();
        QString voice2 = c.expected;
        voice2.replace(QStringLiteral("voice1"), QStringLiteral("voice2"));
        EXPECT_EQ(sent, QStringList({c.expected, voice2})) << c.expected.toStdString();
        // The corrected values are written back to the globals, not just used in the command, so
        // later readers see 1 channel where 0 or 3 was stored.
        EXPECT_EQ(mMCI_USR_Channels, c.channelsAfter);
        EXPECT_EQ(mMCI_USR_BitsPerSample, c.bitsAfter);
        EXPECT_EQ(mMCI_USR_SamplesPerSec, c.rateAfter);
    }
}

TEST_F(MCIModuleTest, AFormatFailureIsNamedAndLeavesTheSecondDeviceAlone)
{
    const QString voice1 =
        "set voice1 samplespersec 11025 channels 1 bitspersample 16 alignment 2 bytespersec 22050";
    // The failure is tied to the voice1 command, which goes first; the voice2 command must then
    // not be sent, and the alert carries the name of code 263 before the description of the step.
    codes[voice1] = 263;
    MCI_SetWAVcharacteristics();
    EXPECT_EQ(sent, QStringList{voice1});
    EXPECT_EQ(alerts, QStringList{"MCIERR_INVALID_DEVICE_NAME setting WAV characteristics"});
}

TEST_F(MCIModuleTest, InitializeOpensTheLevelDeviceThenTheRecordingDevice)
{
    MCI_Initialize();
    // Both aliases are open before the format commands, since those address voice1 and voice2 in
    // turn. The time format of voice1 comes last, after its wave format.
    EXPECT_EQ(sent, QStringList({"open new type waveaudio alias voice2", "set voice2 time format milliseconds",
                                 "open new type waveaudio alias voice1",
                                 "set voice1 samplespersec 11025 channels 1 bitspersample 16 alignment 2 bytespersec 22050",
                                 "set voice2 samplespersec 11025 channels 1 bitspersample 16 alignment 2 bytespersec 22050",
                                 "set voice1 time format milliseconds"}));
    EXPECT_TRUE(alerts.isEmpty());
}

TEST_F(MCIModuleTest, AFailedOpenShowsTheCodesNameAndSendsNothingMore)
{
    const struct {
        int code;
        QString alert;
    } cases[] = {
        {263, "MCIERR_INVALID_DEVICE_NAME  Opening the audio input device."},
        {258, "  Opening the audio input device."},   // a code without a name
        {9999, "  Opening the audio input device."},  // outside the table: the look-up never fails
    };
    for (const auto& c : cases) {
        sent.clear();
        alerts.clear();
        // The entry is overwritten on each round, so one command fails with a different code each
        // time. The alert keeps its two spaces even when the name in front of them is empty.
        codes["open new type waveaudio alias voice1"] = c.code;
        MCI_OpenWaveAudio();
        EXPECT_EQ(sent, QStringList{"open new type waveaudio alias voice1"});
        EXPECT_EQ(alerts, QStringList{c.alert});
    }
}

TEST_F(MCIModuleTest, TheNameTableHoldsTheInterfacesConstants)
{
    EXPECT_EQ(ErrorName(0), "NOERROR");
    EXPECT_EQ(ErrorName(263), "MCIERR_INVALID_DEVICE_NAME");
    EXPECT_EQ(ErrorName(512), "MCIERR_CUSTOM_DRIVER_BASE");
    EXPECT_EQ(ErrorName(349), "MCIERR_FILE_WRITE");
    int filled = 0;
    // Counts the codes that have a name. The range begins below zero and includes codes without a
    // name, for which the look-up must return an empty text, so an entry added or lost shows up as
    // a total other than 76.
    for (int code = -5; code < 600; ++code) filled += ErrorName(code).isEmpty() ? 0 : 1;
    EXPECT_EQ(filled, 76);
}

TEST_F(MCIModuleTest, RecordStartsOnAFreshDeviceAndATimedOneEndsAtItsPosition)
{
    for (const bool timed : {false, true}) {
        sent.clear();
        // MCI_Record sets this flag, so it is cleared on each round; otherwise the second round
        // would pass on the value left by the first.
        R::RecordingNow = false;
        R::TimedRecording = timed;
        R::TimedRecordingDuration = 90;
        EXPECT_EQ(MCI_Record(), 0);
        EXPECT_TRUE(R::RecordingNow);
        ASSERT_GE(sent.size(), 4);
        // The old device is stopped and closed before a new one is opened under the same alias.
        // The commands between the open and the final record are left unchecked here.
        EXPECT_EQ(sent.mid(0, 3), QStringList({"stop voice1", "close voice1", "open new type waveaudio alias voice1"}));
        // The duration is in seconds and the device counts in milliseconds, so 90 becomes a target
        // position of 90000. An untimed recording has no "to" part and runs until it is stopped.
        EXPECT_EQ(sent.last(), timed ? "record voice1 to 90000" : "record voice1");
    }
    codes["record voice1"] = 275;
    R::TimedRecording = false;
    EXPECT_EQ(MCI_Record(), 275);
}

TEST_F(MCIModuleTest, StopSavesToTheRecordingFileAndReopensTheDevice)
{
    R::RecordingsFolder = platform::FolderItem("/rec/Channel 1");
    // The expected path has forward slashes in its folder part and a backslash before the file
    // name, because the command joins the two with a backslash.
    R::RecordingFile = platform::FolderItem("/rec/Channel 1/Message 3.wav");
    R::RecordingNow = true;
    EXPECT_EQ(MCI_StopRecording(), 0);
    EXPECT_FALSE(R::RecordingNow);
    ASSERT_GE(sent.size(), 4);
    // The save must come between the stop and the close, since closing the device discards what it
    // holds. The device is then opened again for the next recording.
    EXPECT_EQ(sent.mid(0, 4), QStringList({"stop voice1", "save voice1 /rec/Channel 1\\Message 3.wav", "close voice1",
                                           "open new type waveaudio alias voice1"}));

    // A failed save is returned, and the device is left as the stop left it.
    sent.clear();
    R::RecordingNow = true;
    // With the save failing, no close follows, so the recorded data stays in the device. The
    // recording flag is cleared all the same.
    codes["save voice1 /rec/Channel 1\\Message 3.wav"] = 286;
    EXPECT_EQ(MCI_StopRecording(), 286);
    EXPECT_EQ(sent, QStringList({"stop voice1", "save voice1 /rec/Channel 1\\Message 3.wav"}));
    EXPECT_FALSE(R::RecordingNow);
}

TEST_F(MCIModuleTest, StopWithoutARecordingFileSavesToTheDesktop)
{
    // SetUp left RecordingFile nil, which is what leads to the Desktop. The result is still 0, as
    // the fallback save succeeds; the user learns of it through the single alert.
    R::RecordingNow = true;
    EXPECT_EQ(MCI_StopRecording(), 0);
    ASSERT_EQ(alerts.size(), 1);
    EXPECT_TRUE(alerts[0].startsWith("Error, Could not save recording data to the specified recording file - Nil "
                                     "RecordingFile.  Will attempt to save the recording to the Desktop."));
    ASSERT_GE(sent.size(), 2);
    const QString prefix = "save voice1 " + platform::SpecialFolder::Desktop().NativePath() + "\\Zembrolt Recording_";
    EXPECT_TRUE(sent[1].startsWith(prefix)) << sent[1].toStdString();
    EXPECT_TRUE(sent[1].endsWith(".wav"));
    bool digits = false;
    // Cuts the folder and fixed name from the front and the four characters of ".wav" from the
    // end. What is left must parse as a whole number: "Zembrolt Recording_123.wav" would leave
    // "123".
    sent[1].mid(prefix.size()).chopped(4).toLongLong(&digits);
    EXPECT_TRUE(digits);
}

TEST_F(MCIModuleTest, StatusQueriesGiveTheReplyOnlyOnSuccessAndTheModeAlways)
{
    replies["status voice1 samplespersec"] = "22050";
    replies["status voice1 bitspersample"] = "8";
    replies["status voice1 channels"] = "2";
    replies["status voice1 mode"] = "Paused";
    EXPECT_EQ(MCI_WAV_SamplesPerSec(), "22050");
    EXPECT_EQ(MCI_WAV_BitsPerSample(), "8");
    EXPECT_EQ(MCI_WAV_Channels(), "2");
    // The replies stay in place and just the codes turn to failures. The rate query must then drop
    // its "22050" and answer empty, while the mode query ignores the code and passes "Paused" on.
    codes["status voice1 samplespersec"] = 276;
    codes["status voice1 mode"] = 276;
    EXPECT_EQ(MCI_WAV_SamplesPerSec(), "");
    EXPECT_EQ(MCI_WAV_Mode(), "Paused");
}

// Uses no fixture, so no test sender is in the way. A command then reports success and does not
// touch the caller's reply, which is why "abc" survives and the queries, starting from an empty
// text, return empty.
TEST(MCIModulePlatform, TheSenderReachesNoDeviceAndLeavesTheReply)
{
    QString reply = "abc";
    EXPECT_EQ(MCI_SendCommand("status voice1 channels", reply), 0);
    EXPECT_EQ(reply, "abc");
    EXPECT_EQ(MCI_SendCommand("open new type waveaudio alias voice1"), 0);
    EXPECT_EQ(MCI_WAV_Channels(), "");
    EXPECT_EQ(MCI_WAV_Mode(), "");
}

}  // namespace
