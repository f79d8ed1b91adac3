/*
 * Draws the recorder window's own menu bar with four titles, tracks the mouse over them, pops up
 * the menu of the title clicked and runs the chosen command. Initialize must come first: it sets
 * the titles, the font and the positions that drawing and hit-testing use. One index from 0 to 3
 * ties together a title, its place, its entries in MenuEntries and its branch in perform. MouseIn
 * holds the title under the mouse, or -1, and MenuOpen remembers a menu that was shown. A chosen
 * entry comes back as text, so MenuEntries and perform must use the same wording.
 */
#include "otherplatform/Win32MenuCanvas.h"

#include "core/GlobalModule.h"
#include "menus/Menu.h"
#include "menus/MenuCalls.h"
#include "otherplatform/SoundPrefsWindow.h"
#include "platform/Application.h"
#include "platform/Fonts.h"
#include "platform/FolderItem.h"
#include "platform/Graphics.h"
#include "platform/MenuPopUp.h"
#include "platform/SaveFileDialog.h"
#include "platform/Shell.h"
#include "platform/Windows.h"
#include "recorder/window/ZBWindow.h"
#include "recording/RecordingModule.h"
#include "texts/LocalizationModule.h"

#include <cmath>

namespace L = LocalizationModule;

namespace {

ZBWindow& recorder() { return platform::Implicit<ZBWindow>(); }

Win32MenuCanvas::Outside defaults()
{
    Win32MenuCanvas::Outside o;
    // The functions look up the recorder window when they are called, so building this set does
    // not touch it.
    o.ActiveStateImage = [] { return recorder().ActiveStateImage; };
    o.RolloverStateImage = [] { return recorder().RolloverStateImage; };
    o.WindowOrigin = [] { return recorder().geometry().topLeft(); };
    o.RepaintWindow = [] { recorder().repaint(); };
    o.SetVolumeMeterVisible = [](bool on) { recorder().VolumeMeter.setVisible(on); };
    o.OSVersion = [] { return GlobalModule::WinOSVersion(); };
    o.Run = [](const QString& program, const QStringList& args, int timeoutMs) {
        // The program runs in the background and its exit code is dropped, so the menu does not
        // wait for it or report on it.
        platform::Shell::ExecuteInBackground(program, args, timeoutMs, [](int) {});
    };
    o.Quit = [] {
        if (auto* app = platform::Application::Instance()) app->Quit();
    };
    return o;
}

struct Layout {
    const char* name;
    int left, top, height;
    const char* font;
    int size, margin;
    int germanSize, germanMargin, frenchSize, frenchMargin;   // 0: as in English
    QColor color;
};

// One row for each interface, found by name. ZA2 in German, for example, uses size 9 and margin 2
// in place of 11 and 5.
const Layout kLayouts[] = {
    {"Rodaz", 6, 2, 15, "Microsoft Sans Serif", 10, 4, 8, 2, 0, 0, QColor(60, 60, 60)},
    {"ZA2", 94, 14, 23, "Microsoft Sans Serif", 11, 5, 9, 2, 11, 4, QColor(225, 225, 225)},
    {"Plix", 45, 2, 8, "Trebuchet MS", 8, 5, 0, 0, 0, 0, QColor(20, 20, 20)},
    {"R Avazevazo", 8, 1, 12, "Microsoft Sans Serif", 9, 4, 8, 2, 0, 0, QColor(60, 60, 60)},
};

bool isZA2() { return GlobalModule::PreferredInterFace == QLatin1String("ZA2"); }

const char* const kFAQPage = "/zembrolt/FAQs.html";
const char* const kFeedbackPage = "/feedback.html";

QString siteURL(const char* page) { return QStringLiteral("https://") + Menus::ProductHost() + QLatin1String(page); }

}  // namespace

Win32MenuCanvas::Outside& Win32MenuCanvas::Reach()
{
    // One object for the whole run; ResetReach puts the defaults back into it, so references to it
    // remain valid.
    static Outside o = defaults();
    return o;
}

void Win32MenuCanvas::ResetReach() { Reach() = defaults(); }

Win32MenuCanvas::Win32MenuCanvas(QWidget* parent) : platform::Canvas(parent) { SetTakesMouse(true); }

int Win32MenuCanvas::textWidth(const QString& text) const
{
    // Measures with the current font, so FontName and FontSize must be set before widths are asked
    // for.
    return platform::Fonts::TextWidth(text, FontName, FontSize);
}

void Win32MenuCanvas::Initialize()
{
    // This order fixes the menu indexes used everywhere else: 0 File, 1 Edit, 2 Tools, 3 Help.
    MenuText = {L::kmFileFile(), L::kmEditEdit(), L::kmToolsTools(), L::kmHelpHelp()};
    FontName = QStringLiteral("Microsoft Sans Serif");
    const QString language = L::ksLanguage();
    for (const Layout& l : kLayouts) {
        // If no row has the interface's name, position, size, margin and colour keep the values
        // they had, and just the font name above is set.
        if (GlobalModule::PreferredInterFace != QLatin1String(l.name)) continue;
        setGeometry(l.left, l.top, width(), l.height);
        FontName = QLatin1String(l.font);
        FontSize = l.size;
        MenuMargin = l.margin;
        // The size also acts as the switch: a 0, as in Plix, keeps the English size and margin.
        if (language == QLatin1String("german") && l.germanSize) {
            FontSize = l.germanSize;
            MenuMargin = l.germanMargin;
        } else if (language == QLatin1String("french") && l.frenchSize) {
            FontSize = l.frenchSize;
            MenuMargin = l.frenchMargin;
        }
        TextColor = l.color;
    }
    if (isZA2()) {
        platform::Picture light = platform::Picture::Project(QStringLiteral("win32MenuLight"));
        const platform::Picture mask = platform::Picture::Project(QStringLiteral("win32MenuLightMask"));
        if (light && mask) light.DrawIntoMask(mask);
    }
    // The margin lies on both sides of the text: a title 24 wide with margin 5 takes 34. The
    // layout loop must have run, since font and margin come from it.
    for (int i = 0; i < 4; ++i) MenuWidth[i] = textWidth(MenuText[i]) + 2 * MenuMargin;
    // Each title starts where the one before it ends. With widths 34 and 36 and a start of 0, the
    // next two begin at 34 and 70.
    for (int i = 1; i < 4; ++i) MenuX[i] = MenuX[i - 1] + MenuWidth[i - 1];
    // The canvas ends at the last title's right edge, so the area beyond it is left to the window.
    resize(MenuX[3] + MenuWidth[3], height());
}

void Win32MenuCanvas::Draw(platform::Graphics& g)
{
    g.TextFont = FontName;
    g.TextSize = FontSize;
    const Outside& o = Reach();
    // Copies the part of the window's picture that lies under the canvas, taking x() and y() as
    // the source corner, so that the bar blends into the window.
    g.DrawPicture(o.ActiveStateImage(), 0, 0, width(), height(), x(), y(), width(), height());
    // MouseIn is -1 when no title is under the mouse; the test also protects the array lookups
    // below.
    if (MouseIn >= 0 && MouseIn < 4) {
        const int k = MouseIn;
        const int h = g.StringHeight(MenuText[k], 99);
        const auto bar = [&](int grey) {
            g.ForeColor = QColor(grey, grey, grey);
            // The bar stands on the canvas's bottom edge: with a height of 23 and text 13 high it
            // starts at 4 and is 19 high.
            g.FillRect(MenuX[k], height() - h - 6, MenuWidth[k], h + 6);
        };
        // A held button comes first, so a pressed title gets the darker bar in every interface,
        // ZA2 included.
        if (platform::Canvas::MouseButtonHeld()) {
            bar(128);
        } else if (isZA2()) {
            // The source is shifted by the canvas's position and the title's, so the rollover
            // picture lines up with the background around it.
            g.DrawPicture(o.RolloverStateImage(), MenuX[k], 0, MenuWidth[k], height(), x() + MenuX[k], y(),
                          MenuWidth[k], height());
            const platform::Picture light = platform::Picture::Project(QStringLiteral("win32MenuLight"));
            const double w = textWidth(MenuText[k]);
            // Centres the light over the text: a title at 40 with margin 5, text 30 wide and a
            // light 20 wide gives 40 + 5 + 15 - 10 = 50.
            g.DrawPicture(light, int(std::lround(MenuX[k] + MenuMargin + w / 2 - light.Width() / 2.0)), 0);
        } else {
            bar(192);
        }
    }
    // The titles are drawn last, so that the highlight lies behind them.
    g.ForeColor = TextColor;
    for (int i = 0; i < 4; ++i) g.DrawString(MenuText[i], MenuX[i] + MenuMargin, height() - 3);
}

void Win32MenuCanvas::Redraw()
{
    ++RedrawCount;
    Refresh();
}

void Win32MenuCanvas::Event_Paint(platform::Graphics& g) { Draw(g); }

void Win32MenuCanvas::Event_MouseMove(int x, int y)
{
    // While a recording runs the highlight is frozen as it was; Event_MouseDown likewise opens
    // nothing.
    if (RecordingModule::RecordingNow) return;
    // In ZA2 the top 8 pixels of the canvas do not belong to the titles, so the highlight is
    // removed there.
    if (isZA2() && y < 8) {
        MouseIn = -1;
        Redraw();
        return;
    }
    // Tested from the right, with the boundary pixel going to the title on its left: with starts
    // 0, 34, 70 and 112, x = 70 is title 1 and x = 71 is title 2.
    const int title = x > MenuX[3] ? 3 : x > MenuX[2] ? 2 : x > MenuX[1] ? 1 : 0;
    // Moving within one title causes no repaint.
    if (title == MouseIn) return;
    MouseIn = title;
    Redraw();
}

void Win32MenuCanvas::Event_MouseExit()
{
    // Leaving the bar also forgets a dismissed menu, so the next click on a title opens its menu
    // at once.
    MenuOpen = false;
    MouseIn = -1;
    Redraw();
}

bool Win32MenuCanvas::Event_MouseDown(int, int)
{
    if (RecordingModule::RecordingNow) return false;
    Redraw();
    // The flag is still set when the last menu was closed without a choice. This click then just
    // clears it, so clicking the title of an open menu closes it without opening it again.
    if (MenuOpen) {
        MenuOpen = false;
        return true;
    }
    if (MouseIn >= 0) OpenMenu(MenuText[MouseIn]);
    return false;
}

void Win32MenuCanvas::Event_MouseUp(int, int) { Redraw(); }

QList<Win32MenuCanvas::Entry> Win32MenuCanvas::MenuEntries(int i)
{
    const QString sep = QStringLiteral("-");
    switch (i) {
    case 0: {
        // The menu bar item's text tells whether the stickies are shown; ShowStickies keeps it up
        // to date.
        const bool shown = Menus::Item(QStringLiteral("StickiesArrangeHide")).Text() == L::kmFileHideStickies();
        // The second text of an entry is its shortcut label, passed to the pop-up for display;
        // perform does not look at it.
        return {{L::kmFileHideInterface(), QStringLiteral("Ctrl+H")},
                {shown ? L::kmFileHideStickies() : L::kmFileShowStickies(), {}},
                {sep, {}},
                {QStringLiteral("Import Zembrolt Mobile Recordings..."), {}},
                {sep, {}},
                {L::kmFileExportMessage(), {}},
                {sep, {}},
                {L::kmFileExit(), {}}};
    }
    case 1:
        return {{L::kmEditPreferences(), {}}, {L::kmEditSoundPreferences(), {}}, {L::kmEditMicrophoneSettings(), {}}};
    case 2: {
        // The entry offers the opposite of the present state, and perform reads the direction from
        // the wording chosen.
        const bool off = !RecordingModule::MessagesDisplayInputVolume;
        return {{L::kmToolsVoiceReminder(), QStringLiteral("Ctrl+N")},
                {sep, {}},
                {off ? L::kmToolsVolumeOn() : L::kmToolsVolumeOff(), {}},
                {L::kmToolsGetInfo(), QStringLiteral("Ctrl+I")},
                {sep, {}},
                {L::kmToolsSetRecording(), QStringLiteral("Ctrl+Alt+J")},
                {sep, {}},
                {L::kmToolsNewSticky(), {}},
                {L::kmToolsCascadeStickies(), {}},
                {L::kmToolsTileStickies(), {}}};
    }
    case 3:
        return {{L::kmHelpQuickStart(), QStringLiteral("Ctrl+?")},
                {L::kmHelpZBHelp(), {}},
                {QStringLiteral("Help Importing Mobile Device Recordings"), {}},
                {L::kmHelpFAQ(), {}},
                {sep, {}},
                {L::kmHelpReadMe(), {}},
                {sep, {}},
                {L::kmHelpFeedBack(), {}},
                {sep, {}},
                {L::kmHelpUpdates(), {}},
                {sep, {}},
                {L::kmHelpAbout(), {}}};
    default:
        return {};
    }
}

void Win32MenuCanvas::ShowStickies(bool show)
{
    Menus::WindowCalls& c = Menus::Calls();
    if (show) {
        for (int i = 0; i < c.StickyCount(); ++i) c.SetStickyVisible(i, true);
    } else {
        for (int i = c.StickyCount() - 1; i >= 0; --i) c.SetStickyVisible(i, false);
    }
    // The wording names the next action, so after showing it says Hide. MenuEntries and
    // AppTrayItem::MenuTexts read it back as the state.
    Menus::Item(QStringLiteral("StickiesArrangeHide")).SetText(show ? L::kmFileHideStickies() : L::kmFileShowStickies());
}

void Win32MenuCanvas::OpenMenu(const QString& name)
{
    const int i = int(MenuText.indexOf(name));
    // A name that is not a title gives -1, and then the bar is merely redrawn.
    if (i >= 0) {
        QStringList texts, labels;
        for (const Entry& e : MenuEntries(i)) {
            texts << e.text;
            labels << e.label;
        }
        MenuOpen = true;
        // The menu opens under the title's left edge in screen coordinates: a window at (300,
        // 200), a canvas at (94, 14) and 23 high, and a title at 34 give (428, 237).
        const QPoint origin = Reach().WindowOrigin();
        const QString chosen = platform::MenuPopUp::Show(
            texts, labels, QPoint(origin.x() + x() + MenuX[i], origin.y() + y() + height()));
        // With no choice made MenuOpen stays set, which is what Event_MouseDown tests on the next
        // click.
        if (!chosen.isEmpty()) {
            MenuOpen = false;
            // False comes from an export cancelled in its dialog; the highlight is then left as it
            // is and no redraw is asked for.
            if (!perform(i, chosen)) return;
            MouseIn = -1;
        }
    }
    Redraw();
}

bool Win32MenuCanvas::perform(int i, const QString& chosen)
{
    Menus::WindowCalls& c = Menus::Calls();
    Outside& o = Reach();
    const auto is = [&chosen](const QString& text) { return chosen == text; };
    // The index limits the comparison to the texts of the menu that was open. A text that matches
    // none of them does nothing and still returns true.
    switch (i) {
    case 0:
        if (is(L::kmFileHideInterface())) {
            c.SetRecorderVisible(false);
        } else if (is(L::kmFileHideStickies())) {
            ShowStickies(false);
        } else if (is(L::kmFileShowStickies())) {
            ShowStickies(true);
        } else if (is(QStringLiteral("Import Zembrolt Mobile Recordings..."))) {
            c.Sync();
        } else if (is(L::kmFileExportMessage())) {
            // Taken before the dialog opens, so a change of the active recording meanwhile does
            // not change which file is exported.
            const platform::FolderItem file = RecordingModule::ActiveRecordingFile;
            if (file.IsNil()) return true;
            const QString target = platform::SaveFileDialog::Ask(file.Name());
            if (target.isEmpty()) return false;
            // Repaints the area the dialog covered before the copy starts, as a long copy could
            // delay it.
            o.RepaintWindow();
            platform::FolderItem(file).CopyFileTo(platform::FolderItem(target));
        } else if (is(L::kmFileExit())) {
            hide();
            o.Quit();
        }
        break;
    case 1:
        if (is(L::kmEditSoundPreferences())) {
            // QuickTime is asked first; with neither back end in use the entry does nothing.
            if (RecordingModule::mUseQuickTime)
                RecordingModule::GetSoundPreferences(true);
            else if (RecordingModule::mUseWaveAudio)
                platform::Implicit<SoundPrefsWindow>().show();
        } else if (is(L::kmEditPreferences())) {
            c.ShowPreferencesWindow();
        } else if (is(L::kmEditMicrophoneSettings())) {
            // Windows counts as 6.0 from Vista on, where the Sound control panel's recording page
            // takes the place of the older volume program in recording mode.
            if (o.OSVersion() >= 6.0f)
                o.Run(QStringLiteral("control"), {QStringLiteral("mmsys.cpl,,1")}, 30000);
            else
                o.Run(QStringLiteral("sndvol32.exe"), {QStringLiteral("-R")}, 6000);
        }
        break;
    case 2:
        if (is(L::kmToolsVoiceReminder())) {
            RecordingModule::SendToReminder();
        } else if (is(L::kmToolsVolumeOn()) || is(L::kmToolsVolumeOff())) {
            // The chosen wording gives the direction; the timer mode, the meter and the menu
            // item's check mark are then set together, so that they agree.
            const bool on = is(L::kmToolsVolumeOn());
            c.SetVolumeLevelTimerMode(on ? 2 : 0);
            o.SetVolumeMeterVisible(on);
            Menus::Item(QStringLiteral("MessagesDisplayInputVolume")).SetChecked(on);
        } else if (is(L::kmToolsGetInfo())) {
            c.ShowGetInfoWindow();
        } else if (is(L::kmToolsSetRecording())) {
            c.ShowTimedRecordingWindow();
        } else if (is(L::kmToolsNewSticky())) {
            c.MakeSticky();
        } else if (is(L::kmToolsCascadeStickies())) {
            c.ArrangeStickies(QStringLiteral("Cascade"));
        } else if (is(L::kmToolsTileStickies())) {
            c.ArrangeStickies(QStringLiteral("Tile"));
        }
        break;
    case 3:
        // Most help entries open windows of the program; the FAQ and feedback entries open web
        // pages, whose host siteURL takes from Menus::ProductHost.
        if (is(L::kmHelpQuickStart())) c.ShowQuickStartWindow();
        else if (is(L::kmHelpZBHelp())) c.ShowZembroltHelpWindow();
        else if (is(QStringLiteral("Help Importing Mobile Device Recordings"))) c.ShowSyncHelpWindow();
        else if (is(L::kmHelpFAQ())) c.ShowURL(siteURL(kFAQPage));
        else if (is(L::kmHelpReadMe())) c.ShowReadMeWindow();
        else if (is(L::kmHelpFeedBack())) c.ShowURL(siteURL(kFeedbackPage));
        else if (is(L::kmHelpUpdates())) c.ShowUpdateWindow();
        else if (is(L::kmHelpAbout())) c.ShowAboutWindow();
        break;
    default:
        break;
    }
    return true;
}
