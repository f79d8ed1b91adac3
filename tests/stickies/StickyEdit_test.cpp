// Editing a sticky: the menu items it answers and their enabling, the commands with their
// one-level undo and redo, typing and title records, the title editor, and find and replace.

#include "StickyFixture.h"

#include "menus/Menu.h"
#include "platform/ColorDialog.h"
#include "platform/Fonts.h"
#include "platform/MenuPopUp.h"
#include "recording/RecordingModule.h"
#include "stickies/FindWindow.h"

#include <QInputMethodEvent>
#include <QTest>

#include <map>

namespace RM = RecordingModule;
using namespace stickyfix;

namespace {

// Exercises a sticky's editing commands through its own methods, real key events, the menus and
// the find window. A case usually makes a sticky with open(), runs a command and compares the
// text, the selection and UndoBuffer[1], the title of the one step that can be undone or redone.
// pass() runs the enabling rules and reads the result from the menu items. Those items, the active
// sticky and the find window are shared by all stickies, so state set for one case must be cleared
// before the next.
platform::MenuItem& item(const char* name) { return Menus::Item(QString::fromLatin1(name)); }

// The items pass() resets and reads. A case lists just the enabled ones, and the rest of this list
// is then expected to be off, so an item added here is checked in each state.
const char* const kRuled[] = {"EditUndo", "EditRedo", "EditCut", "EditCopy", "EditPaste", "EditClear", "EditSelectAll",
                              "EditFind", "EditFindFind", "EditFindNext", "StickiesFormat", "StickiesColor",
                              "StickiesTitleSticky", "StickiesFormatTextColor", "StickiesStyleBold"};

class Edit : public StickyTest {
protected:
    // The find window is closed before the base class takes the stickies down, as it works on the
    // active one.
    void TearDown() override
    {
        platform::ColorDialog::SetChooser({});
        if (QWidget* f = findWindow()) f->close();
        StickyTest::TearDown();
    }
    // Looks among the windows that exist, so a test that never used the find window does not have
    // to ask Instance() for one.
    static QWidget* findWindow()
    {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (dynamic_cast<FindWindow*>(w)) return w;
        return nullptr;
    }
    // Restores a sticky from a sample file, expands it to height 200, fills it and makes it the
    // active one. The number of open stickies goes into the file name, so the first gets "...050"
    // and the second "...051" and two notes with one title do not share a file.
    StickyWindow* open(const QString& title = "Note", const QString& text = "one two three")
    {
        const QString name = "00S2009030714050" + QString::number(StickyModule::StickyWindowArray.size()) + "_" + title + ".mov";
        putSample(name);
        StickyWindow* w = restore(name);
        w->SetHeight(200);
        w->StickyEditField.SetText(text);
        StickyModule::SetActiveSticky(w);
        return w;
    }
    // The enabling pass as the menu bar runs it with this sticky in front.
    static std::map<std::string, bool> pass(StickyWindow* w)
    {
        // All items are turned off first, so one that is on afterwards was enabled by this pass
        // and not by an earlier one.
        for (const char* n : kRuled) item(n).SetEnabled(false);
        w->Event_EnableMenuItems();
        std::map<std::string, bool> on;
        for (const char* n : kRuled) on[n] = item(n).Enabled();
        return on;
    }
};

TEST_F(Edit, TheEnablingRulesFollowTheStickysState)
{
    // make is a function and not a ready window: each sticky is created only when its turn comes,
    // after the one before has been closed.
    struct Case {
        const char* state;
        std::function<StickyWindow*()> make;
        std::set<std::string> enabled;
        const char* undoText;
        const char* redoText;
    };
    const std::set<std::string> always{"EditPaste", "EditFind", "EditFindFind"};
    // These need an expanded note: they are expected at height 200, but neither at 27 nor at 28.
    const std::set<std::string> format{"StickiesFormat", "StickiesColor", "StickiesTitleSticky", "StickiesFormatTextColor",
                                       "StickiesStyleBold"};
    // The first set is taken by value, so adding the second leaves the shared sets as they are.
    auto with = [](std::set<std::string> a, const std::set<std::string>& b) {
        a.insert(b.begin(), b.end());
        return a;
    };
    // Cut and Copy follow the selection: a cut leaves none and turns them off, its undo brings the
    // selection back and turns them on, and a find selects its match. Undo and Redo exclude each
    // other, since one record serves both.
    const Case cases[] = {
        {"new and collapsed", [&] { return newSticky(); }, always, "Undo", "Redo"},
        {"collapsed with a note and a selection",
         [&] {
             StickyWindow* w = open();
             w->SetHeight(27);
             w->StickyEditField.SetSelection(0, 3);
             return w;
         },
         with(always, {"EditCut", "EditCopy", "EditClear", "EditSelectAll"}), "Undo", "Redo"},
        {"expanded, height 28", [&] {
             StickyWindow* w = open();
             w->SetHeight(28);
             return w;
         },
         with(always, {"EditClear", "EditSelectAll"}), "Undo", "Redo"},
        {"expanded after a cut",
         [&] {
             StickyWindow* w = open();
             w->StickyEditField.SetSelection(0, 4);
             w->EditCut_Action();
             return w;
         },
         with(with(always, format), {"EditUndo", "EditClear", "EditSelectAll"}), "Undo Cut", "Redo"},
        {"after the cut was undone",
         [&] {
             StickyWindow* w = open();
             w->StickyEditField.SetSelection(0, 4);
             w->EditCut_Action();
             w->UndoRedo();
             return w;
         },
         with(with(always, format), {"EditRedo", "EditCut", "EditCopy", "EditClear", "EditSelectAll"}), "Undo", "Redo Cut"},
        {"after a successful find",
         [&] {
             StickyWindow* w = open();
             w->FindText("two");
             return w;
         },
         with(with(always, format), {"EditCut", "EditCopy", "EditClear", "EditSelectAll", "EditFindNext"}), "Undo", "Redo"},
    };
    for (const Case& c : cases) {
        StickyWindow* w = c.make();
        const auto on = pass(w);
        for (const char* n : kRuled) EXPECT_EQ(on.at(n), c.enabled.count(n) == 1) << c.state << ": " << n;
        EXPECT_EQ(item("EditUndo").Text(), c.undoText) << c.state;
        EXPECT_EQ(item("EditRedo").Text(), c.redoText) << c.state;
        // While anything records, nothing is enabled and the titles stay.
        RM::RecordingNow = true;
        const auto none = pass(w);
        for (const char* n : kRuled) EXPECT_FALSE(none.at(n)) << c.state << " recording: " << n;
        EXPECT_EQ(item("EditUndo").Text(), c.undoText) << c.state;
        // Reset before the sticky is closed and the next one made, because the flag is global.
        RM::RecordingNow = false;
        w->DeleteStickyFlag = true;
        closeSticky(w);
    }
}

TEST_F(Edit, TheCheckMarksNameTheSelectionsStyleAndTheNotesColour)
{
    // The font menu is built while the three made-up families stand for the installed ones, so the
    // indices below are the same on each machine.
    platform::Fonts::OverrideInstalledFamilies({"Alpha Sans", "Beta Serif", "Gamma Mono"});
    StickyModule::InitializeStickyMenus();
    platform::Fonts::OverrideInstalledFamilies({});
    QStringList fonts, sizes;
    // Lookup gives null past the last item of a group, which ends the loop.
    for (int i = 0; platform::MenuItem* m = Menu::Instance().Lookup("StickiesFontFont", i); ++i) fonts << m->Text();
    for (int i = 0; platform::MenuItem* m = Menu::Instance().Lookup("StickiesFormatSizeSize", i); ++i) sizes << m->Text();
    EXPECT_EQ(fonts, (QStringList{"Alpha Sans", "Beta Serif", "Gamma Mono"}));
    EXPECT_EQ(sizes.join(","), "8,9,10,11,12,14,16,18,22,24,28,32,36,48,72");

    StickyWindow* w = open();
    w->StickyEditField.SetSelection(4, 3);
    // Index 1 is Beta Serif, and index 6 of the size list is 16. Both apply to the selected "two"
    // only.
    w->StickiesFontFont_Action(1);
    w->StickiesFormatSizeSize_Action(6);
    w->StickiesStyle_Action("Bold");
    w->StickyEditField.SetBackColor(StickyModule::StickyColors[2]);
    // The enabling pass also sets the check marks, so it has to run again after each change of
    // style or selection.
    pass(w);
    EXPECT_TRUE(Menu::Instance().Lookup("StickiesFontFont", 1)->Checked());
    EXPECT_FALSE(Menu::Instance().Lookup("StickiesFontFont", 0)->Checked());
    EXPECT_TRUE(Menu::Instance().Lookup("StickiesFormatSizeSize", 6)->Checked());
    EXPECT_TRUE(item("StickiesStyleBold").Checked());
    EXPECT_FALSE(item("StickiesStylePlain").Checked());
    for (int i = 0; i < 6; ++i) EXPECT_EQ(Menu::Instance().Lookup("StickiesColorMenu", i)->Checked(), i == 2) << i;
    // A family that is not installed keeps its name: the default Arial checks no other name.
    w->StickyEditField.SetSelection(0, 3);
    // "one" was not restyled and still has the default style, so size index 4, which is 12, is
    // checked and no font is.
    pass(w);
    EXPECT_EQ(w->StickyEditField.SelStyle().family, "Arial");
    for (int i = 0; i < 3; ++i) EXPECT_FALSE(Menu::Instance().Lookup("StickiesFontFont", i)->Checked());
    EXPECT_TRUE(Menu::Instance().Lookup("StickiesFormatSizeSize", 4)->Checked());
}

TEST_F(Edit, CutUndoAndRedoRestoreTheTextItsStylesAndTheSelection)
{
    StickyWindow* w = open();
    w->StickyEditField.SetSelection(4, 3);
    w->StickiesStyle_Action("Italic");
    w->StickiesFormatSizeSize_Action(0);
    const QString text = w->StickyEditField.Text();
    const QString style = w->StickyEditField.StyleData();
    // The six characters from offset 2 are "e two ", which takes in the styled word and plain text
    // on both sides; undo therefore has to restore mixed styles.
    w->StickyEditField.SetSelection(2, 6);
    w->EditCut_Action();
    EXPECT_EQ(w->StickyEditField.Text(), "onthree");
    EXPECT_EQ(platform::StyledTextField::ClipboardText(), "e two ");
    // UndoRedo() swaps the note with the record, so the first call undoes and the second redoes.
    // The title turns from "Cut" to "Redo Cut" and back.
    w->UndoRedo();
    EXPECT_EQ(w->StickyEditField.Text(), text);
    EXPECT_EQ(w->StickyEditField.StyleData(), style);
    EXPECT_EQ(w->StickyEditField.SelStart(), 2);
    EXPECT_EQ(w->StickyEditField.SelLength(), 6);
    EXPECT_EQ(w->UndoBuffer[1], "Redo Cut");
    w->UndoRedo();
    EXPECT_EQ(w->StickyEditField.Text(), "onthree");
    EXPECT_EQ(w->UndoBuffer[1], "Cut");
    // Paste puts it back, and Clear empties the whole note at once titled Undo Clear.
    w->EditPaste_Action();
    EXPECT_EQ(w->StickyEditField.Text(), "one two three");
    // One character is selected to show that Clear ignores the selection.
    w->StickyEditField.SetSelection(0, 1);
    w->EditClear_Action();
    EXPECT_TRUE(w->StickyEditField.Text().isEmpty());
    EXPECT_EQ(item("EditUndo").Text(), "Undo Clear");
    w->UndoRedo();
    EXPECT_EQ(w->StickyEditField.Text(), "one two three");
}

TEST_F(Edit, TypingIsUndoneToTheNoteAsItWasWhenTheFieldGotTheFocus)
{
    StickyWindow* w = open();
    w->activateWindow();
    w->StickyEditField.SetFocus();
    // The note as it is at this moment is what undo returns to, so typing has to wait for the
    // focus.
    ASSERT_TRUE(QTest::qWaitFor([&] { return w->StickyEditField.hasFocus(); }, 5000));
    w->StickyEditField.SetSelection(13, 0);
    QTest::keyClicks(&w->StickyEditField, " four five");
    // Keys that change no text must leave the typing record alone.
    QTest::keyClick(&w->StickyEditField, Qt::Key_Left);
    QTest::keyClick(&w->StickyEditField, Qt::Key_Shift);
    EXPECT_EQ(w->StickyEditField.Text(), "one two three four five");
    EXPECT_EQ(w->UndoBuffer[1], "Typing");
    // The box's own Ctrl+Z is the sticky's undo.
    QTest::keyClick(&w->StickyEditField, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(w->StickyEditField.Text(), "one two three");
    EXPECT_EQ(w->UndoBuffer[1], "Redo Typing");
    // Ctrl+A selects, Ctrl+X cuts through the sticky's Cut with its record.
    QTest::keyClick(&w->StickyEditField, Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(w->StickyEditField.SelLength(), 13);
    QTest::keyClick(&w->StickyEditField, Qt::Key_X, Qt::ControlModifier);
    EXPECT_TRUE(w->StickyEditField.Text().isEmpty());
    EXPECT_EQ(w->UndoBuffer[1], "Cut");
}

// The count is 9999 whatever the length: of 12000 characters the last 2001 stay unselected, while
// "short" is taken whole with its 5.
TEST_F(Edit, SelectAllTakesAFixedCountClampedToTheNote)
{
    StickyWindow* w = open("Long", QString(12000, 'x'));
    w->EditSelectAll_Action();
    EXPECT_EQ(w->StickyEditField.SelStart(), 0);
    EXPECT_EQ(w->StickyEditField.SelLength(), 9999);
    w->StickyEditField.SetText("short");
    w->EditSelectAll_Action();
    EXPECT_EQ(w->StickyEditField.SelLength(), 5);
}

TEST_F(Edit, ACancelledColourDialogChangesNothing)
{
    StickyWindow* w = open();
    w->StickyEditField.SetSelection(0, 3);
    // Leaves a "Cut" record, which a cancelled dialog must not replace with one of its own.
    w->EditCut_Action();
    w->StickyEditField.SetSelection(0, 3);
    // The choice carries a different colour but is marked as not accepted, so using the colour
    // without looking at the mark would show.
    platform::ColorDialog::SetChooser([](const QString& prompt, const QColor& start) {
        EXPECT_EQ(prompt, "Select a Color");
        return platform::ColorDialog::Choice{start.lighter(), false};
    });
    const QString style = w->StickyEditField.StyleData();
    w->StickiesFormatTextColor_Action();
    EXPECT_EQ(w->StickyEditField.StyleData(), style);
    EXPECT_EQ(w->UndoBuffer[1], "Cut");
    platform::ColorDialog::SetChooser([](const QString&, const QColor&) { return platform::ColorDialog::Choice{Qt::blue, true}; });
    w->StickiesFormatTextColor_Action();
    EXPECT_EQ(w->StickyEditField.SelStyle().color, QColor(Qt::blue));
    EXPECT_EQ(w->UndoBuffer[1], "Text Color");
}

// Covers a rename from opening the editor to its effects: the key filter, the new title, the
// sorting of the array and the new positions. Zulu is last of three by title and moves to the
// front as Alpha.
TEST_F(Edit, TheTitleEditorRefusesNameBreakingKeysAndCommitsOnReturn)
{
    StickyWindow* bravo = open("Bravo");
    open("Mike");
    StickyWindow* zulu = open("Zulu");
    StickyModule::ArrangeStickies("Cascade");
    zulu->StickiesTitleSticky_Action();
    EXPECT_TRUE(zulu->StickyTitleField.Visible());
    EXPECT_EQ(zulu->UndoBuffer[1], "Title");
    QWidget* editor = zulu->StickyTitleField.Editor();
    // The colon, full stop and underscore are dropped with a Low sound each, three in all. In the
    // file names open() builds, an underscore and a full stop set the title apart.
    QTest::keyClicks(editor, "Al:p.h_a");
    EXPECT_EQ(zulu->StickyTitleField.Text(), "Alpha");
    EXPECT_GE(soundsPlayed("Low", 3), 3);
    QTest::keyClick(editor, Qt::Key_Return);
    EXPECT_FALSE(zulu->StickyTitleField.Visible());
    EXPECT_EQ(zulu->StickyTitle, "Alpha");
    EXPECT_EQ(StickyModule::StickyWindowArray.first(), zulu);
    // The column is cascaded again in the new order.
    EXPECT_EQ(zulu->pos(), QPoint(10, 32));
    // Each sticky in the column stands 27 pixels below the one before: 32, then 59.
    EXPECT_EQ(bravo->pos(), QPoint(10, 59));
    // Undo of a title touches only the title field.
    zulu->StickyEditField.SetText("kept");
    zulu->UndoRedo();
    // Undo brings the old title back into the field only; StickyTitle changes on Return, so it is
    // still "Alpha".
    EXPECT_EQ(zulu->StickyTitleField.Text(), "Zulu");
    EXPECT_EQ(zulu->StickyTitle, "Alpha");
    EXPECT_EQ(zulu->StickyEditField.Text(), "kept");
    zulu->UndoRedo();
    EXPECT_EQ(zulu->StickyTitleField.Text(), "Alpha");
    // Return on an empty field beeps and leaves it open.
    zulu->StickiesTitleSticky_Action();
    zulu->StickyTitleField.SetText("");
    // The same editor widget serves the second opening, so the pointer taken earlier is still
    // good.
    QTest::keyClick(editor, Qt::Key_Return);
    EXPECT_TRUE(zulu->StickyTitleField.Visible());
    EXPECT_GE(soundsPlayed("Alert"), 1);
}

// Positions count from 1 and case is ignored. Each search goes on one character after the last
// match, so "aa" is found in "aAaa" at 1, 2 and 3; the fourth fails with 0, and the fifth starts
// again at 1.
TEST_F(Edit, FindingFindsOverlappingMatchesWithoutWrapping)
{
    StickyWindow* w = open("Find", "aAaa");
    w->SetHeight(27);
    QList<int> found;
    for (int i = 0; i < 5; ++i) found << (w->FindText("aa") ? w->FindTextPosition : 0);
    EXPECT_EQ(found, (QList<int>{1, 2, 3, 0, 1}));
    // The search began on a sticky collapsed to 27; a match opens it to its full height so that it
    // can be seen.
    EXPECT_EQ(w->Height(), 200);
    EXPECT_GE(soundsPlayed("Alert"), 1);
    // Of the five searches four succeeded, with a Swish each, and one failed with an Alert.
    EXPECT_GE(soundsPlayed("Swish", 4), 4);
    // After a failed search Find Next is off until a search succeeds again.
    EXPECT_FALSE(w->FindText("zz"));
    EXPECT_FALSE(pass(w).at("EditFindNext"));
}

// One press replaces the match that is selected and selects the next, so three presses are needed
// for three matches. The button is enabled only while a match is waiting.
TEST_F(Edit, ReplaceAllReplacesOnePerPress)
{
    StickyWindow* w = open("Rep", "cat dog cat dog cat");
    FindWindow& f = FindWindow::Instance();
    EXPECT_FALSE(f.FindButton.Enabled());
    f.FindEditField.SetText("cat");
    EXPECT_TRUE(f.FindButton.Enabled());
    f.ReplaceEditField.SetText("owl");
    EXPECT_FALSE(f.ReplaceAllButton.Enabled());
    // Find searches forward from the caret.
    f.FindButton_Action();
    EXPECT_FALSE(f.ReplaceAllButton.Enabled());
    // With the caret at the start the search meets the first "cat", at offset 0.
    w->StickyEditField.SetSelection(0, 0);
    f.FindButton_Action();
    EXPECT_EQ(w->StickyEditField.SelStart(), 0);
    EXPECT_TRUE(f.ReplaceAllButton.Enabled());
    const QString undo = w->UndoBuffer[1];
    f.ReplaceAllButton_Action();
    EXPECT_EQ(w->StickyEditField.Text(), "owl dog cat dog cat");
    // The first "cat" has become "owl" and the next one, at offset 8, is selected for the
    // following press.
    EXPECT_EQ(w->StickyEditField.SelStart(), 8);
    f.ReplaceAllButton_Action();
    f.ReplaceAllButton_Action();
    EXPECT_EQ(w->StickyEditField.Text(), "owl dog owl dog owl");
    // The third press replaced the last match, and with none left the button goes off.
    EXPECT_FALSE(f.ReplaceAllButton.Enabled());
    // Replacing writes no undo record, so the title is the one from before the first press.
    EXPECT_EQ(w->UndoBuffer[1], undo);
    // With All Stickies chosen the Replace buttons change nothing.
    f.AllNotesRadio.SetValue(true);
    f.ReplaceAllButton_Action();
    EXPECT_EQ(w->StickyEditField.Text(), "owl dog owl dog owl");
}

TEST_F(Edit, FindNextSearchesTheActiveStickyWithTheFindWindowsText)
{
    StickyWindow* a = open("A", "nothing here");
    StickyWindow* b = open("B", "a needle, a needle");
    StickyModule::SetActiveSticky(b);
    FindWindow::Instance().FindEditField.SetText("needle");
    // The command is called on the first sticky but acts on the active one. Positions count from
    // 1: "needle" stands at 3 and at 13 in the second note, and the first note's position stays 0.
    a->EditFindNext_Action();
    EXPECT_EQ(b->FindTextPosition, 3);
    a->EditFindNext_Action();
    EXPECT_EQ(b->FindTextPosition, 13);
    EXPECT_EQ(a->FindTextPosition, 0);
}

}  // namespace

namespace {

// An input method delivers finished text without key presses, so it takes the way of Paste and is
// recorded under that title.
TEST_F(Edit, TextArrivingOutsideTypingGoesThroughPasteAndItsRules)
{
    StickyWindow* w = open("Ime", "abc");
    w->StickyEditField.SetSelection(3, 0);
    QInputMethodEvent e;
    e.setCommitString(" de");
    QCoreApplication::sendEvent(&w->StickyEditField, &e);
    EXPECT_EQ(w->StickyEditField.Text(), "abc de");
    EXPECT_EQ(w->UndoBuffer[1], "Paste");
    QInputMethodEvent bad;
    bad.setCommitString("^!*");
    // Text made up of refused characters is dropped and leaves the earlier record in place, so the
    // undo below still removes " de".
    QCoreApplication::sendEvent(&w->StickyEditField, &bad);
    EXPECT_EQ(w->StickyEditField.Text(), "abc de");
    w->UndoRedo();
    EXPECT_EQ(w->StickyEditField.Text(), "abc");
}

TEST_F(Edit, TheNotesRightClickMenuOffersTheEnabledItemsAndRunsTheChosenOne)
{
    StickyWindow* w = open("Menu", "right here");
    w->StickyEditField.SetSelection(0, 5);
    QStringList offered;
    // Stands in for the user: it keeps the texts offered and picks Cut. The function refers to a
    // local list, so it is removed right after the menu has run.
    platform::MenuPopUp::SetChooser([&](const QStringList& texts, const QPoint&) {
        offered = texts;
        return QStringLiteral("Cut");
    });
    w->StickyEditField.customContextMenuRequested(QPoint(10, 10));
    platform::MenuPopUp::SetChooser({});
    EXPECT_TRUE(offered.contains("Copy"));
    EXPECT_TRUE(offered.contains("Title Sticky"));
    EXPECT_TRUE(offered.contains("Yellow"));
    // Nothing has been edited yet, so Undo is disabled and left out of the menu.
    EXPECT_FALSE(offered.contains("Undo"));
    EXPECT_EQ(w->StickyEditField.Text(), " here");
    EXPECT_EQ(w->UndoBuffer[1], "Cut");
}

}  // namespace

namespace {

TEST_F(Edit, FindOpensTheFindWindowAtTop80CentredAcrossTheScreen)
{
    StickyWindow* w = open("F", "text");
    w->EditFindFind_Action();
    FindWindow& f = FindWindow::Instance();
    EXPECT_EQ(f.windowTitle(), "Find and Replace");
    EXPECT_EQ(f.size(), QSize(396, 120));
    // 442 is half of what a 1280 pixel wide screen leaves beside the window: (1280 - 396) / 2.
    EXPECT_EQ(f.pos(), QPoint(442, 80));
    EXPECT_TRUE(f.ActiveNoteRadio.Value());
    EXPECT_FALSE(f.FindButton.Enabled());
    EXPECT_FALSE(f.ReplaceButton.Enabled());
    // Opening the find window must not change the active sticky, as that is the note it searches.
    EXPECT_EQ(StickyModule::ActiveSticky(), w);
}

}  // namespace
