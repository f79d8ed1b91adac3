// The tray icon: the Dock menu, the status item's record entry and title, the click.

#include "MenuFixture.h"

#include "menus/MacOSModule.h"
#include "platform/SoundGrabber.h"
#include "platform/Sound.h"
#include "platform/SystemTray.h"
#include "platform/TrayIcon.h"
#include "platform/Windows.h"
#include "recorder/window/ZBWindow.h"

#include "support/TestEnv.h"

#include <QCoreApplication>
#include <QApplication>
#include <QDialog>
#include <QTimer>
#include <QElapsedTimer>

namespace {

using menufix::MenuTest;
namespace RM = RecordingModule;

// The entries the icon has with or without the status item, "-" being a separator. Cases compare
// it in order and append the status item's part, so a changed entry here moves the expectation of
// each case that uses it.
const QStringList kDockMenu = {"Play", "-", "Next Recording", "Previous Recording"};

// The icon and the status item live in MacOSModule and outlast a single case, so SetUp brings both
// back to a known state. Actions taken through the icon are read from w.calls in the order they
// ran.
class Tray : public MenuTest {
protected:
    void SetUp() override
    {
        MenuTest::SetUp();
        // The answer is forced so that the cases do not depend on the desktop they run on. One
        // case forces it to false to see the other side.
        platform::SystemTray::OverrideAvailable(true);
        MacOSModule::s.reset();
        tray().Hide();   // the icon lives for the run: an earlier case may have shown it
        // Playing is only noted, so choosing Play needs no sound and no stored message.
        Menus::Calls().PlayMessage = [this] { w.calls << "play"; };
        // With -1 InitializeMenus makes no status item; a case that wants one sets 1 before it
        // builds the menu.
        GlobalModule::AppleMenuBar = -1;
    }
    void TearDown() override
    {
        // An empty optional lifts the forced answer, which would otherwise stay in force for the
        // fixtures that run later.
        platform::SystemTray::OverrideAvailable(std::nullopt);
        MenuTest::TearDown();
    }
    platform::TrayIcon& tray() { return MacOSModule::Tray(); }
};

TEST_F(Tray, TheDockMenuPlaysAndStepsAndNeedsNoStatusItem)
{
    GlobalModule::InitializeMenus();
    EXPECT_TRUE(tray().IsVisible());
    EXPECT_FALSE(MacOSModule::s);
    EXPECT_EQ(tray().MenuTexts(), kDockMenu);
    EXPECT_EQ(tray().ToolTip(), QStringLiteral("Zembrolt"));
    for (const char* t : {"Play", "Next Recording", "Previous Recording"}) EXPECT_TRUE(tray().Choose(t));
    EXPECT_EQ(w.calls, (QStringList{"play", "forward", "rewind"}));
    // Choose answers false for a text that the menu does not hold, here because the record entry
    // comes with the status item.
    EXPECT_FALSE(tray().Choose("Start Recording"));
    MacOSModule::CloseStatusItem();   // nothing to close
    EXPECT_FALSE(MacOSModule::s);
}

TEST_F(Tray, TheStatusItemAddsItsEntryShowsItsTitleAndClosesToTheDockMenu)
{
    GlobalModule::AppleMenuBar = 1;
    GlobalModule::InitializeMenus();
    ASSERT_TRUE(MacOSModule::s);
    EXPECT_EQ(tray().MenuTexts(), (kDockMenu + QStringList{"-", "Start Recording"}));
    // While a status item is open its title takes the tooltip over from the program's name. This
    // is the title a new item starts with.
    EXPECT_EQ(tray().ToolTip(), QStringLiteral("\u00AB\u25CA\u00BB"));
    MacOSModule::s->SetTitle(QStringLiteral("\u00AB+\u00BB"));
    EXPECT_EQ(tray().ToolTip(), QStringLiteral("\u00AB+\u00BB"));
    // A rebuild replaces the item; the old one no longer speaks for the icon.
    auto old = MacOSModule::s;
    // The local old still holds the former item, so it survives the replacement and can be given a
    // title below.
    MacOSModule::InitCocoaMenu();
    EXPECT_NE(MacOSModule::s, old);
    old->SetTitle(QStringLiteral("old"));
    EXPECT_EQ(tray().ToolTip(), QStringLiteral("\u00AB\u25CA\u00BB"));
    MacOSModule::CloseStatusItem();
    // Closing keeps the object and marks it closed, so a set s alone does not mean that the item
    // is showing.
    EXPECT_TRUE(MacOSModule::s->Closed());
    EXPECT_EQ(tray().MenuTexts(), kDockMenu);
    EXPECT_EQ(tray().ToolTip(), QStringLiteral("Zembrolt"));
}

TEST_F(Tray, WithoutATrayHostNothingShowsAndTheItemIsUnavailable)
{
    platform::SystemTray::OverrideAvailable(false);
    GlobalModule::AppleMenuBar = 1;
    MacOSModule::InitCocoaMenu();
    // The item is made even with no tray to hold it; Available() is what tells the two situations
    // apart.
    ASSERT_TRUE(MacOSModule::s);
    EXPECT_FALSE(MacOSModule::s->Available());
    EXPECT_FALSE(tray().IsVisible());
}

TEST_F(Tray, TheRecordEntryClosesTheManagerAndPaletteFirst)
{
    GlobalModule::AppleMenuBar = 1;
    MacOSModule::InitCocoaMenu();
    GlobalModule::ZBMgrWindowOpen = GlobalModule::PaletteWindowOpen = true;
    GlobalModule::Channel = 11;   // the engine refuses: the entry still reads Start Recording
    EXPECT_TRUE(tray().Choose("Start Recording"));
    // Both windows are closed before the engine gets to refuse, the manager first, so the closing
    // does not depend on a recording starting.
    EXPECT_EQ(w.calls, (QStringList{"close manager", "close palette"}));
    EXPECT_FALSE(RM::RecordingNow);
    EXPECT_EQ(tray().MenuTexts().last(), QStringLiteral("Start Recording"));
}

// Under a modal window the tray's entries act not (the record entry would close the
// manager behind it); once it has closed they act again.
TEST_F(Tray, UnderAModalWindowNoEntryActs)
{
    GlobalModule::AppleMenuBar = 1;
    MacOSModule::InitCocoaMenu();
    GlobalModule::ZBMgrWindowOpen = GlobalModule::PaletteWindowOpen = true;
    GlobalModule::Channel = 11;
    QDialog modal;
    modal.setModal(true);
    QStringList refused;
    bool answered = false;
    // The timer fires inside the loop that exec() starts below, the one place where the entries
    // can be tried while the dialog is modal. The dialog is its context, so the call cannot
    // outlive it.
    QTimer::singleShot(0, &modal, [&] {
        answered = modal.isVisible() && QApplication::activeModalWidget() == &modal;
        for (const char* t : {"Play", "Next Recording", "Previous Recording", "Start Recording"})
            if (!tray().Choose(t)) refused << t;
        // Ends exec(); without it the case would never return.
        modal.reject();
    });
    modal.exec();
    ASSERT_TRUE(answered) << "answered from inside the modal window's loop";
    EXPECT_EQ(refused, (QStringList{"Play", "Next Recording", "Previous Recording", "Start Recording"}));
    EXPECT_TRUE(w.calls.isEmpty()) << w.calls.join(", ").toStdString();
    // The same choice with the same flags now acts, which shows that the modal window was the
    // reason for the refusals.
    EXPECT_TRUE(tray().Choose("Start Recording"));
    EXPECT_EQ(w.calls, (QStringList{"close manager", "close palette"}));
}

TEST_F(Tray, AClickShowsAHiddenRecorder)
{
    // This case needs the recorder window itself to be shown, not a note of the call in w.calls.
    Menus::ResetCalls();
    ZBWindow& recorder = platform::Implicit<ZBWindow>();
    platform::Windows::Track();
    recorder.show();
    ASSERT_TRUE(GlobalModule::ZBWindowOpen);
    recorder.hide();
    tray().Click();
    EXPECT_TRUE(recorder.isVisible());
    EXPECT_EQ(platform::Windows::FrontToBack().value(0), &recorder);
}

// Waits by running this process's events, since windows, timers and sound handled here would stand
// still during a plain sleep. The condition is asked once more at the end, so one met on the last
// pass still counts.
bool spinUntil(const std::function<bool()>& done, int ms)
{
    QElapsedTimer t;
    t.start();
    while (!done() && t.elapsed() < ms) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    return done();
}

TEST_F(Tray, TheRecordEntryStartsAndStopsARecordingAndIsRetitledEachTime)
{
    ZB_REQUIRE(zbtest::needPulseAudio());
    Menus::ResetCalls();
    GlobalModule::InitializeGlobalVariables();
    GlobalModule::AppleMenuBar = 1;
    RM::RecordingsFolder.CreateAsFolder();
    platform::Implicit<ZBWindow>().show();
    RM::InitializeSoundChannels();
    RM::GetSoundPreferences(false);
    ASSERT_TRUE(RM::q);
    // A level above zero shows that sound is arriving; a recording begun earlier could be empty.
    ASSERT_TRUE(spinUntil([] { return RM::q->GetSoundLevelMeterValue() > 0; }, 5000));
    GlobalModule::Channel = 2;
    MacOSModule::InitCocoaMenu();

    ASSERT_TRUE(tray().Choose("Start Recording"));
    ASSERT_TRUE(RM::RecordingNow) << qPrintable(boxes.join('\n'));
    EXPECT_EQ(tray().MenuTexts().last(), QStringLiteral("Stop Recording"));
    // The condition is never met, so this is a wait of 600 ms with events running, giving the
    // recording some length.
    spinUntil([] { return false; }, 600);
    ASSERT_TRUE(tray().Choose("Stop Recording"));
    EXPECT_FALSE(RM::RecordingNow);
    EXPECT_EQ(tray().MenuTexts().last(), QStringLiteral("Start Recording"));
    EXPECT_EQ(RM::MessagesInChannel[2], 1);
    EXPECT_TRUE(boxes.isEmpty()) << qPrintable(boxes.join('\n'));
    // The order matters: the channel is closed while q still exists, q is then released, and the
    // sound system goes last, when nothing here uses it.
    RM::CloseSoundChannel();
    RM::q.reset();
    platform::Sound::Shutdown();
}

}  // namespace
