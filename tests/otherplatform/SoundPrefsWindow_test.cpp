/*
 * Checks the sound preferences window against the MCI settings and a recorded command stream.
 * Opening the window fills the pop-ups from the global settings but builds its status text from
 * what the device answers. A choice in a pop-up changes the globals at once, and the OK button
 * sends them to both devices.
 */
#include "otherplatform/MCIModule.h"
#include "otherplatform/SoundPrefsWindow.h"

#include <gtest/gtest.h>

#include <QMap>
#include <QStringList>

namespace {

using namespace MCIModule;

class SoundPrefsTest : public ::testing::Test {
protected:
    QStringList sent;
    QMap<QString, QString> replies;
    void SetUp() override
    {
        SetSender([this](const QString& c, QString& reply) {
            sent << c;
            // Unlike a sender that succeeds by default, this one fails with 263 for a command that
            // has no reply entry, so a test must list the commands it wants to work.
            if (!replies.contains(c)) return 263;
            reply = replies[c];
            return 0;
        });
    }
    void TearDown() override { SetSender({}); }
    void settings(int bits, int rate, int channels)
    {
        mMCI_USR_BitsPerSample = bits;
        mMCI_USR_SamplesPerSec = rate;
        mMCI_USR_Channels = channels;
    }
};

TEST_F(SoundPrefsTest, ThePopUpsShowTheSettings)
{
    const struct {
        int bits, rate, channels;
        QString size, rateText, chan;
    } cases[] = {
        {16, 22050, 1, "16", "22.050", "Mono"},
        {8, 11025, 2, "8", "11.025", "Stereo"},
        {16, 44100, 2, "16", "44.100", "Stereo"},
        {12, 8000, 3, "", "", ""},
    };
    for (const auto& c : cases) {
        settings(c.bits, c.rate, c.channels);
        SoundPrefsWindow w;
        EXPECT_EQ(w.SizePop.Text(), c.size);
        EXPECT_EQ(w.RatePop.Text(), c.rateText);
        EXPECT_EQ(w.ChanPop.Text(), c.chan);
        // Nothing is changed by opening.
        EXPECT_EQ(mMCI_USR_SamplesPerSec, c.rate);
    }
}

TEST_F(SoundPrefsTest, TheLabelsAndTheDevicesCurrentSettings)
{
    settings(16, 11025, 1);
    // The rate is shown in kHz with two digits before the point and three after: 8000 becomes
    // 08.000. Without replies the queries fail, so size and channels are blank and the rate reads
    // as zero, 00.000.
    const struct {
        QString bits, rate, channels;
        QString expected;
    } cases[] = {
        {"16", "11025", "1", "Sample Size = 16 bit\rSample Rate = 11.025 kHz\rChannels = 1"},
        {"8", "8000", "2", "Sample Size = 8 bit\rSample Rate = 08.000 kHz\rChannels = 2"},
        {"", "", "", "Sample Size =  bit\rSample Rate = 00.000 kHz\rChannels = "},
    };
    for (const auto& c : cases) {
        replies.clear();
        if (!c.bits.isEmpty()) {
            replies["status voice1 bitspersample"] = c.bits;
            replies["status voice1 samplespersec"] = c.rate;
            replies["status voice1 channels"] = c.channels;
        }
        SoundPrefsWindow w;
        EXPECT_EQ(w.st.Text(), c.expected);
        EXPECT_EQ(w.StaticText1.Text(), "Sample Size (bits):\r\rSample Rate (kHz):\r\rChannels:");
    }
}

TEST_F(SoundPrefsTest, AChoiceIsKeptAtOnceAndAppliedAtClose)
{
    settings(16, 11025, 1);
    replies["status voice1 bitspersample"] = "16";
    replies["status voice1 samplespersec"] = "11025";
    replies["status voice1 channels"] = "1";
    const QString voice1 = "set voice1 samplespersec 44100 channels 2 bitspersample 16 alignment 4 bytespersec 176400";
    // An empty reply still counts as an entry and makes the voice1 command succeed. Without it the
    // command would fail and the one for voice2 would not follow.
    replies[voice1] = "";
    auto* w = new SoundPrefsWindow;
    const QString before = w->st.Text();
    // Rows count from 0: row 1 is stereo and row 2 is 44100 Hz. For the size, row 0 is 8 bits and
    // row 1 is 16.
    w->ChanPop.SetListIndex(1);
    w->RatePop.SetListIndex(2);
    EXPECT_EQ(mMCI_USR_Channels, 2);
    EXPECT_EQ(mMCI_USR_SamplesPerSec, 44100);
    w->SizePop.SetListIndex(0);
    EXPECT_EQ(mMCI_USR_BitsPerSample, 8);
    w->SizePop.SetListIndex(1);
    w->SizePop.SetListIndex(-1);   // no row: left alone
    EXPECT_EQ(mMCI_USR_BitsPerSample, 16);
    // The text describes the device, which has not been told of the new choices yet, so it must
    // not change with the pop-ups.
    EXPECT_EQ(w->st.Text(), before);
    sent.clear();
    // Changing the pop-ups sent nothing that is checked here; the list is cleared first so that it
    // holds just what the button causes. The window is still there afterwards and the test deletes
    // it.
    w->OKButton.Push();
    EXPECT_EQ(sent, QStringList({voice1, QString(voice1).replace("voice1", "voice2")}));
    delete w;
}

}  // namespace
