// Stepping through the messages and channels of a real store, idle and while playing.

#include "MessagesFixture.h"

#include "platform/Canvas.h"
#include "platform/Keyboard.h"
#include "support/TestEnv.h"

#include <QTest>

using namespace recorderfix;
namespace rm = RecordingModule;

namespace {

// A canvas whose press runs a step, so that the step sees a real (contextual) click.
class Clicker : public platform::Canvas {
public:
    using platform::Canvas::Canvas;
    std::function<void()> Step;
    // The step runs inside the press handler, while the right button's press is still being
    // delivered; called after the click it would no longer count as contextual.
    bool Event_MouseDown(int, int) override
    {
        Step();
        return true;
    }
};

// The order matters: the test takes everything from ChannelUp on as a channel step.
enum class Op { Forward, Rewind, ChannelUp, ChannelDown, DownArrow };
enum class Via { Plain, Control, Contextual };

// One row of the table: the start, the step and where it must land. A number of 0 means no current
// message, and an empty wantSound means that no sound may play.
struct StepCase {
    const char* name;
    Op op;
    Via via;
    int messages;       // in channel 1 (channel 2 holds two, channel 11 one)
    int channel, number;
    bool keepPlaying;
    int wantChannel, wantNumber;
    const char* wantSound;
};
void PrintTo(const StepCase& c, std::ostream* os) { *os << c.name; }


class Stepping : public Messages, public ::testing::WithParamInterface<StepCase> {};

TEST_P(Stepping, LandsWhereTheTableSays)
{
    const StepCase& c = GetParam();
    // Channel 1 varies, while channels 2 and 11 are filled the same way in each case. Channel 3
    // stays empty as a target for the step up from 2.
    for (int i = 0; i < c.messages; ++i) add(1);
    add(2);
    add(2);
    add(11);
    // Number 0 has no message to load, so only the globals below describe that start.
    if (c.number > 0) makeCurrent(c.channel, c.number);
    GlobalModule::Channel = c.channel;
    rm::RecordingNumber = c.number;
    GlobalModule::KeepPlaying = c.keepPlaying;
    // Shown on purpose, so that the check for a hidden slider further down proves that the step
    // hid it.
    w().SlideArea.show();

    ZBWindow& win = w();
    // Kept in a lambda because the contextual cases must run it from within the canvas's press
    // handler.
    const auto run = [&] {
        switch (c.op) {
        case Op::Forward: win.ForwardMessage(); break;
        case Op::Rewind: win.RewindMessage(); break;
        case Op::ChannelUp: win.channelIncrement(); break;
        case Op::ChannelDown: win.channelDecrement(); break;
        case Op::DownArrow:
            // The flag turns channelIncrement into a step down. It is cleared at once, since it is
            // global and would reverse later steps.
            GlobalModule::DownArrow = true;
            win.channelIncrement();
            GlobalModule::DownArrow = false;
            break;
        }
    };
    if (c.via == Via::Contextual) {
        // A child of the window, but it lives on the stack and is destroyed at the end of this
        // block, before its parent.
        Clicker clicker(&win);
        clicker.Step = run;
        QTest::mouseClick(&clicker, Qt::RightButton);
    } else {
        if (c.via == Via::Control)
            platform::Keyboard::OverrideHeldModifiers([] { return Qt::KeyboardModifiers(Qt::ControlModifier); });
        run();
    }
    // Reached in each case: the override is global, and a held Control would change the steps of
    // later tests.
    platform::Keyboard::OverrideHeldModifiers([] { return Qt::KeyboardModifiers(); });
    // Stops what a continuous-play case may have started, before the state is compared.
    win.ZBQTPlayer.Stop();
    GlobalModule::KeepPlaying = false;

    EXPECT_EQ(GlobalModule::Channel, c.wantChannel);
    EXPECT_EQ(rm::RecordingNumber, c.wantNumber);
    // Messages count from 1 and the list from 0, so message 3 is value(2). value() gives an empty
    // string for a missing entry instead of failing.
    const QString want = c.wantNumber > 0 ? store(c.wantChannel).value(c.wantNumber - 1) : QString();
    // Landing in an empty channel must also unload the previous channel's message from the player.
    if (c.op >= Op::ChannelUp && c.wantNumber == 0) {
        EXPECT_EQ(currentFile(), QString());
        EXPECT_EQ(playerFile(), QString());
    }
    // The files are compared for accepted steps with a message to land on; refused and silent
    // steps are checked by their number alone.
    if (QLatin1String(c.wantSound) == QLatin1String("High") && c.wantNumber > 0) {
        EXPECT_EQ(currentFile(), want);
        EXPECT_EQ(playerFile(), want);
    }
    // Holds for refused steps as well: they too hide the slider and bring the message display
    // back.
    EXPECT_TRUE(win.SlideArea.isHidden());
    EXPECT_FALSE(win.MessageCanvas.isHidden());
    if (c.wantSound[0]) EXPECT_EQ(sounds(1).value(0), QLatin1String(c.wantSound));
    else EXPECT_TRUE(sounds().isEmpty());
}

// Pairs to keep apart: on the last message, Control takes it again while a contextual click is
// refused. In continuous play Forward ignores Control, 1 to 2, but Rewind honours it, 4 to 1.
// Control, a contextual click and the down arrow each turn a channel step up into a step down.
const StepCase kSteps[] = {
    {"ForwardStepsByOne", Op::Forward, Via::Plain, 5, 1, 2, false, 1, 3, "High"},
    {"ForwardOnTheLastIsRefused", Op::Forward, Via::Plain, 5, 1, 5, false, 1, 5, "Low"},
    {"ForwardWithControlGoesToTheLast", Op::Forward, Via::Control, 5, 1, 1, false, 1, 5, "High"},
    {"ForwardWithControlOnTheLastTakesItAgain", Op::Forward, Via::Control, 5, 1, 5, false, 1, 5, "High"},
    {"ForwardContextualGoesToTheLast", Op::Forward, Via::Contextual, 5, 1, 1, false, 1, 5, "High"},
    {"ForwardContextualOnTheLastIsRefused", Op::Forward, Via::Contextual, 5, 1, 5, false, 1, 5, "Low"},
    {"ForwardInContinuousPlayIgnoresControl", Op::Forward, Via::Control, 5, 1, 1, true, 1, 2, ""},
    {"ForwardInAnEmptyChannelIsRefused", Op::Forward, Via::Control, 0, 1, 0, false, 1, 0, "Low"},
    {"RewindStepsByOne", Op::Rewind, Via::Plain, 5, 1, 3, false, 1, 2, "High"},
    {"RewindOnTheFirstIsRefused", Op::Rewind, Via::Plain, 5, 1, 1, false, 1, 1, "Low"},
    {"RewindWithControlOnTheFirstTakesItAgain", Op::Rewind, Via::Control, 5, 1, 1, false, 1, 1, "High"},
    {"RewindWithControlGoesToTheFirst", Op::Rewind, Via::Control, 5, 1, 4, false, 1, 1, "High"},
    {"RewindContextualGoesToTheFirst", Op::Rewind, Via::Contextual, 5, 1, 4, false, 1, 1, "High"},
    {"RewindInContinuousPlayHonoursControl", Op::Rewind, Via::Control, 5, 1, 4, true, 1, 1, ""},
    {"RewindInAnEmptyChannelIsRefused", Op::Rewind, Via::Plain, 0, 1, 0, false, 1, 0, "Low"},
    {"ChannelUpLandsOnTheFirstMessage", Op::ChannelUp, Via::Plain, 5, 1, 3, false, 2, 1, "High"},
    {"ChannelUpIntoAnEmptyChannel", Op::ChannelUp, Via::Plain, 5, 2, 2, false, 3, 0, "High"},
    {"ChannelUpWrapsFromElevenToOne", Op::ChannelUp, Via::Plain, 5, 11, 1, false, 1, 1, "High"},
    {"ChannelUpWithControlGoesDown", Op::ChannelUp, Via::Control, 5, 2, 1, false, 1, 1, "High"},
    {"ChannelUpContextualGoesDown", Op::ChannelUp, Via::Contextual, 5, 3, 0, false, 2, 1, "High"},
    {"DownArrowGoesDown", Op::DownArrow, Via::Plain, 5, 3, 0, false, 2, 1, "High"},
    {"ChannelDownWrapsFromOneToEleven", Op::ChannelDown, Via::Plain, 5, 1, 2, false, 11, 1, "High"},
};
INSTANTIATE_TEST_SUITE_P(Table, Stepping, ::testing::ValuesIn(kSteps),
                         [](const auto& info) { return std::string(info.param.name); });

using StepEdges = Messages;

// Two messages are stored, so a forward step would have somewhere to go if recording did not block
// it.
TEST_F(StepEdges, AnythingWhileRecordingDoesNothing)
{
    add(1);
    add(1);
    makeCurrent(1, 1);
    rm::RecordingNow = true;
    w().SlideArea.show();
    w().ForwardMessage();
    w().RewindMessage();
    w().channelIncrement();
    w().channelDecrement();
    rm::RecordingNow = false;
    EXPECT_EQ(GlobalModule::Channel, 1);
    EXPECT_EQ(rm::RecordingNumber, 1);
    // Unlike a refused step, a blocked one leaves the slider showing.
    EXPECT_FALSE(w().SlideArea.isHidden());
    EXPECT_TRUE(sounds().isEmpty());
}

TEST_F(StepEdges, AnEmptySlotBeepsShowsMessage138AndMovesOn)
{
    add(1);
    add(1);
    add(1);
    makeCurrent(1, 1);
    // Empties the file name of message 2 in channel 1; the last index is 1 for the file name and 2
    // for the title.
    rm::RecordingsArray(1, 2, 1).clear();
    w().ForwardMessage();
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_TRUE(boxes[0].startsWith("Error|Unable to forward - invalid message filename.")) << boxes[0].toStdString();
    // The path is 1, then the empty 2, then 3; without the move the number would rest on a slot
    // with no file.
    EXPECT_EQ(rm::RecordingNumber, 3);   // the reset moves on from the empty slot
    EXPECT_EQ(sounds(1).value(0), QStringLiteral("Alert"));
}

TEST_F(StepEdges, AnOpenTitleIsDroppedByAStep)
{
    add(1, "old");
    add(1);
    makeCurrent(1, 1);
    w().ToggleMessageTitling();
    ASSERT_FALSE(w().MessageTitleField.isHidden());
    // Typed but not confirmed, so neither the stored title nor the file may change.
    w().MessageTitleField.SetText("typed");
    w().ForwardMessage();
    EXPECT_TRUE(w().MessageTitleField.isHidden());
    EXPECT_FALSE(w().MessageCanvas.isHidden());
    EXPECT_EQ(rm::RecordingsArray(1, 1, 2), QStringLiteral("old"));
    EXPECT_TRUE(QFile::exists(path(store(1)[0])));
}

// ---- While playing: the player and the null sink observed

class SteppingWhilePlaying : public Messages {
protected:
    void SetUp() override
    {
        Messages::SetUp();
        ZB_REQUIRE(zbtest::needPulseAudio());
        // Keeps the original handler; the wrapper notes the file first and then calls it, so
        // played lists the starts in order while playback works as before.
        mPlay = w().ZBQTPlayer.PlayEvent;
        w().ZBQTPlayer.PlayEvent = [this] {
            played << playerFile();
            mPlay();
        };
    }
    void TearDown() override
    {
        // The wrapper stays in place through the base's TearDown. It holds a pointer to this
        // fixture, so the original has to go back before the fixture is destroyed.
        Messages::TearDown();
        w().ZBQTPlayer.PlayEvent = mPlay;
    }
    QStringList played;
    std::function<void()> mPlay;
};

TEST_F(SteppingWhilePlaying, ForwardStartsTheNextMessageAtOnce)
{
    add(1);
    add(1);
    add(1);
    makeCurrent(1, 1);
    rm::PlayMessage();
    ASSERT_TRUE(w().ZBQTPlayer.IsPlaying());
    w().ForwardMessage();
    EXPECT_TRUE(w().ZBQTPlayer.IsPlaying());
    EXPECT_TRUE(rm::PlayingNow);
    EXPECT_EQ(playerFile(), store(1)[1]);
    EXPECT_EQ(played, QStringList({store(1)[0], store(1)[1]}));
    // The step restarts playback without leaving the continuous mode switched on behind it.
    EXPECT_FALSE(GlobalModule::KeepPlaying);   // Continuous Play is off
    // Delivered frames show that sound is really moving, beyond a player that merely reports that
    // it plays.
    ASSERT_TRUE(QTest::qWaitFor([&] { return w().ZBQTPlayer.FramesDelivered() > 0; }, 3000));
    // It ends, and nothing follows it.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !rm::PlayingNow; }, 3000));
    // Leaves time for a delayed step to the next message, which would raise the number to 3 and
    // add a third start.
    QTest::qWait(1300);
    EXPECT_EQ(rm::RecordingNumber, 2);
    EXPECT_EQ(played.size(), 2);
}

TEST_F(SteppingWhilePlaying, ContinuousPlayPlaysEachMessageOnceInOrder)
{
    add(1);
    add(1);
    add(1);
    rm::ControlsContinuousPlay = true;
    makeCurrent(1, 1);
    // Continuous play needs its control switched on above as well as this flag.
    GlobalModule::KeepPlaying = true;
    rm::PlayMessage();
    // Both conditions are needed: PlayingNow alone may be false in the pause between two messages,
    // and three starts alone would not show that the last one had ended.
    ASSERT_TRUE(QTest::qWaitFor([&] { return played.size() >= 3 && !rm::PlayingNow; }, 8000)) << played.join(",").toStdString();
    QTest::qWait(1300);   // the step after the last finds no next message
    // Equality with the store's list covers order, gaps and repeats in one comparison.
    EXPECT_EQ(played, store(1));
    EXPECT_EQ(rm::RecordingNumber, 3);
    EXPECT_FALSE(w().ZBQTPlayer.IsPlaying());
}

TEST_F(SteppingWhilePlaying, AChannelStepStopsPlaybackAndNothingFollows)
{
    add(1);
    add(1);
    add(2);
    add(2);
    rm::ControlsContinuousPlay = true;
    makeCurrent(1, 1);
    // Continuous play is on, so stopping the player could be mistaken for the end of a message and
    // set off a following one; the channel step must prevent that.
    GlobalModule::KeepPlaying = true;
    rm::PlayMessage();
    ASSERT_TRUE(w().ZBQTPlayer.IsPlaying());
    w().channelIncrement();
    EXPECT_FALSE(w().ZBQTPlayer.IsPlaying());
    EXPECT_FALSE(rm::PlayingNow);
    EXPECT_EQ(GlobalModule::Channel, 2);
    EXPECT_EQ(rm::RecordingNumber, 1);
    // The new channel's first message is loaded but not started.
    EXPECT_EQ(playerFile(), store(2)[0]);
    QTest::qWait(1300);
    EXPECT_FALSE(w().ZBQTPlayer.IsPlaying());
    EXPECT_EQ(rm::RecordingNumber, 1);
    // The one start is the message of channel 1; loading the other went without a play event.
    EXPECT_EQ(played.size(), 1);
}

}  // namespace
