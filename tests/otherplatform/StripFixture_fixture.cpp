/*
 * Sets up and takes down the surroundings in which the strip runs under test. SetUp puts the
 * globals in a known state, then replaces the dialogs, the pop-up, the window calls and the
 * strip's outside hooks with lambdas that write to the fixture or read its fields. A test changes
 * such a field, and the next call through the hook sees the new value. TearDown gives the hooks
 * back, because they point into a fixture object that is about to be destroyed.
 */
#include "StripFixture.h"

#include "core/GlobalModule.h"
#include "menus/Menu.h"
#include "menus/MenuCalls.h"
#include "platform/MenuPopUp.h"
#include "platform/MessageDialog.h"
#include "platform/SaveFileDialog.h"
#include "recording/RecordingModule.h"
#include "texts/LocalizationModule.h"

namespace stripfix {

void StripTest::SetUp()
{
    // One application object serves the whole test run: it is made at the first SetUp and not
    // deleted, so its flag has to be cleared for each test.
    static App* made = new App;   // the application object the tray item flags
    app = made;
    app->sysTrayClicked = false;
    namespace R = RecordingModule;
    R::RecordingNow = R::PlayingNow = false;
    R::mUseQuickTime = R::mUseWaveAudio = false;
    GlobalModule::PreferredInterFace = QStringLiteral("ZA2");
    // The table gets its size before the messages are written into it.
    LocalizationModule::mZB_ERROR.Redim(500);
    LocalizationModule::ErrorMessages_en();
    platform::MessageDialog::SetPresenter([this](const platform::AlertSpec& s) {
        calls << "box " + s.message + "|" + s.explanation;
    });
    platform::MenuPopUp::SetChooser([this](const QStringList& texts, const QPoint& at) {
        ++popUps;
        shown = texts;
        shownAt = at;
        // The answer is read at the moment the pop-up opens, so a test may change `choice` between
        // two openings of the same strip.
        return choice;
    });
    platform::SaveFileDialog::SetAnswer([this](const QString& proposed, const QString&) {
        saveAsked << proposed;
        return saveAnswer;
    });
    Menus::Item(QStringLiteral("StickiesArrangeHide")).SetText(LocalizationModule::kmFileHideStickies());
    Menus::Item(QStringLiteral("MessagesDisplayInputVolume")).SetChecked(false);

    // Starts from the default calls, so hooks a former test replaced do not linger. The reference
    // then edits the shared set in place.
    Menus::ResetCalls();
    Menus::WindowCalls& c = Menus::Calls();
    // Makes a hook that notes a fixed word. It keeps the pointer and not a copy of the text, which
    // is fine for string literals, as they last as long as the program.
    const auto note = [this](const char* what) { return [this, what] { calls << what; }; };
    c.RecorderVisible = [this] { return recorderVisible; };
    c.SetRecorderVisible = [this](bool v) {
        recorderVisible = v;
        calls << (v ? "show recorder" : "hide recorder");
    };
    // The getter and setter share one field, so code that sets the timer mode and asks for it
    // later gets a consistent answer.
    c.VolumeLevelTimerMode = [this] { return meterMode; };
    c.SetVolumeLevelTimerMode = [this](int m) {
        meterMode = m;
        calls << QStringLiteral("meter timer %1").arg(m);
    };
    c.ForwardMessage = note("forward");
    c.RewindMessage = note("rewind");
    c.channelIncrement = note("channel up");
    c.channelDecrement = note("channel down");
    c.ShowPreferencesWindow = note("preferences");
    c.ShowGetInfoWindow = note("get info");
    c.ShowTimedRecordingWindow = note("timed recording");
    c.ShowQuickStartWindow = note("quick start");
    c.ShowZembroltHelpWindow = note("help");
    c.ShowSyncHelpWindow = note("sync help");
    c.ShowReadMeWindow = note("read me");
    c.ShowUpdateWindow = note("update");
    c.ShowUpdateWindowModal = note("update modal");
    c.ShowAboutWindow = note("about");
    c.ShowFAQWindow = note("faq window");
    c.Sync = note("sync");
    c.MakeSticky = note("new sticky");
    c.ArrangeStickies = [this](const QString& how) { calls << "arrange " + how; };
    c.ShowURL = [this](const QString& url) { calls << "url " + url; };
    c.StickyCount = [this] { return stickies; };
    c.SetStickyVisible = [this](int i, bool v) { calls << QStringLiteral("sticky %1 %2").arg(i).arg(v ? "shown" : "hidden"); };

    Win32MenuCanvas::Outside& o = Win32MenuCanvas::Reach();
    // The pictures are larger than the strip at any of its tested places, so the part beneath it
    // can be cut out of them.
    o.ActiveStateImage = [] { return platform::Picture(400, 300); };
    o.RolloverStateImage = [] { return platform::Picture(400, 300); };
    o.WindowOrigin = [] { return QPoint(200, 100); };
    o.RepaintWindow = note("repaint recorder");
    o.SetVolumeMeterVisible = [this](bool v) { calls << (v ? "meter shown" : "meter hidden"); };
    o.OSVersion = [this] { return osVersion; };
    o.Run = [this](const QString& program, const QStringList& args, int timeoutMs) {
        calls << QStringLiteral("run %1 %2 %3").arg(program, args.join(' ')).arg(timeoutMs);
    };
    o.Quit = note("quit");
}

void StripTest::TearDown()
{
    // The lambdas capture `this`. Left installed, they would write into freed memory as soon as a
    // later test reached them.
    Win32MenuCanvas::ResetReach();
    Menus::ResetCalls();
    platform::MenuPopUp::SetChooser({});
    platform::SaveFileDialog::SetAnswer({});
    platform::MessageDialog::SetPresenter({});
    RecordingModule::ActiveRecordingFile = {};
}

}  // namespace stripfix
