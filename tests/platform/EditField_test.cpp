/*
 * Drives a text field through the Qt editor inside it, using simulated keys, the clipboard and
 * input method events, and checks the result through the field's own interface. Single-line cases
 * cover the length limit, the character filter, and the callbacks for keys, changes and lost
 * focus. A recurring rule is that limit and filter bind what the user adds, while text set by the
 * program goes in whole. The later cases cover masked and multi-line fields, including read-only
 * text, selection, line breaks and finding the character at a position.
 */
#include "platform/EditField.h"
#include "platform/PushButton.h"

#include <gtest/gtest.h>

#include "support/TestEnv.h"

#include <QApplication>
#include <QClipboard>
#include <QInputMethodEvent>
#include <QTest>

using platform::EditField;
using platform::Key;

namespace {

// The window is declared before the field because the field takes it as parent; members are
// destroyed in reverse, so the field goes first.
struct Typing {
    QWidget window;
    EditField field{&window};
    // The cast is unchecked and holds only for kinds of field whose editor is a QLineEdit, so not
    // for a multi-line one.
    QLineEdit* line() { return static_cast<QLineEdit*>(field.Editor()); }

    void type(const QString& text) { QTest::keyClicks(line(), text); }
    void paste(const QString& text)
    {
        QApplication::clipboard()->setText(text);
        QTest::keyClick(line(), Qt::Key_V, Qt::ControlModifier);
    }
    // Delivers the whole string in one event with no key presses, so checks made only on key
    // presses would miss it.
    void commit(const QString& text)
    {
        QInputMethodEvent e;
        e.setCommitString(text);
        QApplication::sendEvent(line(), &e);
    }
};

enum class Way { Typed, Pasted, InputMethod };

struct LimitCase {
    const char* name;
    Way way;
    QString before;
    QString added;
    QString after;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// LimitCase.
void PrintTo(const LimitCase& c, std::ostream* os) { *os << c.name; }

class LengthLimit : public ::testing::TestWithParam<LimitCase> {};

TEST_P(LengthLimit, LimitsWhatTheUserAddsOnly)
{
    const LimitCase c = GetParam();
    Typing t;
    // The limit is in force before the text is set, so the longer cases also show that SetText
    // ignores it.
    t.field.SetLimitText(5);
    t.field.SetText(c.before);
    // Moves the cursor to the end without selecting, so the added text is appended and replaces
    // nothing.
    t.line()->end(false);
    if (c.way == Way::Typed) t.type(c.added);
    else if (c.way == Way::Pasted) t.paste(c.added);
    else t.commit(c.added);
    EXPECT_EQ(t.field.Text(), c.after);
}

INSTANTIATE_TEST_SUITE_P(
    AllWays, LengthLimit,
    ::testing::Values(LimitCase{"Typed", Way::Typed, "", "abcdefg", "abcde"},
                      LimitCase{"Pasted", Way::Pasted, "ab", "cdefg", "abcde"},
                      LimitCase{"InputMethod", Way::InputMethod, "abcd", "xyz", "abcdx"},
                      // A text longer than the limit that the program put there stays whole.
                      LimitCase{"TypedIntoLonger", Way::Typed, "abcdefgh", "x", "abcdefgh"},
                      LimitCase{"PastedIntoLonger", Way::Pasted, "abcdefgh", "xy", "abcdefgh"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(EditField, ProgramTextIsNeverCutAndDeletingStillWorks)
{
    Typing t;
    t.field.SetLimitText(3);
    t.field.SetText("channel name");
    EXPECT_EQ(t.field.Text(), "channel name");
    t.line()->end(false);
    QTest::keyClick(t.line(), Qt::Key_Backspace);
    EXPECT_EQ(t.field.Text(), "channel nam");
    // A selection replaced by a paste leaves room for what it removed.
    t.field.SetText("abcdef");
    t.field.SetSelection(1, 4);  // "bcde"
    // Removing "bcde" leaves "af", two characters against a limit of 3, so one character of the
    // paste fits: "a1f".
    t.paste("12345678");
    EXPECT_EQ(t.field.Text(), "a1f");
}

TEST(EditField, FilterRefusesCharactersFromEveryWayIn)
{
    Typing t;
    QString refused;
    t.field.AcceptsCharacter = [](QChar c) { return c != '\t' && c != '\r' && c != '\n' && c != ':'; };
    t.field.Refused = [&](const QString& r) { refused += r; };
    t.type("a:b");
    t.commit("c\td");
    // An empty selection at the end places the cursor there, so the next insert is appended.
    t.field.SetSelection(t.field.Text().size(), 0);
    t.line()->insert("e\rf");  // as a drop or paste puts it
    EXPECT_EQ(t.field.Text(), "abcdef");
    // The refused characters gather over all three ways in, in order: the typed colon, the
    // committed tab, the inserted carriage return.
    EXPECT_EQ(refused, ":\t\r");
    // The program's own text is not filtered.
    t.field.SetText("x:y");
    EXPECT_EQ(t.field.Text(), "x:y");
}

TEST(EditField, KeyDownRunsFirstAndCanClaimTheKey)
{
    Typing t;
    platform::PushButton ok(&t.window, "OK");
    ok.SetDefault(true);
    int pressed = 0;
    ok.Action = [&] { ++pressed; };
    QStringList seen;
    t.field.KeyDown = [&](const Key& k) {
        // Recorded before the decision, so claimed keys appear in the list too. Returning true
        // claims a key, which is why "q" never reaches the text.
        seen << k.Text;
        return k.Text == QString(QChar(13)) || k.Text == "q";
    };
    t.type("aqb");
    EXPECT_EQ(t.field.Text(), "ab");
    QTest::keyClick(t.line(), Qt::Key_Return);
    EXPECT_EQ(pressed, 0) << "a claimed Return must not reach the default button";
    // The keypad's Enter arrives as character 3 and Return as 13, so the handler can claim one and
    // let the other through.
    QTest::keyClick(t.line(), Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_EQ(pressed, 1) << "an unclaimed Enter goes on to the default button";
    EXPECT_EQ(seen, (QStringList{"a", "q", "b", QString(QChar(13)), QString(QChar(3))}));
}

TEST(EditField, TextChangeForEveryRealChangeOnly)
{
    Typing t;
    int changes = 0;
    t.field.TextChange = [&] { ++changes; };
    t.field.SetLimitText(2);
    t.type("ab");
    EXPECT_EQ(changes, 2);
    t.type("c");  // refused by the limit: nothing changed
    EXPECT_EQ(changes, 2);
    // Changes made by the program count as well, but setting the text already there does not.
    t.field.SetText("zz");
    EXPECT_EQ(changes, 3);
    t.field.SetText("zz");
    EXPECT_EQ(changes, 3);
}

TEST(EditField, LostFocusWhenFocusMovesOn)
{
    QWidget window;
    EditField a(&window), b(&window);
    int lost = 0;
    a.LostFocus = [&] { ++lost; };
    // Focus needs a shown, active window and may arrive later, hence the waiting. The first wait
    // is an ASSERT because a field that never had focus cannot lose it.
    window.show();
    QApplication::setActiveWindow(&window);
    a.SetFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return a.HasFocus(); }));
    b.SetFocus();
    EXPECT_TRUE(QTest::qWaitFor([&] { return lost == 1; }));
}

TEST(EditField, MaskedFieldNeverShowsItsCharacters)
{
    QWidget window;
    EditField pw(&window, EditField::Kind::Masked);
    QTest::keyClicks(pw.Editor(), "secret");
    EXPECT_EQ(pw.Text(), "secret");
    // Text() still returns the real characters; only their display is hidden.
    EXPECT_EQ(static_cast<QLineEdit*>(pw.Editor())->echoMode(), QLineEdit::Password);
}

TEST(EditField, MultiLineReadOnlyKeepsItsTextButSelects)
{
    QWidget window;
    EditField path(&window, EditField::Kind::MultiLine);
    // Read-only stops the user's keys, not SetText, which is called after it.
    path.SetReadOnly(true);
    path.SetText("/home/\nuser/");
    QTest::keyClicks(path.Editor(), "xyz");
    EXPECT_EQ(path.Text(), "/home/\nuser/");
    path.SetSelection(0, 8);
    // The line break counts as one character: six for "/home/", one for the break, one for "u".
    EXPECT_EQ(path.SelText(), "/home/\nu");
    EXPECT_EQ(path.SelStart(), 0);
    EXPECT_EQ(path.SelLength(), 8);
}

}  // namespace

namespace {

TEST(EditField, CharacterAtTheRightEdgeCountsWhatTheFirstLineHolds)
{
    QWidget window;
    EditField field(&window, EditField::Kind::MultiLine);
    field.SetTextFont("Arial", 10);
    field.SetScrollBars(false);
    field.Place(58, 246, 311, 26);
    field.SetText("short/");
    // Past the end of a short line the answer is the position after its last character, here 6.
    EXPECT_EQ(field.CharacterAt(field.Width(), 5), 6) << "a text that fits: its own length";
    const QString longPath = QString("/home/someone/Documents/Zembrolt/Zembrolt Recordings/").repeated(3);
    field.SetText(longPath);
    const int m = field.CharacterAt(field.Width(), 5);
    // The exact number depends on the font's metrics, so only loose bounds are checked, and below
    // only that a wider field gives more.
    EXPECT_GT(m, 20);
    EXPECT_LT(m, longPath.size());
    // A wider field holds more on its first line.
    field.Place(58, 246, 500, 26);
    EXPECT_GT(field.CharacterAt(field.Width(), 5), m);
}

TEST(EditField, CarriageReturnsBreakLinesOfAMultiLineField)
{
    QWidget window;
    EditField field(&window, EditField::Kind::MultiLine);
    field.SetText("a/\rb/\r\nc/");
    // A lone carriage return becomes a line feed, and a carriage return with line feed becomes one
    // break, not two.
    EXPECT_EQ(field.Text(), "a/\nb/\nc/");
}

}  // namespace
