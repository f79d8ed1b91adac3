// The message that the start-up's load makes current is opened at the first need of its
// movie: painting the recorder opens nothing, and each action that needs the movie (Play,
// the slide bar, the sound knobs) finds a damaged one there, has it reported and deleted,
// and ends; the same action then works on the message current after it.

#include "MessagesFixture.h"

#include "support/TestEnv.h"

#include <QCoreApplication>

#include <functional>

using namespace recorderfix;
namespace rm = RecordingModule;

namespace {

struct NeedCase {
    const char* name;
    std::function<void(ZBWindow&)> act;
    std::function<bool(ZBWindow&)> done;
};
void PrintTo(const NeedCase& c, std::ostream* os) { *os << c.name; }

const NeedCase kNeeds[] = {
    {"Play", [](ZBWindow&) { rm::PlayMessage(); }, [](ZBWindow& w) { return w.ZBQTPlayer.IsPlaying(); }},
    {"SlideBar", [](ZBWindow& w) { w.ToggleSlider(QStringLiteral("On")); },
     [](ZBWindow& w) { return !w.SlideArea.isHidden(); }},
    {"SoundKnobs", [](ZBWindow& w) { w.ToggleSoundControls(); }, [](ZBWindow& w) { return !w.VolumeButton.isHidden(); }},
};

class FirstNeed : public Messages, public ::testing::WithParamInterface<NeedCase> {
protected:
    void TearDown() override
    {
        w().ZBQTPlayer.Stop();
        for (platform::Canvas* k : {&w().VolumeButton, &w().TrebleButton, &w().BassButton}) k->hide();
        rm::ReleaseCurrentMovie();
        Messages::TearDown();
    }
    // The store as the start-up loads it, the recorder painted over it.
    void loadAndPaint()
    {
        rm::LoadRecordings();
        w().SlideArea.Update();
        w().repaint();
        QCoreApplication::processEvents();
    }
};

TEST_P(FirstNeed, FindsTheDamagedMessageThereAndEnds)
{
    ZB_REQUIRE(zbtest::needPulseAudio());
    const NeedCase& c = GetParam();
    put("00120161226120000_Damaged.mov", "not a movie");
    const QString next = add(1, "Next");
    loadAndPaint();
    EXPECT_EQ(currentFile(), "00120161226120000_Damaged.mov");
    EXPECT_FALSE(rm::ActiveRecording) << "opened before its first need";
    EXPECT_TRUE(boxes.isEmpty()) << boxes.join("\n").toStdString();

    c.act(w());
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_TRUE(boxes[0].endsWith("\r00120161226120000_Damaged.mov has no movie - Moving to Trash."))
        << boxes[0].toStdString();
    EXPECT_EQ(confirmations, 1);
    EXPECT_EQ(trashed(), QStringList{"00120161226120000_Damaged.mov"});
    EXPECT_EQ(store(1), QStringList{next});
    EXPECT_EQ(currentFile(), next);
    EXPECT_FALSE(c.done(w())) << "the action went on after the damage";

    c.act(w());
    EXPECT_TRUE(c.done(w()));
    EXPECT_EQ(boxes.size(), 1);
}

TEST_P(FirstNeed, OpensAGoodMessageAndGoesOn)
{
    ZB_REQUIRE(zbtest::needPulseAudio());
    const NeedCase& c = GetParam();
    add(1, "One");
    add(1, "Two");
    loadAndPaint();
    EXPECT_FALSE(rm::ActiveRecording) << "opened before its first need";
    c.act(w());
    EXPECT_TRUE(c.done(w()));
    ASSERT_TRUE(rm::ActiveRecording);
    EXPECT_EQ(rm::ActiveRecording->Path(), path(store(1).value(0)));
    EXPECT_TRUE(boxes.isEmpty()) << boxes.join("\n").toStdString();
    EXPECT_TRUE(trashed().isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Needs, FirstNeed, ::testing::ValuesIn(kNeeds),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
