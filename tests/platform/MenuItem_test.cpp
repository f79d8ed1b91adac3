// The layer's menu bar: lookups, control arrays, the update pass, dispatch, the shortcut
// and activation triggers, the pop-ups.

#include "platform/Keyboard.h"
#include "platform/MenuItem.h"
#include "platform/MenuPopUp.h"
#include "platform/Windows.h"

#include <gtest/gtest.h>

#include "support/TestEnv.h"

#include <QAction>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLineEdit>
#include <QApplication>
#include <QMenu>
#include <QTest>
#include <QTimer>
#include <QWidget>

using platform::MenuBar;
using platform::MenuItem;
using Kind = MenuItem::Kind;

namespace {

// Pumps the event loop in slices of at most 10 ms until the condition holds or the time is up. The
// condition is read once more at the end, so one that came true in the last slice still counts. A
// time-out only returns false, so a caller that depends on the result has to assert it.
bool spinUntil(const std::function<bool()>& done, int ms = 3000)
{
    QElapsedTimer t;
    t.start();
    while (!done() && t.elapsed() < ms) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    return done();
}

// Sets index and auto-enable before the item is handed over, so Append sees it complete. The
// unique_ptr moves into the parent; the reference returned is borrowed from the tree. Index 0, as
// "Arr" uses below, declares the first member of a control array, while -1 stands for a plain
// item.
MenuItem& add(MenuItem& parent, const char* name, Kind kind = Kind::Item, const char* text = "", int index = -1,
              bool autoEnable = false)
{
    auto item = std::make_unique<MenuItem>(QString::fromLatin1(name), kind, QString::fromUtf8(text));
    item->Index = index;
    item->AutoEnable = autoEnable;
    return parent.Append(std::move(item));
}

// File: Open (rule), Auto (auto-enabled, handled), Idle (auto, no handler); Sub > Deep (rule)
struct SmallBar : ::testing::Test {
    // The items cover the combinations the pass tells apart: "Open" has a handler but no
    // auto-enabling, "Idle" auto-enabling but no handler, "Auto" and "Arr" both, "Deep" and
    // "Lonely" neither. So with no rule installed only "Auto" and "Arr" can come on by themselves.
    void SetUp() override
    {
        file = &add(bar, "FileMenu", Kind::Submenu, "File");
        add(*file, "Open", Kind::Item, "Open");
        add(*file, "Auto", Kind::Item, "Auto", -1, true);
        add(*file, "Idle", Kind::Item, "Idle", -1, true);
        sub = &add(*file, "Sub", Kind::Submenu, "Sub");
        add(*sub, "Deep", Kind::Item, "Deep");
        add(*sub, "Arr", Kind::Item, "Member", 0, true);
        other = &add(bar, "OtherMenu", Kind::Submenu, "Other");
        add(*other, "Lonely", Kind::Item, "Lonely");
        bar.AddMenuHandler("Auto", [this](int) { chosen << "Auto"; return true; });
        bar.AddMenuHandler("Open", [this](int) { chosen << "Open"; return false; });
        bar.AddMenuHandler("Arr", [this](int i) { chosen << QStringLiteral("Arr%1").arg(i); return false; });
    }
    bool on(const char* name) { return bar.Lookup(QString::fromLatin1(name))->Enabled(); }

    MenuBar bar;
    // These three point into the tree that bar holds and are set anew by SetUp for each test.
    MenuItem* file = nullptr;
    MenuItem* sub = nullptr;
    MenuItem* other = nullptr;
    // The log of handlers run, in order; an array's member is logged with its index, as in "Arr1".
    QStringList chosen;
};

TEST_F(SmallBar, ThePassDisablesAllThenRulesThenAutoEnablesHandledItemsAndMenusFollowTheirItems)
{
    // In the "a deep item" case the rule turns on "Deep", and "Auto" and "Arr" follow by
    // auto-enabling. "FileMenu" and "Sub" come on because each holds an enabled item; "Open" and
    // "Idle" stay off, and "OtherMenu" with them, since "Lonely" is off.
    const struct {
        const char* name;
        QStringList ruleEnables;
        QStringList enabled;    // after the pass, among every item named below
    } cases[] = {
        {"no rule", {}, {"FileMenu", "Auto", "Sub", "Arr"}},
        {"a deep item", {"Deep"}, {"FileMenu", "Auto", "Sub", "Deep", "Arr"}},
        {"the other menu's item", {"Lonely"}, {"FileMenu", "Auto", "Sub", "Arr", "OtherMenu", "Lonely"}},
        {"an item without handler", {"Idle"}, {"FileMenu", "Auto", "Idle", "Sub", "Arr"}},
    };
    // The result is collected in this order, so the expected lists above must name their items in
    // the same order.
    const QStringList all = {"FileMenu", "Open", "Auto", "Idle", "Sub", "Deep", "Arr", "OtherMenu", "Lonely"};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Everything starts enabled, so an item found disabled afterwards was turned off by the
        // pass and did not merely begin that way.
        for (const QString& n : all) bar.Lookup(n)->Enable();   // left over from before
        // The rule refers to this round's case, so it is replaced each time before Update can call
        // it.
        bar.EnableMenuItems = [&] {
            for (const QString& n : c.ruleEnables) bar.Lookup(n)->Enable();
        };
        bar.Update();
        QStringList enabled;
        for (const QString& n : all)
            if (bar.Lookup(n)->Enabled()) enabled << n;
        EXPECT_EQ(enabled, c.enabled);
    }
}

TEST_F(SmallBar, AMenuWhoseItemsAreHiddenOrDisabledIsDisabledButTheBarsMenusStillOpen)
{
    // "Arr" was the one item of "Sub" that came on by itself. With it hidden, only the disabled
    // "Deep" is left, and the next pass turns the submenu off too, both in the layer's state and
    // in Qt's action.
    bar.Lookup("Arr", 0)->SetVisible(false);
    bar.Update();
    EXPECT_FALSE(sub->Enabled());
    EXPECT_FALSE(sub->QtAction()->isEnabled());
    // For a menu of the bar the two states part: Enabled() reports the result of the pass, while
    // the Qt action stays enabled. Code that wants the pass's verdict must therefore not ask the
    // Qt action.
    EXPECT_FALSE(other->Enabled());
    // A menu of the bar opens in any case, so that opening it runs the pass.
    EXPECT_TRUE(other->QtAction()->isEnabled());
    EXPECT_FALSE(bar.Lookup("Lonely")->QtAction()->isEnabled());
}

TEST_F(SmallBar, LookupsReachAnyDepthAndArraysGrowFromTheirDeclaredMember)
{
    EXPECT_EQ(bar.Lookup("Deep")->Parent(), sub);
    EXPECT_EQ(bar.Lookup("Nothing"), nullptr);
    EXPECT_EQ(bar.Lookup("Arr", 1), nullptr);
    // Changing member 0 before the array grows shows that new members are built from the
    // declaration and not from the member's present state.
    bar.Lookup("Arr", 0)->SetText("changed");
    for (int i = 1; i <= 5; ++i) ASSERT_NE(bar.NewMember("Arr"), nullptr);
    MenuItem* m5 = bar.Lookup("Arr", 5);
    ASSERT_NE(m5, nullptr);
    EXPECT_EQ(m5->Text(), QStringLiteral("Member"));   // the declared text, not the changed one
    EXPECT_TRUE(m5->AutoEnable);
    // New members are appended at the end of the menu that holds the array, so the newest is the
    // last item of "Sub".
    EXPECT_EQ(sub->Item(sub->Count() - 1), m5);
    // Closing a member in the middle: the next one gets one more than the highest present.
    bar.Lookup("Arr", 2)->Close();
    EXPECT_EQ(bar.Lookup("Arr", 2), nullptr);
    // Members 0, 1, 3, 4 and 5 are present here. The gap at 2 is not filled; the highest index, 5,
    // gives 6.
    EXPECT_EQ(bar.NewMember("Arr")->Index, 6);
    EXPECT_EQ(bar.NewMember("Nothing"), nullptr);
    // Qt's menu must keep step with the layer's list: two declared items, five added, one closed
    // and one more added make seven in both.
    EXPECT_EQ(sub->QtMenu()->actions().size(), sub->Count());
}

TEST_F(SmallBar, ChoosingRunsTheFrontWindowsHandlerBeforeTheApplicationsAndPassesTheIndex)
{
    bar.Update();
    EXPECT_TRUE(bar.Choose(*bar.Lookup("Auto")));
    // The new member takes over auto-enabling, but it is the Update after it that makes it ready
    // to be chosen. The handler registered for "Arr" then receives index 1 and logs "Arr1".
    bar.NewMember("Arr");
    bar.Update();
    bar.Choose(*bar.Lookup("Arr", 1));
    EXPECT_EQ(chosen, (QStringList{"Auto", "Arr1"}));
    // A disabled item does nothing.
    EXPECT_FALSE(bar.Choose(*bar.Lookup("Open")));

    QWidget sticky;
    platform::Windows::Track();
    bool ownRules = false;
    // A window brings its own handlers and its own rule. "Deep" has no handler of the application
    // in this fixture, so it can be enabled and answered only through the window while that is in
    // front.
    bar.SetWindowHandlers(&sticky, {{"Deep", [this](int) { chosen << "window Deep"; return true; }}},
                          [&] { ownRules = true; bar.Lookup("Deep")->Enable(); });
    platform::Windows::BringToFront(&sticky);
    bar.Update();
    EXPECT_TRUE(ownRules);
    EXPECT_TRUE(bar.Choose(*bar.Lookup("Deep")));
    EXPECT_EQ(chosen.last(), QStringLiteral("window Deep"));
    sticky.hide();
    // Once the window is hidden its rule no longer takes part, and the pass's first step leaves
    // "Deep" disabled.
    bar.Update();
    EXPECT_FALSE(bar.Lookup("Deep")->Enabled());
}

TEST_F(SmallBar, TextsShowAmpersandsLiterallyAndChecksCanBeAFlag)
{
    MenuItem& open = *bar.Lookup("Open");
    open.SetText("Tom & Jerry");
    EXPECT_EQ(open.Text(), QStringLiteral("Tom & Jerry"));
    // Qt reads a single ampersand as the mark of a mnemonic, so the text is doubled on its way to
    // Qt while Text() keeps the plain form. A submenu's title needs the same treatment.
    EXPECT_EQ(open.QtAction()->text(), QStringLiteral("Tom && Jerry"));
    sub->SetText("R&D");
    EXPECT_EQ(sub->QtMenu()->title(), QStringLiteral("R&&D"));

    bool flag = false;
    // After binding, the caller's bool is the one place the check is kept: SetChecked writes it
    // and Checked() reads it. Qt's action holds a copy that catches up with outside changes only
    // in Update. The bool must outlive its use by the item.
    open.BindChecked(&flag);
    open.SetChecked(true);
    EXPECT_TRUE(flag);
    flag = false;   // set elsewhere: the item reads it, and the pass shows it
    EXPECT_FALSE(open.Checked());
    bar.Update();
    EXPECT_FALSE(open.QtAction()->isChecked());
}

TEST(MenuShortcuts, TheDeclaredFormBecomesQtsKeys)
{
    // Cmd maps to Qt's Ctrl, Option to Alt, and Shift stays, so "Cmd+Option+P" gives "Ctrl+Alt+P".
    // An empty text gives an empty key sequence. The portable form is compared because it does not
    // vary with platform or language.
    const struct {
        const char* text;
        const char* keys;
    } cases[] = {{"Cmd+W", "Ctrl+W"},          {"Cmd+Shift+F", "Ctrl+Shift+F"}, {"Cmd+Option+P", "Ctrl+Alt+P"},
                 {"Cmd+,", "Ctrl+,"},          {"Cmd+]", "Ctrl+]"},             {"Cmd+?", "Ctrl+?"},
                 {"", ""}};
    for (const auto& c : cases)
        EXPECT_EQ(MenuItem::ShortcutFromText(c.text).toString(QKeySequence::PortableText), QString::fromLatin1(c.keys))
            << c.text;
}

// The pass runs when a menu of the bar opens, before a shortcut acts, after a window is
// activated; a disabled item's shortcut does nothing and keys without one reach the window.
struct LiveBar : SmallBar {
    void SetUp() override
    {
        // The base builds the items first; the lookups below would find nothing without it.
        SmallBar::SetUp();
        bar.Lookup("Open")->SetKeyboardShortcut("Cmd+O");
        bar.Lookup("Deep")->SetKeyboardShortcut("Cmd+Shift+D");
        bar.AddMenuHandler("Deep", [this](int) { chosen << "Deep"; return false; });
        // Counting the calls lets a test see that a pass has run, even where no item changes.
        bar.EnableMenuItems = [this] {
            ++rules;
            if (openAllowed) bar.Lookup("Open")->Enable();
            bar.Lookup("Deep")->Enable();
        };
        window.resize(200, 100);
        bar.AttachTo(&window);
        platform::Windows::Track();
        window.show();
        window.activateWindow();
        // A fatal failure here keeps the test body from running, so no key is sent to a window
        // that never appeared.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    }
    QWidget window;
    int rules = 0;
    // The state the rule for "Open" reads. Changing it does not touch the item until the next
    // pass.
    bool openAllowed = true;
};

TEST_F(LiveBar, AShortcutRunsThePassFirstAndADisabledItemsShortcutDoesNothing)
{
    // Leaves "Open" enabled. If the key acted on that stale state, the command would run after
    // openAllowed turns false.
    bar.Update();
    openAllowed = false;   // the state changed since the last pass: the key must see it
    QTest::keyClick(&window, Qt::Key_O, Qt::ControlModifier);
    // Something that must not happen cannot be waited for, so the loop runs briefly to give a
    // wrong command the time to show up.
    QTest::qWait(20);
    EXPECT_TRUE(chosen.isEmpty());
    openAllowed = true;
    // The pass run by the refused key left "Open" disabled, so this second press can succeed only
    // if a fresh pass comes before the command.
    const int before = rules;
    QTest::keyClick(&window, Qt::Key_O, Qt::ControlModifier);
    ASSERT_TRUE(spinUntil([&] { return !chosen.isEmpty(); }));
    EXPECT_EQ(chosen, QStringList{"Open"});
    EXPECT_GT(rules, before);
    // An item inside a submenu answers its shortcut as well, in another window of ours.
    QWidget second;
    second.show();
    second.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&second));
    QTest::keyClick(&second, Qt::Key_D, Qt::ControlModifier | Qt::ShiftModifier);
    // The log already holds "Open", so last() is valid before "Deep" arrives.
    EXPECT_TRUE(spinUntil([&] { return chosen.last() == QStringLiteral("Deep"); }));
    // Also while the window with the bar is hidden.
    window.hide();
    chosen.clear();
    QTest::keyClick(&second, Qt::Key_O, Qt::ControlModifier);
    EXPECT_TRUE(spinUntil([&] { return !chosen.isEmpty(); }));
}

// A held shortcut's repeat runs no command, whether the framework marked it or not (X sends
// a repeat as a release and a press at one instant); a press a moment after the release is
// the key pressed again.
TEST_F(LiveBar, AShortcutsRepeatRunsNoCommand)
{
    platform::Keyboard::TrackHeldKeys();
    struct Case {
        const char* what;
        quint64 after;   // ms from the release to the press
        bool markedRepeat;
        int runs;
    };
    const Case cases[] = {
        {"a repeat the framework marked", 0, true, 0},
        {"a press at the release's instant", 0, false, 0},
        {"a press 90 ms after the release", 90, false, 1},
    };
    quint64 time = 100000;
    for (const Case& c : cases) {
        chosen.clear();
        // Ten seconds between the cases keep one case's release from counting for the next. The
        // third case releases at 130000 and presses at 130090, which is a new press; the second
        // has both at 120000, which is a repeat.
        time += 10000;
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_O, Qt::ControlModifier, QString());
        release.setTimestamp(time);
        QApplication::sendEvent(&window, &release);
        // This Qt test helper takes the timestamp and the repeat flag as arguments, so the
        // distance from the release is exact and does not depend on how fast the test runs.
        qt_sendShortcutOverrideEvent(&window, ulong(time + c.after), Qt::Key_O, Qt::ControlModifier, QString(),
                                     c.markedRepeat);
        QTest::qWait(50);
        EXPECT_EQ(chosen.size(), c.runs) << c.what;
    }
}

TEST_F(LiveBar, TextFieldsKeepTheirOwnEditingKeys)
{
    // An enabled Select All of the window in front, as a sticky's would be.
    MenuItem& selectAll = add(*file, "EditSelectAll", Kind::Item, "Select All");
    selectAll.SetKeyboardShortcut("Cmd+A");
    // Both a handler and a rule are given, so the command would act if the shortcut reached the
    // menu; an empty log then means the field took the key first.
    bar.SetWindowHandlers(&window, {{"EditSelectAll", [this](int) { chosen << "SelectAll"; return true; }}},
                          [&] { selectAll.Enable(); });
    QLineEdit field(&window);
    field.setText("some words");
    // Nothing is selected at the start, so the selection found later comes from the key.
    field.setCursorPosition(0);
    field.show();
    field.setFocus();
    QTest::keyClick(&field, Qt::Key_A, Qt::ControlModifier);
    QTest::qWait(20);
    EXPECT_EQ(field.selectedText(), QStringLiteral("some words"));
    EXPECT_TRUE(chosen.isEmpty());
}

// Under a modal window no other window's shortcut or command acts, whatever way it comes;
// the modal window itself answers Quit alone.
TEST_F(LiveBar, UnderAModalWindowOnlyQuitActs)
{
    MenuItem& quit = add(*file, "Quit", Kind::Quit, "Quit");
    quit.SetKeyboardShortcut("Cmd+Q");
    QWidget modal;
    // Qt applies the modality when a window is shown, so it is set before show().
    modal.setWindowModality(Qt::ApplicationModal);
    modal.show();
    modal.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&modal));
    // Three ways are tried: the key in the modal window, the key in the blocked one, and a direct
    // Choose.
    QTest::keyClick(&modal, Qt::Key_O, Qt::ControlModifier);
    QTest::keyClick(&window, Qt::Key_O, Qt::ControlModifier);
    QTest::qWait(50);
    EXPECT_FALSE(bar.Choose(*bar.Lookup("Open")));
    EXPECT_TRUE(chosen.isEmpty());
    // A window answers a shortcut through the actions added to it, so the modal window is given
    // Quit's action and not the one of "Open".
    EXPECT_TRUE(modal.actions().contains(quit.QtAction()));
    EXPECT_FALSE(modal.actions().contains(bar.Lookup("Open")->QtAction()));

    modal.close();
    window.activateWindow();
    spinUntil([&] { return QApplication::activeWindow() == &window; });
    EXPECT_TRUE(bar.Choose(*bar.Lookup("Auto")));
    QTest::keyClick(&window, Qt::Key_O, Qt::ControlModifier);
    // The log holds "Auto" from the direct choice by now, so the test looks for "Open" anywhere in
    // it.
    EXPECT_TRUE(spinUntil([&] { return chosen.contains("Open"); })) << chosen.join(", ").toStdString();
}

TEST_F(LiveBar, OpeningAMenuAndActivatingAWindowRunThePass)
{
    int before = rules;
    // exec() blocks in a loop of its own, so the closing of the pop-up has to be scheduled
    // beforehand.
    QTimer::singleShot(50, [] {
        if (QWidget* popup = QApplication::activePopupWidget()) popup->close();
    });
    file->QtMenu()->exec(QPoint(10, 10));
    EXPECT_GT(rules, before);

    // Counted afresh, so the pass of the menu just opened is not mistaken for the one the
    // activation runs.
    before = rules;
    QWidget other;
    other.show();
    other.activateWindow();
    EXPECT_TRUE(spinUntil([&] { return rules > before; }));
}

TEST_F(LiveBar, TheMenusPopUpAtAPointAsOneMenu)
{
    QStringList titles;
    // The titles are gathered while the pop-up is open and compared after PopUpAt returns. Each
    // menu of the bar appears in it as a submenu, in the order of the bar.
    QTimer::singleShot(50, [&] {
        if (auto* popup = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
            for (QAction* a : popup->actions())
                if (a->menu()) titles << a->menu()->title();
            popup->close();
        }
    });
    const int before = rules;
    bar.PopUpAt(QPoint(20, 20));
    EXPECT_EQ(titles, (QStringList{"File", "Other"}));
    EXPECT_GT(rules, before);
}

TEST(MenuPopUp, ReturnsTheChosenTextOrNothing)
{
    const QStringList texts = {"Mail", "-", "iTunes & more"};
    // Choosing gives back the text as it was passed in, with one ampersand although the action
    // shows two; closing without a choice gives an empty string. The "-" becomes a separator but
    // keeps its place, so the third text is action 2.
    for (const char* pick : {"iTunes & more", ""}) {
        QTimer::singleShot(50, [pick] {
            auto* popup = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            ASSERT_NE(popup, nullptr);
            ASSERT_EQ(popup->actions().size(), 3);
            EXPECT_TRUE(popup->actions()[1]->isSeparator());
            EXPECT_EQ(popup->actions()[2]->text(), QStringLiteral("iTunes && more"));
            if (*pick) {
                popup->setActiveAction(popup->actions()[2]);
                QTest::keyClick(popup, Qt::Key_Return);
            } else {
                popup->close();
            }
        });
        EXPECT_EQ(platform::MenuPopUp::Show(texts, QPoint(30, 30)), QString::fromUtf8(pick));
    }
    // A chooser answers in place of the pop-up, so no timer is needed here. It is shared by all
    // callers and has to be cleared, or later tests would get its answer.
    platform::MenuPopUp::SetChooser([](const QStringList& t, const QPoint&) { return t.first(); });
    EXPECT_EQ(platform::MenuPopUp::Show(texts, QPoint()), QStringLiteral("Mail"));
    platform::MenuPopUp::SetChooser({});
}

}  // namespace
