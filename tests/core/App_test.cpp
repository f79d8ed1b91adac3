/*
 * Drives App inside the test process by calling its event handlers directly and checking what they
 * leave behind. The base fixture wraps the start-up and quit steps so that their names collect in
 * running order, and catches message boxes as text instead of showing them. The derived fixture
 * runs a whole start-up first, so its cases begin with a recorder on screen and vary only
 * activation and deactivation. The recording flags, the preferences and the implicitly made
 * windows belong to the process, not to a case, so cases set what they depend on and put the flags
 * back.
 */
#include "core/App.h"
#include "core/BackgroundRecordingWarningWindow.h"
#include "core/GlobalModule.h"
#include "platform/Application.h"
#include "platform/MessageDialog.h"
#include "platform/TrayItem.h"
#include "platform/Windows.h"
#include "recorder/window/ZBWindow.h"
#include "recording/RecordingModule.h"
#include "texts/LocalizationModule.h"

#include <gtest/gtest.h>

#include "support/TestEnv.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QTest>
#include <QTimer>

#include <functional>
#include <new>
#include <stdexcept>
#include <string_view>

namespace {

class AppTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Message and explanation are joined with a bar, so a case can test the start of a box for
        // its message and the end for its explanation.
        platform::MessageDialog::SetPresenter([this](const platform::AlertSpec& s) { boxes << s.message + "|" + s.explanation; });
        // Every step still runs its module's operation; the wrapper only notes the order.
        for (auto* list : {&app.OpenSteps, &app.CloseSteps})
            for (App::Step& s : *list) {
                // Copied before s.run is replaced: the wrapper must hold the step's own function,
                // since calling s.run from inside it would call the wrapper again without end.
                auto original = s.run;
                const char* name = s.name;
                s.run = [this, name, original] {
                    ran << QString::fromLatin1(name);
                    original();
                };
            }
    }
    void TearDown() override
    {
        // The presenter captured this fixture, so it is taken out before the fixture is destroyed.
        platform::MessageDialog::SetPresenter({});
        // This case's App goes with it: the application must not call it later.
        auto* application = platform::Application::Instance();
        if (application && application->Events() == &app) application->SetEvents(nullptr);
    }

    App app;
    QStringList ran;
    QStringList boxes;
};

// Compared as a whole list, so a step added, dropped or moved in App has to be changed here too.
const QStringList kOpenOrder = {
    "ZembroltAlreadyRunning", "LoadErrorMessages", "InstallRAZer", "InitializeGlobalVariables", "InitStickyGlobals",
    "GetPrefs", "CheckFiles", "ShowRecorder", "RecoverInterruptedRecordings", "LoadRecordings", "InitializeMenus",
    "InitializeStickyMenus", "InitializeSoundChannels", "GetSoundPreferences", "UpdateCheck", "AddTrayItem",
    "LaunchRecord"};

TEST_F(AppTest, StartUpRunsEveryStepInOrder)
{
    app.Event_Open();
    EXPECT_EQ(ran, kOpenOrder);
    EXPECT_TRUE(boxes.isEmpty()) << boxes.join("\n").toStdString();
    EXPECT_TRUE(GlobalModule::ZBWindowOpen);
    EXPECT_TRUE(platform::Implicit<ZBWindow>().isVisible());
    EXPECT_TRUE(app.mAppTrayItem);
    // Exactly one: a second item, or one left registered by an earlier case, fails here.
    EXPECT_EQ(platform::TrayItem::Registered().size(), 1);
}

TEST_F(AppTest, AFailingStepShowsMessage30AndSkipsTheRest)
{
    // Standard exceptions count as their runtime kinds, and none of them ends the program.
    const struct {
        const char* name;
        std::function<void()> fail;
        const char* description;
    } cases[] = {
        {"nil object", [] { throw platform::NilObjectException(); }, "Non-existent Object error"},
        {"out_of_range", [] { throw std::out_of_range("at"); }, "Outside of Bound Error"},
        {"bad_alloc", [] { throw std::bad_alloc(); }, "Out of Memory Error"},
        {"runtime_error", [] { throw std::runtime_error("x"); }, "Unknown Error"},
    };
    // Loaded by hand because the steps below are replaced by stubs, the one that loads the
    // messages included.
    LocalizationModule::LoadErrorMessages();
    const QString message30 = LocalizationModule::mZB_ERROR[30];
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new App for each kind of failure, with steps that only note their names; the fixture's
        // own app and its list stay out of it.
        App fresh;
        QStringList steps;
        for (App::Step& s : fresh.OpenSteps) {
            const char* name = s.name;
            s.run = [&steps, name] { steps << QString::fromLatin1(name); };
        }
        // Set after the loop, which would otherwise overwrite it with a plain stub. It notes its
        // name before it throws, so the failing step still appears in the list.
        fresh.FindStep("InitializeMenus")->run = [&steps, &c] {
            steps << "InitializeMenus";
            c.fail();
        };
        boxes.clear();
        EXPECT_NO_THROW(fresh.Event_Open());
        ASSERT_EQ(boxes.size(), 1);
        // Only the part of the text before the first underscore is expected as the message: for
        // "A_B" the box must begin with "A|".
        EXPECT_TRUE(boxes[0].startsWith(message30.section('_', 0, 0) + "|")) << boxes[0].toStdString();
        EXPECT_TRUE(boxes[0].endsWith(QStringLiteral("\r\r\r") + c.description)) << boxes[0].toStdString();
        // The failing step being the last one noted shows that no later step ran.
        EXPECT_EQ(steps.last(), QStringLiteral("InitializeMenus"));
        EXPECT_FALSE(steps.contains("InitializeSoundChannels"));
        EXPECT_FALSE(fresh.mAppTrayItem);
        auto* application = platform::Application::Instance();
        ASSERT_NE(application, nullptr);
        EXPECT_FALSE(application->Quitting()) << "the program stays open";
    }
}

TEST_F(AppTest, QuitSequenceRunsInOrder)
{
    app.Event_Close();
    EXPECT_EQ(ran, QStringList({"StopRecording", "CloseStickies", "RemoveTrayItem", "CloseStatusItem", "CloseSoundChannel", "PutPrefs"}));
}

TEST_F(AppTest, AQuitBeforeThePreferencesWereReadLeavesTheFileAsItWas)
{
    const QString prefs = zbtest::home() + "/.config/ZB Prefs";
    QDir().mkpath(zbtest::home() + "/.config");
    // The empty value stands for no file at all; the other is a file far shorter than a full set
    // of preferences, which a rewrite would change.
    for (const QByteArray& before : {QByteArray(), QByteArray("Plix\t120")}) {
        QFile::remove(prefs);
        if (!before.isEmpty()) {
            QFile f(prefs);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(before);
        }
        App fresh;
        // Runs the steps ahead of InitStickyGlobals, four by the order above, so the quit comes
        // before GetPrefs. These steps are not wrapped and do their real work.
        for (App::Step& s : fresh.OpenSteps)
            if (std::string_view(s.name) == "InitStickyGlobals") break;
            else s.run();
        fresh.Event_Close();
        QFile f(prefs);
        EXPECT_EQ(f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray(), before);
        // A missing file and an empty one both read as no bytes above, so existence is checked
        // separately.
        EXPECT_EQ(QFileInfo::exists(prefs), !before.isEmpty());
    }
}

TEST_F(AppTest, AnExceptionEscapingAHandlerShowsMessage29AndEndsThroughTheQuitSequence)
{
    auto* application = platform::Application::Instance();
    ASSERT_NE(application, nullptr);
    application->SetEvents(&app);
    LocalizationModule::LoadErrorMessages();
    // Fires once exec() runs its event loop, so the exception leaves a handler and not the body of
    // this test.
    QTimer::singleShot(0, [] { throw platform::KeyNotFoundException(QStringLiteral("no key")); });
    const int status = application->exec();
    EXPECT_NE(status, 0);
    ASSERT_EQ(boxes.size(), 1);
    // The exception's own text, "no key", comes before the name of its kind.
    EXPECT_TRUE(boxes[0].endsWith("\r\r\rno key Key Not Found Error")) << boxes[0].toStdString();
    EXPECT_EQ(ran, QStringList({"StopRecording", "CloseStickies", "RemoveTrayItem", "CloseStatusItem", "CloseSoundChannel", "PutPrefs"}));
}

// The first entry is the program itself and does not count, so a line of just "-R" is false. Case
// is ignored, but the whole argument must match: "--Reset" and "/tmp/x-r" merely contain the
// letters.
TEST(LaunchRecording, OnlyAnArgumentEqualToDashRCounts)
{
    const struct {
        QStringList line;
        bool records;
    } cases[] = {
        {{"/usr/bin/zembrolt", "-R"}, true},
        {{"/usr/bin/zembrolt", "-r"}, true},
        {{"/usr/bin/zembrolt"}, false},
        {{"/home/u/My-Recordings/zembrolt"}, false},
        {{"/usr/bin/zembrolt", "--Reset"}, false},
        {{"/usr/bin/zembrolt", "/tmp/x-r"}, false},
        {{"-R"}, false},
    };
    for (const auto& c : cases) EXPECT_EQ(App::WantsLaunchRecording(c.line), c.records) << c.line.join(' ').toStdString();
}

class ActivationTest : public AppTest {
protected:
    void SetUp() override
    {
        // First, so that the steps are wrapped and boxes are caught before Event_Open runs.
        AppTest::SetUp();
        // A warning an earlier case left open goes: this case starts with none in front.
        for (QWidget* w : platform::Windows::FrontToBack())
            if (auto* warning = dynamic_cast<BackgroundRecordingWarningWindow*>(w)) warning->deleteLater();
        // deleteLater() only queues the deletion; this carries it out now, without an event loop.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // Idle and active, whatever an earlier case left.
        RecordingModule::RecordingNow = RecordingModule::PlayingNow = false;
        GlobalModule::Deactivated = false;
        app.Event_Open();
        recorder = &platform::Implicit<ZBWindow>();
        // The recorder's recording poll ends itself at its first tick with nothing recording;
        // a case that then pretends to record is not stopped by a late one.
        ASSERT_TRUE(QTest::qWaitFor([this] { return recorder->IdleTimer.Mode() == platform::Timer::ModeOff; }));
        // Forgets the start-up's steps, leaving the list to the case.
        ran.clear();
    }
    ZBWindow* recorder = nullptr;
    // Judged by the play button alone: the look is inactive when its image is the one at Images(1,
    // 0).
    bool inactiveLook() const { return recorder->PlayButton.CachedImage == recorder->Images(1, 0); }
};

TEST_F(ActivationTest, WhileRecordingTheWarningShowsAndStaysAfterActivation)
{
    RecordingModule::RecordingNow = true;
    GlobalModule::WarnOnBackgroundRecord = 1;
    app.Event_Deactivate();
    auto& warning = platform::Implicit<BackgroundRecordingWarningWindow>();
    EXPECT_TRUE(warning.isVisible());
    // The warning comes in place of the inactive look: the buttons stay as they are and
    // Deactivated stays false.
    EXPECT_FALSE(inactiveLook());
    EXPECT_FALSE(GlobalModule::Deactivated);
    app.Event_Activate();
    EXPECT_TRUE(warning.isVisible());
    app.Event_Deactivate();
    // A second deactivation with the warning still open keeps the same window and does not make
    // another.
    EXPECT_EQ(&warning, &platform::Implicit<BackgroundRecordingWarningWindow>());
    RecordingModule::RecordingNow = false;
}

// What the window system is told; a real X server's focus is checked by the process test.
TEST_F(ActivationTest, TheWarningNeverTakesTheFocusAndReopensCentred)
{
    // A fixed screen and usable area, so that the centred position checked below does not depend
    // on the machine.
    platform::Windows::OverrideScreen(QRect(0, 0, 1024, 768), QRect(0, 22, 1024, 746));
    RecordingModule::RecordingNow = true;
    GlobalModule::WarnOnBackgroundRecord = 1;
    app.Event_Deactivate();
    // A QPointer turns null when its window is destroyed, which is how the close below is seen to
    // delete it.
    QPointer<BackgroundRecordingWarningWindow> warning = &platform::Implicit<BackgroundRecordingWarningWindow>();
    QCoreApplication::processEvents();
    EXPECT_TRUE(warning->isVisible());
    EXPECT_TRUE(warning->testAttribute(Qt::WA_ShowWithoutActivating));
    EXPECT_TRUE(warning->windowFlags() & Qt::WindowDoesNotAcceptFocus);
    EXPECT_EQ(platform::Windows::FrontToBack().value(0), warning.data());

    // Dragged away and closed: the next warning opens centred again.
    warning->move(10, 500);
    warning->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(warning.isNull());
    app.Event_Deactivate();
    // The position belongs to the screen set above; a remembered one would be the (10, 500) it was
    // dragged to.
    EXPECT_EQ(platform::Implicit<BackgroundRecordingWarningWindow>().pos(), QPoint(333, 318));
    platform::Implicit<BackgroundRecordingWarningWindow>().close();
    RecordingModule::RecordingNow = false;
}

TEST_F(ActivationTest, WarningSwitchedOffShowsNothing)
{
    RecordingModule::RecordingNow = true;
    GlobalModule::WarnOnBackgroundRecord = 0;
    app.Event_Deactivate();
    EXPECT_FALSE(platform::Implicit<BackgroundRecordingWarningWindow>().isVisible());
    EXPECT_FALSE(inactiveLook());
    RecordingModule::RecordingNow = false;
}

TEST_F(ActivationTest, IdleRecorderTakesTheInactiveLookAndComesBack)
{
    // In a process of its own: the recorder, made once per run, takes its first inactive look.
    if (!zbtest::inOwnProcess()) return zbtest::runInOwnProcess();
    app.Event_Deactivate();
    EXPECT_TRUE(inactiveLook());
    EXPECT_TRUE(GlobalModule::Deactivated);
    app.Event_Activate();
    EXPECT_FALSE(inactiveLook());
    EXPECT_FALSE(GlobalModule::Deactivated);
    // Coming back also puts the recorder in front of the program's other windows.
    EXPECT_EQ(platform::Windows::FrontToBack().value(0), recorder);
}

TEST_F(ActivationTest, NoInactiveLookWhilePlayingHiddenOrTrayMenuOpen)
{
    // Each entry switches one condition on or off. Hiding is inverted: on means setVisible(false).
    const std::function<void(bool)> conditions[] = {
        [](bool on) { RecordingModule::PlayingNow = on; },
        [this](bool on) { recorder->setVisible(!on); },
        [this](bool on) { app.sysTrayClicked = on; },
    };
    // Each condition is switched off again before the next, so each has to hold back the inactive
    // look by itself.
    for (const auto& set : conditions) {
        set(true);
        app.Event_Deactivate();
        EXPECT_FALSE(inactiveLook());
        EXPECT_FALSE(GlobalModule::Deactivated);
        // An activation that follows a held-back deactivation must change nothing either.
        app.Event_Activate();
        EXPECT_FALSE(inactiveLook());
        set(false);
    }
}

}  // namespace
