/*
 * Builds the menu bar from a table of rows and gives the rest of the program ways to find, update
 * and show its items. declare() writes the rows, Declaration() keeps them, and the constructor
 * turns them into a tree by their depth and ties six check marks to RecordingModule flags.
 * Menus::Build then makes the bar current and hooks App's handlers to the item names; until it has
 * run, the items exist but lead nowhere in App. Lookups and updates go through Menu::Instance(),
 * which makes the bar at the first call.
 */
#include "menus/Menu.h"

#include "core/App.h"
#include "core/GlobalModule.h"
#include "platform/RuntimeException.h"
#include "recording/RecordingModule.h"
#include "texts/LocalizationModule.h"

#include <QUrl>

#include <utility>

namespace {

using Kind = platform::MenuItem::Kind;

// The key hint becomes part of the item's text: blanks("Play", 38, "space") gives Play, 38 spaces
// and the word space. Rows with such a hint leave the shortcut column empty, so the hint binds no
// key.
QString blanks(const char* before, int n, const char* after = "")
{
    return QString::fromUtf8(before) + QString(n, QLatin1Char(' ')) + QString::fromUtf8(after);
}

// Rows stand in display order, each parent ahead of its children. The first row must have depth 0,
// and a row may be at most one level deeper than the row before it; a jump of two would leave the
// constructor with a null parent.
std::vector<Menu::Row> declare()
{
    constexpr Kind M = Kind::Submenu, I = Kind::Item, S = Kind::Separator;
    // Separators made here have autoEnable off and the plain separator kind. HelpMenuFiller0 and
    // AppleMenuSpacer are written out in full below because the first has autoEnable on and the
    // second has another kind.
    const auto sep = [](int depth, const char* name) {
        return Menu::Row{depth, QString::fromLatin1(name), Kind::Separator, QStringLiteral("-"), {}, false, -1, false};
    };
    // Row stores the index ahead of appHandler, so the last two arguments change places here. The
    // defaults describe an item with no shortcut, no automatic enabling, no handler and no control
    // array.
    const auto row = [](int depth, const char* name, Kind kind, const QString& text, const char* shortcut = "",
                        bool autoEnable = false, bool handler = false, int index = -1) {
        return Menu::Row{depth, QString::fromLatin1(name), kind, text, QString::fromLatin1(shortcut), autoEnable, index,
                         handler};
    };
    const auto t = [](const char* s) { return QString::fromUtf8(s); };
    // The two flags after the shortcut are autoEnable and then handler: "A, H" sets both, "no, H"
    // sets the handler alone, and a row that stops at the shortcut has neither.
    constexpr bool H = true, A = true, no = false;
    (void)S;

    std::vector<Menu::Row> rows = {
        row(0, "FileMenu", M, LocalizationModule::kmFileFile()),
        row(1, "FileCloseWindow", I, t("Hide Interface"), "Cmd+W", A, H),
        sep(1, "UntitledMenu24"),
        row(1, "FileImport", I, t("Import Zembrolt Mobile Recordings…"), "", no, H),
        row(1, "FileExport", I, t("Export…"), "", no, H),
        sep(1, "UntitledMenu23"),
        row(1, "FileQuit", Kind::Quit, t("Quit Zembrolt"), "Cmd+Q", A),

        row(0, "EditMenu", M, t("Edit")),
        row(1, "EditUndo", I, t("Undo"), "Cmd+Z"),
        row(1, "EditRedo", I, t("Redo")),
        sep(1, "UntitledMenu21"),
        row(1, "EditCut", I, t("Cut"), "Cmd+X"),
        row(1, "EditCopy", I, t("Copy"), "Cmd+C"),
        row(1, "EditPaste", I, t("Paste"), "Cmd+V"),
        row(1, "EditClear", I, t("Clear")),
        sep(1, "EditMenuFiller"),
        row(1, "EditSelectAll", I, t("Select All"), "Cmd+A"),
        sep(1, "UntitledMenu20"),
        row(1, "EditFind", M, t("Find")),
        row(2, "EditFindFind", I, t("Find…"), "Cmd+F"),
        row(2, "EditFindNext", I, t("Find Next"), "Cmd+G"),
        sep(1, "UntitledMenu19"),
        row(1, "EditPreferences", Kind::Prefs, blanks("Preferences…", 4), "", no, H),

        row(0, "ControlsMenu", M, t("Controls")),
        row(1, "ControlsPlay", I, blanks("Play", 38, "space"), "", no, H),
        row(1, "ControlsContinuousPlay", I, t("Continuous Play"), "Cmd+,", no, H),
        sep(1, "UntitledMenu17"),
        row(1, "ControlsNextMessage", I, blanks("Next Message", 27, "-->"), "", no, H),
        row(1, "ControlsPreviousMessage", I, blanks("Previous Message", 20, "<--"), "", no, H),
        sep(1, "UntitledMenu16"),
        row(1, "ControlsIncrementChannel", I, blanks("Increment Channel", 10, "up arrow"), "", no, H),
        row(1, "ControlsDecrementChannel", I, blanks("Decrement Channel", 4, "down arrow"), "", no, H),
        sep(1, "UntitledMenu15"),
        row(1, "ControlsDeleteMessage", I, blanks("Delete Message", 20, "delete"), "", no, H),
        row(1, "ControlsDeleteAllMessages", I, blanks("Delete All Messages", 6, "ctrl-delete"), "", no, H),
        sep(1, "UntitledMenu14"),
        row(1, "ControlsRecord", I, blanks("Record", 36, "return"), "", no, H),
        row(1, "ControlsPause", I, t("Pause"), "Cmd+Option+P", no, H),
        sep(1, "UntitledMenu13"),
        row(1, "ControlsSlidebar", I, t("Slidebar"), "Cmd+B", no, H),
        row(1, "ControlsTitlebar", I, blanks("Titlebar", 28), "Cmd+T", no, H),

        row(0, "ToolsMenu", M, t("Messages")),
        row(1, "ToolsManagerMenu", I, t("Message Manager…"), "Cmd+M", no, H),
        row(1, "ToolsMessagePalette", I, t("Message Palette…"), "Cmd+D", no, H),
        sep(1, "ToolsSpacer1"),
        row(1, "ToolsSimpleRecordingEditor", I, t("Recording Editor…"), "Cmd+E", no, H),
        row(1, "ToolsVoiceReminder", I, t("New Voice Reminder…"), "Cmd+N", no, H),
        sep(1, "UntitledMenu12"),
        row(1, "ToolsArmRecordingTime", I, t("Set Recording Time"), "Cmd+Option+J", no, H),
        sep(1, "UntitledMenu11"),
        row(1, "ToolsPlayFast", I, t("Play Fast"), "Cmd+Shift+F", no, H),
        row(1, "ToolsPlaySlow", I, t("Play Slow"), "Cmd+Shift+S", no, H),
        row(1, "ToolsPlayReverse", I, t("Play Reverse"), "Cmd+Shift+R", no, H),
        row(1, "ToolsLoop", I, t("Loop"), "Cmd+Shift+L", no, H),
        sep(1, "UntitledMenu10"),
        row(1, "MessagesDisplayInputVolume", I, t("Display Input Volume"), "Cmd+Shift+V", A, H),
        row(1, "ToolsGetInfo", I, t("Get Info"), "Cmd+I", no, H),
        sep(1, "UntitledMenu9"),
        row(1, "MessagesConvertToAAC", I, t("Convert to AAC"), "", A, H),
        sep(1, "UntitledMenu8"),
        row(1, "ToolsSelectMessage", M, t("Select Message"), "", A, H),
    };
    // The channels hang under ToolsSelectMessage, the last depth 1 row so far, which is why the
    // table is split at this point. For n = 3 the loop adds ToolsSelectChannel3 at depth 2 and
    // ToolsSelectChannel3Message at depth 3. The order matters too, since ChannelEntry finds a
    // channel by its position.
    for (int n = 1; n <= 10; ++n) {
        const QString channel = QStringLiteral("ToolsSelectChannel%1").arg(n);
        rows.push_back({2, channel, M, QStringLiteral("Channel %1").arg(n), {}, true, -1, false});
        // Each channel starts with a single message row; index 0 makes it a member of a control
        // array, where -1 would make it a plain item.
        rows.push_back({3, channel + QStringLiteral("Message"), I, t("Message 1"), {}, true, 0, true});
    }
    // Rows that share a name form a control array and differ by index: StickiesColorMenu 0 is
    // Yellow and 5 is Gray.
    const std::vector<Menu::Row> rest = {
        row(0, "StickiesMenu", M, t("Stickies")),
        row(1, "StickiesNewSticky", I, t("New Voice Sticky"), "Cmd+L", no, H),
        sep(1, "UntitledMenu7"),
        row(1, "StickiesFormat", M, t("Format Text")),
        row(2, "StickiesFormatFont", M, t("Font")),
        row(3, "StickiesFontFont", I, t("1st"), "", A, no, 0),
        row(2, "StickiesFormatSize", M, t("Size")),
        row(3, "StickiesFormatSizeSize", I, t("8"), "", A, no, 0),
        row(2, "StickiesFormatStyle", M, t("Style")),
        row(3, "StickiesStylePlain", I, t("Plain Text"), "", A),
        row(3, "StickiesStyleBold", I, t("Bold"), "", A),
        row(3, "StickiesStyleItalic", I, t("Italic"), "", A),
        row(3, "StickiesStyleUnderline", I, t("Underline"), "", A),
        row(2, "StickiesFormatTextColor", I, t("Text Color...")),
        row(1, "StickiesColor", M, t("Background Color"), "", no, H),
        row(2, "StickiesColorMenu", I, t("Yellow"), "", no, H, 0),
        row(2, "StickiesColorMenu", I, t("Blue"), "", no, H, 1),
        row(2, "StickiesColorMenu", I, t("Green"), "", no, H, 2),
        row(2, "StickiesColorMenu", I, t("Pink"), "", no, H, 3),
        row(2, "StickiesColorMenu", I, t("Purple"), "", no, H, 4),
        row(2, "StickiesColorMenu", I, t("Gray"), "", no, H, 5),
        row(1, "StickiesTitleSticky", I, t("Title Sticky"), "Cmd+Shift+T"),
        sep(1, "UntitledMenu6"),
        row(1, "StickiesPlayNextNote", I, t("Play Next Sticky"), "Cmd+]", no, H),
        row(1, "StickiesPlayPreviousNote", I, t("Play Previous Sticky"), "Cmd+[", no, H),
        row(1, "StickiesPlayAllStickies", I, t("Play All Stickies"), "Cmd+Shift+A", no, H),
        sep(1, "UntitledMenu5"),
        row(1, "StickiesArrangeStickies", M, t("Arrange Stickies")),
        row(2, "StickiesArrangeAlphabetical", I, t("Cascade"), "", no, H),
        row(2, "StickiesArrangeTile", I, t("Tile"), "", no, H),
        sep(2, "UntitledMenu4"),
        row(2, "StickiesArrangeHide", I, t("Hide Stickies"), "Cmd+Shift+H", no, H),
        sep(1, "UntitledMenu3"),
        row(1, "StickiesSelectandPlay", M, t("Select and Play Sticky")),
        row(2, "StickiesSelectandPlaySticky", I, t("one"), "", no, H, 0),

        row(0, "HelpMenu", M, t("Help")),
        row(1, "HelpQuickStart", I, blanks("Quick Start", 7), "Cmd+?", no, H),
        row(1, "HelpMoreHelp", I, t("Help"), "", no, H),
        row(1, "HelpImporting", I, t("Help Importing Mobile Device Recordings"), "", A, H),
        sep(1, "UntitledMenu1"),
        row(1, "HelpCoolFeatures", I, t("Cool Features"), "", no, H),
        sep(1, "UntitledMenu0"),
        row(1, "HelpFAQ", I, t("FAQ"), "", no, H),
        row(1, "HelpReadMe", I, t("Read Me…"), "", no, H),
        {1, QStringLiteral("HelpMenuFiller0"), Kind::Separator, QStringLiteral("-"), {}, true, -1, false},
        row(1, "HelpProductFeedback", I, t("Product Feedback"), "", A, H),
        row(1, "HelpCheckforUpdates", I, t("Check for Updates"), "", no, H),
        row(1, "HelpGotozembrolt", I, Menus::GoToText(), "", A, H),
        // The application menu's items: on this desktop they end the Help menu.
        row(1, "AppleAbout", Kind::AppMenu, t("About Zembrolt"), "", no, H),
        {1, QStringLiteral("AppleMenuSpacer"), Kind::AppMenuSeparator, QStringLiteral("-"), {}, false, -1, false},
        row(1, "AppleSoundPreferences", Kind::AppMenu, t("Sound Preferences…"), "", no, H),
    };
    rows.insert(rows.end(), rest.begin(), rest.end());
    return rows;
}

}  // namespace

const std::vector<Menu::Row>& Menu::Declaration()
{
    // Filled once, so texts that are computed, such as GoToText(), are read at the first call
    // only. A ProductURL changed later does not alter the table, not even for a bar built anew
    // after Discard.
    static const std::vector<Row> rows = declare();
    return rows;
}

// One pass over the table is enough, because parents[d] holds the item that a row of depth d hangs
// under; slot 0 is the bar itself.
Menu::Menu()
{
    // Each row's parent is the last row one level up.
    std::vector<platform::MenuItem*> parents{this};
    for (const Row& r : Declaration()) {
        auto item = std::make_unique<platform::MenuItem>(r.name, r.kind, r.text);
        item->AutoEnable = r.autoEnable;
        item->Index = r.index;
        item->SetKeyboardShortcut(r.shortcut);
        // Cutting the list ends the deeper branches. After ToolsSelectChannel1Message, at depth 3,
        // it holds five entries; ToolsSelectChannel2, at depth 2, cuts it to three, goes under
        // parents[2], which is ToolsSelectMessage, and becomes parents[3] for its own message row.
        parents.resize(size_t(r.depth) + 1);
        // The move hands the item to its parent, so its fields are set before this line; parents
        // keeps plain pointers that own nothing.
        parents.push_back(&parents[size_t(r.depth)]->Append(std::move(item)));
    }
    // The play modes and continuous play are the flags the player reads.
    Lookup(QStringLiteral("ToolsPlayFast"))->BindChecked(&RecordingModule::ToolsPlayFast);
    // Each name bound here must stay a row of the table, since the pointer from Lookup is used
    // directly.
    Lookup(QStringLiteral("ToolsPlaySlow"))->BindChecked(&RecordingModule::ToolsPlaySlow);
    Lookup(QStringLiteral("ToolsPlayReverse"))->BindChecked(&RecordingModule::ToolsPlayReverse);
    Lookup(QStringLiteral("ToolsLoop"))->BindChecked(&RecordingModule::ToolsLoop);
    Lookup(QStringLiteral("ControlsContinuousPlay"))->BindChecked(&RecordingModule::ControlsContinuousPlay);
    Lookup(QStringLiteral("MessagesDisplayInputVolume"))->BindChecked(&RecordingModule::MessagesDisplayInputVolume);
}

namespace {
// Null before the first Instance() and again after Discard.
Menu* gBar = nullptr;
}  // namespace

Menu& Menu::Instance()
{
    if (!gBar) gBar = new Menu;   // lives as long as the program
    return *gBar;
}

// gBar is already null while the destructor runs, and with no bar built the delete of a null
// pointer does nothing. The handlers go with the old bar, so a new one needs another Build, and
// references from Item() must not be kept across this call.
void Menu::Discard() { delete std::exchange(gBar, nullptr); }

namespace Menus {

// The handlers hold app by reference, so app must live as long as the bar can still call them.
void Build(App& app)
{
    Menu& bar = Menu::Instance();
    bar.MakeCurrent();
// The included list is expanded through these two macros. An entry for FileExport would bind the
// item of that name to app.FileExport_Action(). The compiler checks that the method exists, but
// the item's name is only a string and has to be kept equal to the table's by hand.
#define ZB_MENU_HANDLER(name) bar.AddMenuHandler(QStringLiteral(#name), [&app](int) { return app.name##_Action(); });
// This form passes the index on, so one handler can serve a whole control array; the plain form
// drops it.
#define ZB_MENU_HANDLER_INDEXED(name) \
    bar.AddMenuHandler(QStringLiteral(#name), [&app](int index) { return app.name##_Action(index); });
#include "menus/App_MenuHandlers.inc"
#undef ZB_MENU_HANDLER
#undef ZB_MENU_HANDLER_INDEXED
    bar.EnableMenuItems = [&app] { app.Event_EnableMenuItems(); };
}

// Callers get a reference and need no null test of their own. The item still belongs to the bar.
platform::MenuItem& Item(const QString& name)
{
    platform::MenuItem* i = Menu::Instance().Lookup(name);
    if (!i) throw platform::NilObjectException();
    return *i;
}

// Needed where a name alone is not enough: StickiesColorMenu stands for six rows, and index 2
// picks Green.
platform::MenuItem& Item(const QString& name, int index)
{
    platform::MenuItem* i = Menu::Instance().Lookup(name, index);
    if (!i) throw platform::NilObjectException();
    return *i;
}

// Channels count from 1 and children from 0, so channel 1 is child 0 and channel 10 is child 9. A
// row of another sort placed among the channels would shift this count.
platform::MenuItem& ChannelEntry(int channel)
{
    platform::MenuItem* i = Item(QStringLiteral("ToolsSelectMessage")).Item(channel - 1);
    if (!i) throw platform::OutOfBoundsException();
    return *i;
}

// Any of these four builds the bar when none exists yet, though without App's handlers until Build
// runs.
void Update() { Menu::Instance().Update(); }
void RequestUpdate() { Menu::Instance().RequestUpdate(); }
void AttachTo(QWidget* window) { Menu::Instance().AttachTo(window); }
void PopUpAllMenusAt(const QPoint& screenPos) { Menu::Instance().PopUpAt(screenPos); }

QString ProductHost()
{
    // The setting may carry a scheme or a path; the item names the bare host.
    const QUrl url = QUrl::fromUserInput(GlobalModule::ProductURL);
    // Text in which no host is found is returned as it stands, so the item still shows the
    // setting; an empty setting gives an empty string.
    return url.host().isEmpty() ? GlobalModule::ProductURL : url.host();
}

// declare() calls this while it fills the table, so ProductURL should have its value before the
// bar is first used.
QString GoToText() { return QStringLiteral("Go to ") + ProductHost(); }

}  // namespace Menus
