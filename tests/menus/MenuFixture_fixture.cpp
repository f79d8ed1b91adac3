#include "MenuFixture.h"

#include <QFile>

#include <map>
#include <vector>

#include "texts/LocalizationModule.h"

#include "support/TestEnv.h"

namespace menufix {

// Goes through the items present and compares them with the declaration. A declared item that a
// test has closed is not made again, so such a test needs a process of its own.
void restoreDeclaredMenu()
{
    Menu& bar = Menu::Instance();
    // Name and index together form the key, since elements of one array share a name:
    // StickiesColorMenu has indexes 0 to 5.
    std::map<std::pair<QString, int>, QString> declared;
    for (const Menu::Row& r : Menu::Declaration()) declared[{r.name, r.index}] = r.text;
    // Collected first and closed after the walk, because closing takes an item out of the tree
    // that ForEach is going through.
    std::vector<platform::MenuItem*> added;
    bar.ForEach([&](platform::MenuItem& i) {
        const auto found = declared.find({i.Name(), i.Index});
        if (found == declared.end()) {
            added.push_back(&i);
            return;
        }
        i.SetText(found->second);
        if (!i.IsSeparator()) i.SetChecked(false);
        i.SetEnabled(true);
        i.SetVisible(true);
    });
    // Closes in the reverse of the order in which they were met, so the last element of an array
    // goes before the ones ahead of it.
    for (auto it = added.rbegin(); it != added.rend(); ++it) (*it)->Close();
}

// Made at the first call and kept for the process, so the menus are built once however many tests
// use them.
App& MenuTest::app()
{
    static App* a = [] {
        auto* made = new App;
        Menus::Build(*made);
        return made;
    }();
    return *a;
}

// Sets globals only. The windows' state lies in w, which a test that calls this again must reset
// for itself.
void MenuTest::idleWithMessages()
{
    namespace RM = RecordingModule;
    RM::RecordingNow = RM::PlayingNow = RM::PausedNow = false;
    for (int c = 0; c <= 11; ++c) {
        RM::MessagesInChannel[c] = 0;
        GlobalModule::ChannelName[c].clear();
        // Clears both stored strings of slots 0 to 5. A test that stores beyond slot 5 has to
        // clear those itself.
        for (int m = 0; m <= 5; ++m) RM::RecordingsArray(c, m, 1).clear(), RM::RecordingsArray(c, m, 2).clear();
    }
    GlobalModule::Channel = 1;
    GlobalModule::MaxChannel = 11;
    RM::MessagesInChannel[1] = 3;
    for (int m = 1; m <= 3; ++m) RM::RecordingsArray(1, m, 1) = QStringLiteral("001%1_.mov").arg(m);
    RM::RecordingNumber = 1;
    RM::AtEnd = false;
    RM::ActiveRecordingFile = platform::FolderItem(QStringLiteral("/nowhere/0011_.mov"));
    GlobalModule::ZBWindowOpen = true;
    GlobalModule::ZBMgrWindowOpen = false;
    GlobalModule::PaletteWindowOpen = false;
    GlobalModule::QuickStartOpen = false;
    GlobalModule::MoreHelpOpen = false;
}

int MenuTest::beeps() const
{
    int n = 0;
    for (const auto& line : zbtest::readTrace(trace)) n += line.kind == QLatin1String("alert") ? 1 : 0;
    return n;
}

void MenuTest::SetUp()
{
    trace = zbtest::home() + QStringLiteral("/trace.txt");
    qputenv("ZB_TRACE", QFile::encodeName(trace));
    app();
    LocalizationModule::mZB_ERROR.Redim(500);
    // Gives each message a recognisable text in two parts: number 33 becomes "T33_E33", which the
    // presenter below records as "T33|E33" once it has been split.
    for (int i = 0; i < 500; ++i) LocalizationModule::mZB_ERROR[i] = QStringLiteral("T%1_E%1").arg(i);
    platform::MessageDialog::SetPresenter([this](const platform::AlertSpec& s) { boxes << s.message + "|" + s.explanation; });
    idleWithMessages();
    Menus::ResetCalls();
    Menus::WindowCalls& c = Menus::Calls();
    c.RecorderVisible = [this] { return w.recorderVisible; };
    c.SetRecorderVisible = [this](bool v) { w.recorderVisible = v; w.calls << (v ? "show recorder" : "hide recorder"); };
    c.SlideAreaVisible = [this] { return w.slideVisible; };
    c.ToggleSlider = [this](const QString& s) { w.slideVisible = s == "On"; w.calls << "slider " + s; };
    c.ToggleControls = [this](const QString& s) { w.calls << "controls " + s; };
    c.TitleFieldVisible = [this] { return w.titleFieldVisible; };
    c.StartTitling = [this] { w.titleFieldVisible = true; w.calls << "start titling"; };
    c.EndTitling = [this] { w.titleFieldVisible = false; w.calls << "end titling"; };
    c.ManagerSelectedRow = [this] { return w.managerRow; };
    c.ManagerChannel = [this] { return w.managerChannel; };
    c.VolumeLevelTimerMode = [this] { return w.meterMode; };
    // Records no call, unlike most of the setters; tests read meterMode instead.
    c.SetVolumeLevelTimerMode = [this](int m) { w.meterMode = m; };
    c.SetPlayerLooping = [this](bool on) { w.calls << (on ? "loop on" : "loop off"); };
    c.ForwardMessage = [this] { w.calls << "forward"; };
    c.RewindMessage = [this] { w.calls << "rewind"; };
    c.ShowRecordButtonPressed = [this] { w.calls << "record pressed"; };
    c.StartClickTimer = [this] { w.calls << "click timer"; };
    c.CloseManager = [this] { GlobalModule::ZBMgrWindowOpen = false; w.calls << "close manager"; };
    c.ClosePalette = [this] { GlobalModule::PaletteWindowOpen = false; w.calls << "close palette"; };
    c.WindowCount = [] { return 1; };
    c.StickyCount = [this] { return int(w.stickies.size()); };
    // Returns an empty title for a position outside the list instead of failing.
    c.StickyTitle = [this](int i) { return w.stickies.value(i); };
    c.ActiveStickyPosition = [this] { return w.activeSticky; };
    c.StickyPlaying = [this](int i) { return i == w.playingSticky; };
    c.StopSticky = [this](int i) { w.calls << QStringLiteral("stop %1").arg(i); };
    c.PlaySticky = [this](int i) { w.calls << QStringLiteral("play %1").arg(i); };
    c.SetStickyVisible = [this](int i, bool v) { w.calls << QStringLiteral("%1 %2").arg(v ? "show" : "hide").arg(i); };
    // The menu bar lives as long as the process: the check marks and the enabling an
    // earlier case left go back to what this case's state gives.
    restoreDeclaredMenu();
    RecordingModule::ToolsPlayFast = RecordingModule::ToolsPlaySlow = false;
    RecordingModule::ToolsPlayReverse = RecordingModule::ToolsLoop = false;
    RecordingModule::ControlsContinuousPlay = false;
    GlobalModule::KeepPlaying = false;
    update();
    w.calls.clear();
}

void MenuTest::TearDown()
{
    platform::MessageDialog::SetPresenter({});
    Menus::ResetCalls();
    qunsetenv("ZB_TRACE");
}

}  // namespace menufix
