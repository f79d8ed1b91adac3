// The menu bar as built: every menu and item in order with kind, text, shortcut and
// automatic enabling, and the application's handler names.

#include "core/App.h"
#include "core/GlobalModule.h"
#include "menus/Menu.h"
#include "recording/RecordingModule.h"

#include "MenuFixture.h"

#include <gtest/gtest.h>

#include "support/TestEnv.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QTimer>
#include <QRegularExpression>

namespace {

// "{n}" stands for n blanks. Indentation is depth; fields: name, kind, text, keys, auto.
const char* const kTree[] = {
    "FileMenu|menu|File||",
    "  FileCloseWindow|item|Hide Interface|Ctrl+W|auto",
    "  UntitledMenu24|separator|-||",
    "  FileImport|item|Import Zembrolt Mobile Recordings…||",
    "  FileExport|item|Export…||",
    "  UntitledMenu23|separator|-||",
    "  FileQuit|quit|Quit Zembrolt|Ctrl+Q|auto",
    "EditMenu|menu|Edit||",
    "  EditUndo|item|Undo|Ctrl+Z|",
    "  EditRedo|item|Redo||",
    "  UntitledMenu21|separator|-||",
    "  EditCut|item|Cut|Ctrl+X|",
    "  EditCopy|item|Copy|Ctrl+C|",
    "  EditPaste|item|Paste|Ctrl+V|",
    "  EditClear|item|Clear||",
    "  EditMenuFiller|separator|-||",
    "  EditSelectAll|item|Select All|Ctrl+A|",
    "  UntitledMenu20|separator|-||",
    "  EditFind|menu|Find||",
    "    EditFindFind|item|Find…|Ctrl+F|",
    "    EditFindNext|item|Find Next|Ctrl+G|",
    "  UntitledMenu19|separator|-||",
    "  EditPreferences|prefs|Preferences…{4}||",
    "ControlsMenu|menu|Controls||",
    "  ControlsPlay|item|Play{38}space||",
    "  ControlsContinuousPlay|item|Continuous Play|Ctrl+,|",
    "  UntitledMenu17|separator|-||",
    "  ControlsNextMessage|item|Next Message{27}-->||",
    "  ControlsPreviousMessage|item|Previous Message{20}<--||",
    "  UntitledMenu16|separator|-||",
    "  ControlsIncrementChannel|item|Increment Channel{10}up arrow||",
    "  ControlsDecrementChannel|item|Decrement Channel{4}down arrow||",
    "  UntitledMenu15|separator|-||",
    "  ControlsDeleteMessage|item|Delete Message{20}delete||",
    "  ControlsDeleteAllMessages|item|Delete All Messages{6}ctrl-delete||",
    "  UntitledMenu14|separator|-||",
    "  ControlsRecord|item|Record{36}return||",
    "  ControlsPause|item|Pause|Ctrl+Alt+P|",
    "  UntitledMenu13|separator|-||",
    "  ControlsSlidebar|item|Slidebar|Ctrl+B|",
    "  ControlsTitlebar|item|Titlebar{28}|Ctrl+T|",
    "ToolsMenu|menu|Messages||",
    "  ToolsManagerMenu|item|Message Manager…|Ctrl+M|",
    "  ToolsMessagePalette|item|Message Palette…|Ctrl+D|",
    "  ToolsSpacer1|separator|-||",
    "  ToolsSimpleRecordingEditor|item|Recording Editor…|Ctrl+E|",
    "  ToolsVoiceReminder|item|New Voice Reminder…|Ctrl+N|",
    "  UntitledMenu12|separator|-||",
    "  ToolsArmRecordingTime|item|Set Recording Time|Ctrl+Alt+J|",
    "  UntitledMenu11|separator|-||",
    "  ToolsPlayFast|item|Play Fast|Ctrl+Shift+F|",
    "  ToolsPlaySlow|item|Play Slow|Ctrl+Shift+S|",
    "  ToolsPlayReverse|item|Play Reverse|Ctrl+Shift+R|",
    "  ToolsLoop|item|Loop|Ctrl+Shift+L|",
    "  UntitledMenu10|separator|-||",
    "  MessagesDisplayInputVolume|item|Display Input Volume|Ctrl+Shift+V|auto",
    "  ToolsGetInfo|item|Get Info|Ctrl+I|",
    "  UntitledMenu9|separator|-||",
    "  MessagesConvertToAAC|item|Convert to AAC||auto",
    "  UntitledMenu8|separator|-||",
    "  ToolsSelectMessage|menu|Select Message||auto",
    "CHANNELS",
    "StickiesMenu|menu|Stickies||",
    "  StickiesNewSticky|item|New Voice Sticky|Ctrl+L|",
    "  UntitledMenu7|separator|-||",
    "  StickiesFormat|menu|Format Text||",
    "    StickiesFormatFont|menu|Font||",
    "      StickiesFontFont#0|item|1st||auto",
    "    StickiesFormatSize|menu|Size||",
    "      StickiesFormatSizeSize#0|item|8||auto",
    "    StickiesFormatStyle|menu|Style||",
    "      StickiesStylePlain|item|Plain Text||auto",
    "      StickiesStyleBold|item|Bold||auto",
    "      StickiesStyleItalic|item|Italic||auto",
    "      StickiesStyleUnderline|item|Underline||auto",
    "    StickiesFormatTextColor|item|Text Color...||",
    "  StickiesColor|menu|Background Color||",
    "    StickiesColorMenu#0|item|Yellow||",
    "    StickiesColorMenu#1|item|Blue||",
    "    StickiesColorMenu#2|item|Green||",
    "    StickiesColorMenu#3|item|Pink||",
    "    StickiesColorMenu#4|item|Purple||",
    "    StickiesColorMenu#5|item|Gray||",
    "  StickiesTitleSticky|item|Title Sticky|Ctrl+Shift+T|",
    "  UntitledMenu6|separator|-||",
    "  StickiesPlayNextNote|item|Play Next Sticky|Ctrl+]|",
    "  StickiesPlayPreviousNote|item|Play Previous Sticky|Ctrl+[|",
    "  StickiesPlayAllStickies|item|Play All Stickies|Ctrl+Shift+A|",
    "  UntitledMenu5|separator|-||",
    "  StickiesArrangeStickies|menu|Arrange Stickies||",
    "    StickiesArrangeAlphabetical|item|Cascade||",
    "    StickiesArrangeTile|item|Tile||",
    "    UntitledMenu4|separator|-||",
    "    StickiesArrangeHide|item|Hide Stickies|Ctrl+Shift+H|",
    "  UntitledMenu3|separator|-||",
    "  StickiesSelectandPlay|menu|Select and Play Sticky||",
    "    StickiesSelectandPlaySticky#0|item|one||",
    "HelpMenu|menu|Help||",
    "  HelpQuickStart|item|Quick Start{7}|Ctrl+?|",
    "  HelpMoreHelp|item|Help||",
    "  HelpImporting|item|Help Importing Mobile Device Recordings||auto",
    "  UntitledMenu1|separator|-||",
    "  HelpCoolFeatures|item|Cool Features||",
    "  UntitledMenu0|separator|-||",
    "  HelpFAQ|item|FAQ||",
    "  HelpReadMe|item|Read Me…||",
    "  HelpMenuFiller0|separator|-||auto",
    "  HelpProductFeedback|item|Product Feedback||auto",
    "  HelpCheckforUpdates|item|Check for Updates||",
    "  HelpGotozembrolt|item|Go to www.zembrolt.example||auto",
    "  AppleAbout|app menu|About Zembrolt||",
    "  AppleMenuSpacer|separator|-||",
    "  AppleSoundPreferences|app menu|Sound Preferences…||",
};

// One name per handler, not per item: an array such as StickiesColorMenu appears once and its
// handler tells the elements apart by index. The test sorts the list, so the order here does not
// matter.
const char* const kHandlers[] = {
    "AppleAbout", "AppleSoundPreferences", "ControlsContinuousPlay", "ControlsDecrementChannel",
    "ControlsDeleteAllMessages", "ControlsDeleteMessage", "ControlsIncrementChannel", "ControlsNextMessage",
    "ControlsPause", "ControlsPlay", "ControlsPreviousMessage", "ControlsRecord", "ControlsSlidebar",
    "ControlsTitlebar", "EditPreferences", "FileCloseWindow", "FileExport", "FileImport", "HelpCheckforUpdates",
    "HelpCoolFeatures", "HelpFAQ", "HelpGotozembrolt", "HelpImporting", "HelpMoreHelp", "HelpProductFeedback",
    "HelpQuickStart", "HelpReadMe", "MessagesConvertToAAC", "MessagesDisplayInputVolume", "StickiesArrangeAlphabetical",
    "StickiesArrangeHide", "StickiesArrangeTile", "StickiesColor", "StickiesColorMenu", "StickiesNewSticky",
    "StickiesPlayAllStickies", "StickiesPlayNextNote", "StickiesPlayPreviousNote", "StickiesSelectandPlaySticky",
    "ToolsArmRecordingTime", "ToolsGetInfo", "ToolsLoop", "ToolsManagerMenu", "ToolsMessagePalette", "ToolsPlayFast",
    "ToolsPlayReverse", "ToolsPlaySlow", "ToolsSelectChannel10Message", "ToolsSelectChannel1Message",
    "ToolsSelectChannel2Message", "ToolsSelectChannel3Message", "ToolsSelectChannel4Message",
    "ToolsSelectChannel5Message", "ToolsSelectChannel6Message", "ToolsSelectChannel7Message",
    "ToolsSelectChannel8Message", "ToolsSelectChannel9Message", "ToolsSelectMessage", "ToolsSimpleRecordingEditor",
    "ToolsVoiceReminder"};

// Turns the table into the form that describe() produces, one string per item. The "CHANNELS" line
// becomes twenty rows, a submenu and its first message for each of ten channels.
QStringList expectedTree()
{
    QStringList out;
    for (const char* line : kTree) {
        // The titles contain characters beyond ASCII, such as the ellipsis, so the bytes are read
        // as UTF-8.
        QString l = QString::fromUtf8(line);
        if (l == QLatin1String("CHANNELS")) {
            for (int n = 1; n <= 10; ++n) {
                // Both places for the number get the same value: n = 3 gives
                // "ToolsSelectChannel3|menu|Channel 3||auto", indented by four blanks because it
                // lies two levels deep. The message row below has six.
                out << QStringLiteral("    ToolsSelectChannel%1|menu|Channel %1||auto").arg(n);
                out << QStringLiteral("      ToolsSelectChannel%1Message#0|item|Message 1||auto").arg(n);
            }
            continue;
        }
        // Finds a number in braces. "Play{38}space" becomes "Play", 38 blanks and "space"; each
        // turn removes one pair of braces, so the loop ends when none is left.
        static const QRegularExpression blanks(QStringLiteral("\\{(\\d+)\\}"));
        QRegularExpressionMatch m;
        while ((m = blanks.match(l)).hasMatch()) l.replace(m.capturedStart(), m.capturedLength(), QString(m.captured(1).toInt(), ' '));
        out << l;
    }
    return out;
}

// The names used in the table's second field. Both kinds of separator read the same, so
// AppleMenuSpacer is listed as "separator" though it belongs to the application menu.
QString kindName(const platform::MenuItem& i)
{
    using K = platform::MenuItem::Kind;
    switch (i.ItemKind()) {
    case K::Submenu: return QStringLiteral("menu");
    case K::Separator:
    case K::AppMenuSeparator: return QStringLiteral("separator");
    case K::Quit: return QStringLiteral("quit");
    case K::Prefs: return QStringLiteral("prefs");
    case K::AppMenu: return QStringLiteral("app menu");
    case K::Item: break;
    }
    return QStringLiteral("item");
}

// Walks the tree depth first and writes a parent before its children, which is the order of the
// table. The bar itself is the first parent and gets no row, so the top menus have depth 0 and no
// indentation.
void describe(const platform::MenuItem& parent, int depth, QStringList& out)
{
    for (int k = 0; k < parent.Count(); ++k) {
        const platform::MenuItem& i = *parent.Item(k);
        QString name = i.Name();
        // An index below zero marks an item that is no array element. The first sticky is written
        // "StickiesSelectandPlaySticky#0", while FileQuit has no suffix.
        if (i.Index >= 0) name += QStringLiteral("#%1").arg(i.Index);
        // The portable form spells shortcuts the same on every platform and in every language, so
        // the table can hold "Ctrl+Q" as plain text.
        out << QString(2 * depth, ' ') + name + '|' + kindName(i) + '|' + i.Text() + '|' +
                   i.Shortcut().toString(QKeySequence::PortableText) + '|' + (i.AutoEnable ? "auto" : "");
        describe(i, depth + 1, out);
    }
}

class MenuTree : public ::testing::Test {
protected:
    // Runs once for the suite and not before each case. What a case changes in the menu bar
    // therefore stays for the cases after it.
    static void SetUpTestSuite()
    {
        GlobalModule::InitializeGlobalVariables();
        // No message stored, as at a first start, whatever earlier cases of this run stored.
        for (int c = 0; c <= 11; ++c) RecordingModule::MessagesInChannel[c] = 0;
        // Static, so that the application the handlers are bound to is still there when later
        // cases choose items.
        static App app;
        Menus::Build(app);
        // Tests of other suites may have run before in this process and changed titles or added
        // elements. The declared state has to be back before InitializeMenus() works on it.
        menufix::restoreDeclaredMenu();
        GlobalModule::InitializeMenus();
    }
};

TEST_F(MenuTree, EveryMenuAndItemInOrderWithKindTextShortcutAndAutoEnable)
{
    QStringList built;
    describe(Menu::Instance(), 0, built);
    const QStringList expected = expectedTree();
    // Runs to the end of the longer list. value() gives an empty string past the end, so a missing
    // or an extra row fails as a mismatch instead of being skipped. The first difference stops the
    // test, since one inserted row would shift all that follow.
    for (int i = 0; i < std::max(built.size(), expected.size()); ++i)
        ASSERT_EQ(built.value(i), expected.value(i)) << "row " << i;
}

// Compares three sources with each other: the list above, the names bound in the menu, and the
// declaration's rows marked as handled by the application. A handler added or removed must be
// changed in each of them.
TEST_F(MenuTree, TheApplicationHandlesExactlyItsSixtyItemsAndTheyMatchTheDeclaration)
{
    QStringList expected;
    for (const char* n : kHandlers) expected << QString::fromLatin1(n);
    expected.sort();
    // Checks the list itself first, so a slip in the table is not taken for a fault of the menu.
    ASSERT_EQ(expected.size(), 60);
    // No binding without an item: the reference window's handler is bound to no name.
    EXPECT_EQ(Menu::Instance().HandlerNames(), expected);
    // Neither a handler nor an item of this name may exist; Lookup returns null for an unknown
    // name, where Menus::Item throws.
    EXPECT_FALSE(Menu::Instance().HasHandler("HelpReference"));
    EXPECT_EQ(Menu::Instance().Lookup(QStringLiteral("HelpReference")), nullptr);
    // Collects each name once. The six rows of StickiesColorMenu share one handler and would
    // otherwise be counted six times.
    QStringList declared;
    for (const Menu::Row& r : Menu::Declaration())
        if (r.appHandler && !declared.contains(r.name)) declared << r.name;
    declared.sort();
    EXPECT_EQ(declared, expected);
    // Two more names that must have no handler, which the equality above already implies but a
    // failure here would name directly.
    EXPECT_FALSE(Menu::Instance().HasHandler("EditSoundPreferences"));
    EXPECT_FALSE(Menu::Instance().HasHandler("StickiesArrangeByDate"));
}

TEST_F(MenuTree, EveryShortcutWorksInEveryWindowAndTheKeyNamesAreNoShortcuts)
{
    int shortcuts = 0;
    // Visits the items at every depth, so the shortcuts inside submenus, such as Find and Hide
    // Stickies, are checked too.
    Menu::Instance().ForEach([&](platform::MenuItem& i) {
        if (i.Shortcut().isEmpty()) return;
        ++shortcuts;
        // With Qt's application context a shortcut works whichever window of the program is
        // active, not just in the window that holds the menu.
        EXPECT_EQ(i.QtAction()->shortcutContext(), Qt::ApplicationShortcut) << qPrintable(i.Name());
    });
    // As many as there are rows with a keys field in the tree above. It also shows that the walk
    // reached the items, since the check inside it would pass unnoticed on an empty bar.
    EXPECT_EQ(shortcuts, 31);
    // These titles end in "space", "-->", "return" and "delete" as plain text. Were they real
    // shortcuts, the keys would be taken away from text fields in every window.
    for (const char* n : {"ControlsPlay", "ControlsNextMessage", "ControlsRecord", "ControlsDeleteMessage"})
        EXPECT_TRUE(Menus::Item(n).Shortcut().isEmpty()) << n;
}

TEST_F(MenuTree, ChannelSubmenusAreReachedByPositionAndChoosingAMessageSendsItsIndex)
{
    EXPECT_EQ(Menus::ChannelEntry(3).Name(), QStringLiteral("ToolsSelectChannel3"));
    // The entry is found by its place, so a channel's name can replace the title without losing
    // the entry. The new title stays until restoreDeclaredMenu() runs again.
    Menus::ChannelEntry(3).SetText("Renamed");
    // Channels count from 1 and items from 0, so channel 3 is item 2. Comparing addresses shows
    // that both ways lead to the same object, not to an equal one.
    EXPECT_EQ(Menus::Item("ToolsSelectMessage").Item(2), &Menus::ChannelEntry(3));
    // Two different failures: a position beyond the ten entries is out of bounds, while a name
    // with an index that does not exist gives a nil object. Code that catches one of them will not
    // catch the other.
    EXPECT_THROW(Menus::ChannelEntry(11), platform::OutOfBoundsException);
    EXPECT_THROW(Menus::Item("StickiesSelectandPlaySticky", 1), platform::NilObjectException);
}

TEST_F(MenuTree, TheRecordersContextualMenuReachesEveryMenu)
{
    QStringList titles;
    // Must be set up before the menu opens, because the call below does not return until the popup
    // is closed. The timer fires while the menu is up, reads its titles and closes it, which lets
    // the test go on.
    QTimer::singleShot(50, [&] {
        if (auto* popup = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
            // Takes just the entries that open a submenu, in the order shown, so separators or
            // plain items would not appear in the list.
            for (QAction* a : popup->actions())
                if (a->menu()) titles << a->menu()->title();
            popup->close();
        }
    });
    Menus::PopUpAllMenusAt(QPoint(40, 40));
    // The order is that of the menu bar, and "Messages" is the title of ToolsMenu. An empty list
    // here means that no popup was found when the timer fired.
    EXPECT_EQ(titles, (QStringList{"File", "Edit", "Controls", "Messages", "Stickies", "Help"}));
}

}  // namespace
