// The defaults of the menus' calls: the windows' and the recorder's own operations. Tests
// put their own in place and ResetCalls brings these back.

#include "menus/MenuCalls.h"

#include "core/GlobalModule.h"
#include "help/AboutWindow.h"
#include "help/CoolFeaturesWindow.h"
#include "help/FAQWindow.h"
#include "help/QuickStartWindow.h"
#include "help/ReadMeWindow.h"
#include "help/ReferenceHelpWindow.h"
#include "help/UpdateWindow.h"
#include "help/ZembroltHelpWindow.h"
#include "import/SyncHelpWindow.h"
#include "import/SyncModule.h"
#include "manager/DeleteWindow.h"
#include "manager/GetInfoWindow.h"
#include "manager/MgrWindow.h"
#include "platform/Shell.h"
#include "platform/Timer.h"
#include "platform/Windows.h"
#include "recorder/window/PaletteWindow.h"
#include "recorder/window/ZBWindow.h"
#include "preferences/PreferencesWindow.h"
#include "recording/RecordingModule.h"
#include "reminders/TimedRecordingWindow.h"
#include "stickies/StickyModule.h"

namespace Menus {

namespace {

// Asked for at each call, so the functions in the table hold no pointer to the recorder window.
ZBWindow& recorder() { return platform::Implicit<ZBWindow>(); }

// In-place titling on the recorder's title field: the current title, all of it selected.
void startTitling()
{
    // The message display and the title field take turns: this hides the one and shows the other,
    // and endTitling reverses it.
    ZBWindow& w = recorder();
    w.MessageCanvas.hide();
    const int n = RecordingModule::RecordingNumber;
    // Ubound gives the last valid index, hence <= and not <. With a bound of 4, recording 4 is
    // read, while 5 or -1 gives an empty title instead of a read outside the array.
    const QString title = n >= 0 && n <= RecordingModule::RecordingsArray.Ubound(2)
                              ? RecordingModule::RecordingsArray(GlobalModule::Channel, n, 2)
                              : QString();
    w.MessageTitleField.SetText(title);
    // With the whole title selected, the first key typed replaces it.
    w.MessageTitleField.SetSelection(0, int(title.size()));
    w.MessageTitleField.show();
    // The focus comes after show() because a hidden field cannot take the keyboard.
    w.MessageTitleField.SetFocus();
}

void endTitling()
{
    ZBWindow& w = recorder();
    // The text is handed over whatever it is, even empty or unchanged; there is no way to cancel
    // here.
    RecordingModule::SetMessageTitle(w.MessageTitleField.Text());
    w.MessageTitleField.hide();
    w.MessageCanvas.show();
}

// A field of WindowCalls that is not set here stays an empty std::function, and calling it throws
// std::bad_function_call, so a new field needs its line in this function. Operations of the
// recorder are wrapped in lambdas that find the window when called; functions that need no object
// are assigned directly.
WindowCalls defaults()
{
    WindowCalls c;
    c.PlayMessage = RecordingModule::PlayMessage;
    c.RecorderVisible = [] { return recorder().isVisible(); };
    c.SetRecorderVisible = [](bool v) { recorder().setVisible(v); };
    c.ForwardMessage = [] { recorder().ForwardMessage(); };
    c.RewindMessage = [] { recorder().RewindMessage(); };
    c.channelIncrement = [] { recorder().channelIncrement(); };
    c.channelDecrement = [] { recorder().channelDecrement(); };
    c.DeleteLastMessage = [] { recorder().DeleteLastMessage(); };
    c.ToggleControls = [](const QString& s) { recorder().ToggleControls(s); };
    c.ToggleSlider = [](const QString& s) { recorder().ToggleSlider(s); };
    // isHidden() asks about the slide area alone. While the recorder itself is hidden, isVisible()
    // would answer false even for an open slide area.
    c.SlideAreaVisible = [] { return !recorder().SlideArea.isHidden(); };
    c.VolumeLevelTimerMode = [] { return recorder().VolumeLevelTimer.Mode(); };
    c.SetVolumeLevelTimerMode = [](int m) { recorder().VolumeLevelTimer.SetMode(m); };
    c.SetPlayerLooping = [](bool on) { recorder().ZBQTPlayer.SetLooping(on); };
    c.ShowRecordButtonPressed = [] {
        ZBWindow& w = recorder();
        w.Blit(w.RecordButton, 4, 3);
    };
    c.StartClickTimer = [] {
        ZBWindow& w = recorder();
        // Both globals are set before the timer starts, so its tick cannot meet values left by an
        // earlier click.
        GlobalModule::theCanvas = &w.RecordButton;
        GlobalModule::component = 4;
        w.ClickTimer.SetMode(platform::Timer::ModeSingle);
    };
    // Asks about the field alone, as SlideAreaVisible does, whether or not the recorder is on
    // screen.
    c.TitleFieldVisible = [] { return !recorder().MessageTitleField.isHidden(); };
    c.StartTitling = startTitling;
    c.EndTitling = endTitling;

    c.ShowManager = MgrWindow::ShowManager;
    c.CloseManager = MgrWindow::CloseManager;
    c.ManagerSelectedRow = MgrWindow::SelectedRow;
    // With no manager window the program's current channel stands in, so the caller gets a channel
    // either way.
    c.ManagerChannel = [] { return MgrWindow::Instance() ? MgrWindow::Instance()->MMchannel : GlobalModule::Channel; };
    // The file comes from one of two places: the tag of the row's first cell while a manager
    // exists, otherwise the queue of reminders. A row outside the range gives an empty string in
    // both.
    c.ManagerReminderFile = [](int row) {
        // The row's own file: rows and queued entries part when an entry has no row.
        if (MgrWindow* m = MgrWindow::Instance())
            return row >= 0 && row < m->MessageList.ListCount() ? m->MessageList.CellTag(row, 0) : QString();
        // Without a manager the row number is taken as a position in the queue; -1, which means no
        // selection, ends here.
        if (row < 0 || row >= RecordingModule::RemindersArray.size()) return QString();
        const QStringList f = RecordingModule::ReminderFields(RecordingModule::RemindersArray[row]);
        // Fields count from 0, so the file is the third one and an entry needs at least three; a
        // shorter entry gives an empty string.
        return f.size() > 2 ? f[2] : QString();
    };
    c.ShowPalette = PaletteWindow::ShowPalette;
    c.ClosePalette = PaletteWindow::ClosePalette;
    c.ShowDeleteWindow = DeleteWindow::ShowDialog;
    c.ShowTimedRecordingWindow = TimedRecordingWindow::ShowDialog;
    c.ShowGetInfoWindow = GetInfoWindow::ShowFromMenu;
    c.ShowPreferencesWindow = PreferencesWindow::ShowFromMenu;
    c.ShowAboutWindow = AboutWindow::ShowWindow;
    c.ShowQuickStartWindow = QuickStartWindow::ShowWindow;
    c.ShowZembroltHelpWindow = ZembroltHelpWindow::ShowWindow;
    c.ShowSyncHelpWindow = [] { platform::Implicit<SyncHelpWindow>().Show(); };
    c.ShowCoolFeaturesWindow = CoolFeaturesWindow::ShowWindow;
    c.ShowFAQWindow = FAQWindow::ShowWindow;
    c.ShowReadMeWindow = ReadMeWindow::ShowWindow;
    c.ShowReferenceHelpWindow = [] { ReferenceHelpWindow::Instance().Show(); };
    c.ShowUpdateWindowModal = UpdateWindow::ShowModal;
    c.ShowUpdateWindow = UpdateWindow::ShowWindow;
    c.Sync = SyncModule::Sync;
    c.WindowCount = [] { return int(platform::Windows::FrontToBack().size()); };
    c.ShowURL = [](const QString& url) { platform::Shell::OpenInDefaultApplication(url); };

    c.StickyCount = [] { return int(StickyModule::StickyWindowArray.size()); };
    c.StickyTitle = StickyModule::TitleAt;
    // Worked out at each call, so the position follows changes in the sticky list.
    c.ActiveStickyPosition = [] { return StickyModule::IndexOf(StickyModule::ActiveSticky()); };
    c.StickyPlaying = StickyModule::PlayingAt;
    c.StopSticky = StickyModule::StopAt;
    c.PlaySticky = StickyModule::PlayAt;
    c.SetActiveStickyColor = StickyModule::SetActiveStickyColor;
    c.SetStickyVisible = StickyModule::SetVisibleAt;
    c.ArrangeStickies = [](const QString& mode) { StickyModule::ArrangeStickies(mode); };
    c.MakeSticky = [] { StickyModule::MakeSticky(platform::FolderItem()); };
    // Only the flag is set here; playing a sticky is a separate call, PlaySticky.
    c.SetPlayAllNotes = [](bool on) { StickyModule::PlayAllNotes = on; };
    return c;
}

}  // namespace

// The table is made at the first call, so it does not depend on the order in which static objects
// of different files are set up. The reference can be written through, which lets a test replace
// one field and keep the others.
WindowCalls& Calls()
{
    static WindowCalls c = defaults();
    return c;
}

// Assigns into the same object, so a reference taken earlier from Calls() stays valid and sees the
// defaults again.
void ResetCalls() { Calls() = defaults(); }

}  // namespace Menus
