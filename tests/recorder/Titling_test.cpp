// Titling the current message in the field over the message display.

#include "MessagesFixture.h"

#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QFocusEvent>
#include <QTest>

using namespace recorderfix;
namespace rm = RecordingModule;

namespace {

// Supplies the title field's inner editor, which receives the test's keys, and openOn, which opens
// the field on message 1 of channel 1. The second, untitled message leaves the list with more than
// the one being edited. A failed ASSERT in openOn returns from openOn alone, and the calling test
// runs on with the failure recorded.
class Titling : public Messages {
protected:
    QWidget* editor() { return w().MessageTitleField.Editor(); }
    QString text() { return w().MessageTitleField.Text(); }
    void openOn(const QString& title)
    {
        add(1, title);
        add(1);
        makeCurrent(1, 1);
        w().ToggleMessageTitling();
        ASSERT_FALSE(w().MessageTitleField.isHidden());
    }
};

TEST_F(Titling, OpensWithTheTitleSelectedOverTheHiddenDisplay)
{
    openOn("Hello");
    EXPECT_TRUE(w().MessageCanvas.isHidden());
    EXPECT_EQ(text(), QStringLiteral("Hello"));
    EXPECT_EQ(w().MessageTitleField.SelStart(), 0);
    EXPECT_EQ(w().MessageTitleField.SelLength(), 5);
}

// Counts the keys that reach the recorder window itself.
class KeyCounter : public QObject {
public:
    int keys = 0;
    bool eventFilter(QObject*, QEvent* e) override
    {
        // Returning false lets the event go on to the window, so counting does not change what is
        // tested.
        if (e->type() == QEvent::KeyPress) ++keys;
        return false;
    }
};

TEST_F(Titling, ReturnRenamesTheFileAndRefusedCharactersAreNeverTyped)
{
    openOn("");
    // The filter sits on the window and not on the editor, so it sees a key only when the field
    // fails to consume it and Qt passes it on to the parent.
    KeyCounter window;
    w().installEventFilter(&window);
    // The colon, dot, underscore and slash are dropped, each with a Low sound, which leaves
    // "abcde". The two keys after them add the fifth sound and no text.
    QTest::keyClicks(editor(), "a:b.c_d/e");
    QTest::keyClick(editor(), Qt::Key_Tab);
    QTest::keyClick(editor(), Qt::Key_Enter, Qt::KeypadModifier);   // an ordinary key here
    EXPECT_FALSE(w().MessageTitleField.isHidden());
    EXPECT_EQ(text(), QStringLiteral("abcde"));
    EXPECT_EQ(sounds(5), QStringList({"Low", "Low", "Low", "Low", "Low"}));
    QTest::keyClick(editor(), Qt::Key_Escape);
    QTest::keyClick(editor(), Qt::Key_Up);
    EXPECT_FALSE(w().MessageTitleField.isHidden());
    EXPECT_EQ(window.keys, 0);   // the recorder's own keys never saw them

    // Pasted text is filtered like typed text: the colon and the tab go, and "xyz" lands at the
    // caret after "abcde".
    QApplication::clipboard()->setText(QStringLiteral("x:y\tz"));
    QTest::keyClick(editor(), Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(text(), QStringLiteral("abcdexyz"));

    QTest::keyClick(editor(), Qt::Key_Return);
    EXPECT_TRUE(w().MessageTitleField.isHidden());
    EXPECT_FALSE(w().MessageCanvas.isHidden());
    // Column 2 holds the title and column 1 the file name. The rename has to reach both, and the
    // file on disk as well.
    EXPECT_EQ(rm::RecordingsArray(1, 1, 2), QStringLiteral("abcdexyz"));
    EXPECT_TRUE(rm::RecordingsArray(1, 1, 1).contains("_abcdexyz.")) << rm::RecordingsArray(1, 1, 1).toStdString();
    EXPECT_TRUE(QFile::exists(path(rm::RecordingsArray(1, 1, 1))));
}

TEST_F(Titling, TheLimitStopsTypingButNeverCutsALongerTitle)
{
    openOn("A title of twenty chr");
    // End clears the opening selection; without it the first typed key would replace the whole
    // title. The title is already 21 characters long, so "xyz" finds no room.
    QTest::keyClick(editor(), Qt::Key_End);
    QTest::keyClicks(editor(), "xyz");
    EXPECT_EQ(text(), QStringLiteral("A title of twenty chr"));
    w().ToggleMessageTitling();   // a second toggle saves
    EXPECT_EQ(rm::RecordingsArray(1, 1, 2), QStringLiteral("A title of twenty chr"));
}

TEST_F(Titling, AClickElsewhereInTheRecorderDropsTheEdit)
{
    openOn("old");
    const QString name = rm::RecordingsArray(1, 1, 1);
    // The typed text replaces the selected "old", so a wrongly saved edit would show in both the
    // title and the file name.
    QTest::keyClicks(editor(), "new");
    QTest::mouseClick(&w().ChannelCanvas, Qt::LeftButton);
    EXPECT_TRUE(w().MessageTitleField.isHidden());
    EXPECT_FALSE(w().MessageCanvas.isHidden());
    EXPECT_EQ(rm::RecordingsArray(1, 1, 2), QStringLiteral("old"));
    EXPECT_EQ(rm::RecordingsArray(1, 1, 1), name);
}

TEST_F(Titling, FocusGoingToAnotherWindowDropsTheEditButItsOwnMenuKeepsIt)
{
    // The window must be active before the field opens, otherwise the editor has no real focus to
    // lose later on.
    w().activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w()));
    openOn("old");
    ASSERT_TRUE(QTest::qWaitFor([&] { return editor()->hasFocus(); }, 2000));
    // Sent by hand with the popup reason, as when a context menu opens. The editor handles it at
    // once, so no wait is needed before the check.
    QFocusEvent popup(QEvent::FocusOut, Qt::PopupFocusReason);
    QApplication::sendEvent(editor(), &popup);
    EXPECT_FALSE(w().MessageTitleField.isHidden());
    QWidget other;
    other.setGeometry(600, 400, 100, 100);
    other.show();
    other.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
    // Activation comes back through the window system, so the closing may take a few turns of the
    // event loop.
    EXPECT_TRUE(QTest::qWaitFor([&] { return w().MessageTitleField.isHidden(); }, 2000));
    EXPECT_FALSE(w().MessageCanvas.isHidden());
    EXPECT_EQ(rm::RecordingsArray(1, 1, 2), QStringLiteral("old"));
}

TEST_F(Titling, ItOpensOnlyWhenIdleWithMessagesAndNoSlideBar)
{
    add(1);
    makeCurrent(1, 1);
    // Reports whether a toggle opened the field, then puts the field and the display back by hand.
    // A second toggle would save instead, and the next case must start from the closed state.
    const auto opens = [&] {
        w().ToggleMessageTitling();
        const bool open = !w().MessageTitleField.isHidden();
        w().MessageTitleField.hide();
        w().MessageCanvas.show();
        return open;
    };
    rm::PlayingNow = true;
    EXPECT_FALSE(opens());
    rm::PlayingNow = false;
    rm::RecordingNow = true;
    EXPECT_FALSE(opens());
    rm::RecordingNow = false;
    w().SlideArea.show();
    EXPECT_FALSE(opens());
    w().SlideArea.hide();
    // The only message was added to channel 1, so channel 2 has nothing to title.
    GlobalModule::Channel = 2;
    EXPECT_FALSE(opens());
    GlobalModule::Channel = 1;
    // With every obstacle removed the same call succeeds, which shows that the refusals above came
    // from the conditions and not from the setup.
    EXPECT_TRUE(opens());
    EXPECT_TRUE(sounds().isEmpty());
}

}  // namespace
