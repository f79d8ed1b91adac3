// The sound server's record stream as the grabber reads it. A wait on the sound thread is
// woken by that thread's callbacks and by its deadline: its condition is not looked at
// again and again meanwhile.

#include "platform/PulseInput.h"
#include "support/TestEnv.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>

#include <functional>

using platform::PulseInput;

namespace {

struct Waited {
    bool held = false;   // what WaitUntil returned
    int asked = 0;       // how often it looked at its condition
    qint64 ms = 0;       // how long it took
};

Waited waitUntil(const std::function<bool()>& done, int ms)
{
    Waited w;
    QElapsedTimer t;
    t.start();
    PulseInput::Locked([&] {
        w.held = PulseInput::WaitUntil(
            [&] {
                ++w.asked;
                return done();
            },
            ms);
    });
    w.ms = t.elapsed();
    return w;
}

}  // namespace

// The server's answers end the waits for them: the sources are listed without a wait
// running out its time.
TEST(PulseInput, TheServersAnswersEndTheWaitsForThem)
{
    ZB_REQUIRE(zbtest::needPulseAudio());
    QElapsedTimer t;
    t.start();
    const QList<platform::SoundSourceInfo> sources = PulseInput::Sources();
    EXPECT_LT(t.elapsed(), 2500) << "a wait ran to its deadline (3 s)";
    bool sine = false;
    for (const platform::SoundSourceInfo& s : sources) sine = sine || (s.Name == "zb_sine" && s.IsDefault);
    EXPECT_TRUE(sine);

    // With no stream open nothing calls back: a condition that never comes true is looked
    // at when the wait starts and when its time is up, and the wait lasts all of its time.
    const Waited never = waitUntil([] { return false; }, 300);
    EXPECT_FALSE(never.held);
    EXPECT_GE(never.ms, 300);
    EXPECT_LE(never.asked, 4);
}

// On an input that gives no sample, so that no sound wakes anyone, the server's first
// timing reply ends a wait for the stream's timing.
TEST(PulseInput, TheFirstTimingReplyEndsAWaitForIt)
{
    ZB_REQUIRE(zbtest::needPulseAudio());
    PulseInput input;
    bool opened = false;
    PulseInput::Locked([&] { opened = input.Open("zb_still", {}, 20, {}, {}); });
    ASSERT_TRUE(opened);
    const Waited timing = waitUntil([&] { return input.FrameAt(PulseInput::Now()) >= 0; }, 5000);
    EXPECT_TRUE(timing.held);
    EXPECT_LT(timing.ms, 2500) << "the wait ran to its deadline";
    PulseInput::Locked([&] {
        EXPECT_EQ(input.FramesDelivered(), 0);
        input.Close();
    });
}

// A wait for sound ends once the sound thread has delivered it.
TEST(PulseInput, AWaitForSoundEndsWhenItHasArrived)
{
    ZB_REQUIRE(zbtest::needPulseAudio());
    PulseInput input;
    bool opened = false;
    PulseInput::Locked([&] { opened = input.Open("zb_sine", {}, 20, {}, {}); });
    ASSERT_TRUE(opened);
    const Waited sound = waitUntil([&] { return input.FramesDelivered() >= 4410; }, 5000);
    EXPECT_TRUE(sound.held);
    EXPECT_LT(sound.ms, 2500) << "the wait ran to its deadline";
    PulseInput::Locked([&] { input.Close(); });
}
