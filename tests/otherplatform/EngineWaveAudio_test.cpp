/*
 * Runs the recording engine on its wave-audio path and checks the text of the MCI commands it
 * sends. The fixture puts a sender in front of the device that stores the commands in `sent`,
 * reports success and fills in a reply when `replies` has one. The back-end flags and recording
 * state are globals of the engine, so they are set before a test and put back after it; the last
 * test, outside the fixture, relies on that.
 */
#include "otherplatform/MCIModule.h"
#include "recording/RecordingModule.h"

#include <gtest/gtest.h>

#include <QMap>
#include <QStringList>

namespace {

namespace R = RecordingModule;

// The engine with the wave-audio back end selected, over a device that notes its commands.
class EngineWaveAudio : public ::testing::Test {
protected:
    QStringList sent;
    QMap<QString, QString> replies;
    void SetUp() override
    {
        MCIModule::SetSender([this](const QString& c, QString& reply) {
            sent << c;
            if (replies.contains(c)) reply = replies[c];
            return 0;
        });
        R::mUseWaveAudio = true;
        R::mUseQuickTime = false;
    }
    void TearDown() override
    {
        R::mUseWaveAudio = false;
        R::RecordingNow = R::PausedNow = R::TimedRecording = false;
        MCIModule::SetSender({});
    }
};

TEST_F(EngineWaveAudio, TheSoundChannelOpensAndClosesBothDevices)
{
    R::InitializeSoundChannels();
    ASSERT_FALSE(sent.isEmpty());
    EXPECT_EQ(sent.first(), "open new type waveaudio alias voice2");
    EXPECT_EQ(sent.last(), "set voice1 time format milliseconds");
    sent.clear();
    R::CloseSoundChannel();
    EXPECT_EQ(sent, QStringList({"close voice1", "close voice2"}));
}

TEST_F(EngineWaveAudio, PauseAndTheTimedEnd)
{
    R::RecordingNow = true;
    R::PauseRecording();
    EXPECT_EQ(sent, QStringList{"pause voice1"});
    EXPECT_TRUE(R::PausedNow);

    // A recording ends on two conditions together: it is timed and the device reports "Stopped".
    // An untimed one goes on even when the device has stopped.
    const struct {
        bool timed;
        QString mode;
        bool goesOn;
    } cases[] = {{true, "Stopped", false}, {true, "recording", true}, {false, "Stopped", true}};
    for (const auto& c : cases) {
        R::TimedRecording = c.timed;
        replies["status voice1 mode"] = c.mode;
        EXPECT_EQ(R::IdleTiming(), c.goesOn) << c.mode.toStdString();
    }
}

TEST(EngineDefault, TheWaveAudioBackEndIsNotSelectedHere)
{
    EXPECT_FALSE(R::mUseWaveAudio);
}

}  // namespace
