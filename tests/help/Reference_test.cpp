// The reference window: its text, index and picture, its single instance, the controls that
// change nothing, and the controls that follow the window's edges.

#include "help/ReferenceHelpWindow.h"

#include <gtest/gtest.h>

#include "core/App.h"
#include "menus/MenuCalls.h"
#include "platform/Fonts.h"
#include "platform/Windows.h"
#include "support/TestEnv.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QPointer>
#include <QScrollBar>
#include <QTest>

#include <functional>

namespace {

using W = ReferenceHelpWindow;

// Closing leaves the deletion to a posted event, and no event loop runs between tests, so the
// event is delivered here by hand. The reference is dead afterwards: this must be a test's last
// use of the window.
void discard(QWidget& w)
{
    w.close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// A window that is closed but not yet deleted is hidden, so it does not count.
int referenceWindows()
{
    int n = 0;
    for (QWidget* w : platform::Windows::FrontToBack()) n += dynamic_cast<W*>(w) && w->isVisible();
    return n;
}

// The cast is unchecked and holds as long as the text area's editor is a QPlainTextEdit.
QPlainTextEdit& textEditor(W& w) { return *static_cast<QPlainTextEdit*>(w.HelpText.Editor()); }

// Puts each row's kind and text into one string, so a single comparison covers the order, the
// captions and which rows are folders.
QStringList rows(const W& w)
{
    QStringList out;
    for (int i = 0; i < w.IndexListBox.ListCount(); ++i)
        out << (w.IndexListBox.RowIsFolder(i) ? "folder " : "row ") + w.IndexListBox.List(i);
    return out;
}

// The positions matter too: the folders are rows 0, 2 and 5, and the gestures below address rows
// by these numbers.
const QStringList kRows = {"folder Introduction",    "row Overview",    "folder Recording Messages",
                           "row Recording Channels", "row Audio Compression", "folder Playing Messages",
                           "row Navigation (Interface)", "row Play",  "row Scroll Mode"};

// Gives the place in window coordinates. The picture's parent is the text area, so its own pos()
// would be relative to that and not comparable with the others.
QRect place(const QWidget& c) { return QRect(platform::Controls::WindowPosition(&c), c.size()); }

TEST(Reference, TheHandlerShowsTheWindowWithItsTextIndexAndPicture)
{
    Menus::ResetCalls();
    App app;
    // The handler answers false although it has done its work and the window is open.
    EXPECT_FALSE(app.HelpReference_Action());
    ASSERT_EQ(referenceWindows(), 1);
    W& w = W::Instance();
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Zembrolt Reference"));
    EXPECT_EQ(w.size(), QSize(638, 626));
    // A window of fixed size has equal minimum and maximum sizes; this one must stay resizable
    // even though it has no maximize button.
    EXPECT_NE(w.minimumSize(), w.maximumSize());
    const Qt::WindowFlags f = w.windowFlags();
    EXPECT_TRUE(f & Qt::WindowCloseButtonHint);
    EXPECT_TRUE(f & Qt::WindowMinimizeButtonHint);
    EXPECT_FALSE(f & Qt::WindowMaximizeButtonHint);

    EXPECT_EQ(w.IndexListBox.Heading(), QStringLiteral("Index"));
    EXPECT_EQ(rows(w), kRows);
    EXPECT_EQ(w.SearchButton.Caption(), QStringLiteral("Search"));
    EXPECT_TRUE(w.SearchButton.Default());
    EXPECT_EQ(w.SearchButton.size(), QSize(74, 20));
    EXPECT_EQ(w.BevelButton1.Caption(), QStringLiteral("<"));
    EXPECT_EQ(w.BevelButton2.Caption(), QStringLiteral(">"));
    // Without a focus policy a click on an arrow leaves the keyboard where it was.
    EXPECT_EQ(w.BevelButton1.focusPolicy(), Qt::NoFocus);
    EXPECT_EQ(w.BevelButton2.focusPolicy(), Qt::NoFocus);

    QPlainTextEdit& text = textEditor(w);
    EXPECT_EQ(text.font(), platform::Fonts::Make(QStringLiteral("Times"), 14));
    EXPECT_EQ(text.verticalScrollBarPolicy(), Qt::ScrollBarAsNeeded);
    EXPECT_EQ(text.horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    EXPECT_EQ(text.palette().color(QPalette::Text), QColor(Qt::black));
    EXPECT_EQ(text.palette().color(QPalette::Base), QColor(Qt::white));

    // The headings in their order, the list's twenty empty lines before the recording section.
    const QString t = w.HelpText.Text();
    EXPECT_TRUE(t.startsWith("(Note: this reference material is under construction)\n\nIntroduction\n"));
    // Each search starts at the previous heading and must land further on, which proves the order.
    // A missing heading gives -1 and fails the same comparison.
    qsizetype at = 0;
    for (const char* heading : {"\nOverview\n", "\n1. ", "\n2. ", "\n3. ", "\nRecording Messages\n",
                                "\nPlaying Messages\n", "\nSending Voice email\n"}) {
        const qsizetype next = t.indexOf(QString::fromUtf8(heading), at);
        EXPECT_GT(next, at) << heading;
        at = next;
    }
    // Twenty empty lines take 21 newlines, since the first one ends the line before them. The next
    // check rules out a longer run, so the count is exact.
    EXPECT_TRUE(t.contains(QString(21, QLatin1Char('\n')) + "Recording Messages\n"));
    EXPECT_FALSE(t.contains(QString(22, QLatin1Char('\n'))));
    EXPECT_TRUE(t.contains("someone@example.com") && t.contains("smtp.example.com"));
    EXPECT_FALSE(t.contains('\r'));

    // QRect keeps the two points as given, without sorting them. Line2 runs upwards from y = 211
    // to 191, so a line with swapped ends would not compare equal.
    const auto ends = [](const platform::Line& l) { return QRect(QPoint(l.X1(), l.Y1()), QPoint(l.X2(), l.Y2())); };
    EXPECT_EQ(ends(w.Line1), QRect(QPoint(0, 38), QPoint(510, 38)));
    EXPECT_EQ(ends(w.Line2), QRect(QPoint(178, 211), QPoint(178, 191)));
    EXPECT_EQ(ends(w.Line3), QRect(QPoint(180, 211), QPoint(180, 191)));
    EXPECT_EQ(w.Line2.Color(), QColor(127, 127, 127));
    EXPECT_EQ(w.Rectangle1.BottomRightColor, QColor(204, 204, 204));

    // The picture lies over the text, at its place in the window.
    EXPECT_EQ(w.Canvas1.parentWidget(), &w.HelpText);
    EXPECT_EQ(place(w.Canvas1), QRect(295, 367, 269, 223));
    EXPECT_FALSE(w.Canvas1.CachedImage.IsNull());
    // The image in the cache must equal the project's picture, not merely be present.
    EXPECT_EQ(w.Canvas1.CachedImage, platform::Picture::Project(QStringLiteral("ZBStickyHelp")));
    discard(w);
}

TEST(Reference, ShowingItAgainBringsTheOneWindowToTheFront)
{
    W& w = W::Instance();
    w.Show();
    // Moved off its opening place, so the last checks can tell whether a second Show() places the
    // window anew.
    w.move(30, 40);
    QWidget other;
    other.show();
    // Another window has to be in front first, or the later check for the front would prove
    // nothing.
    platform::Windows::BringToFront(&other);
    ASSERT_EQ(platform::Windows::FrontToBack().first(), &other);
    EXPECT_EQ(&W::Instance(), &w);
    W::Instance().Show();
    EXPECT_EQ(platform::Windows::FrontToBack().first(), &w);
    EXPECT_EQ(referenceWindows(), 1);
    EXPECT_EQ(w.pos(), QPoint(30, 40));
    // Filling the index a second time would give eighteen rows here.
    EXPECT_EQ(rows(w), kRows);
    discard(w);
}

TEST(Reference, ClosingEndsItAndTheNextOneHasNineRowsAgain)
{
    // The QPointer lets the test see the deletion itself, which a plain reference could not show.
    QPointer<W> first = &W::Instance();
    first->Show();
    first->close();
    // Reached before the closed window is gone, it is already a new one.
    W& second = W::Instance();
    EXPECT_NE(&second, first.data());
    // Delivers the pending deletion of the first window. The second one must come through it
    // untouched.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(first.isNull());
    second.Show();
    EXPECT_EQ(rows(second), kRows);
    EXPECT_EQ(referenceWindows(), 1);
    discard(second);
}

// One thing a user can do to the window. The action may hold expectations of its own, which show
// that the gesture really arrived before the test checks that it changed nothing else.
struct Gesture {
    const char* name;
    std::function<void(W&)> act;
};
// Found by googletest when it prints the parameter; without it a failure would show the raw bytes
// of the struct.
void PrintTo(const Gesture& g, std::ostream* os) { *os << g.name; }

class ReferenceInert : public ::testing::TestWithParam<Gesture> {};

// Sets up a scrolled text and a selected row, performs the gesture and compares. The selected row
// is not compared, because several gestures change it on purpose.
TEST_P(ReferenceInert, LeavesTheTextItsScrollAndTheIndexAsTheyWere)
{
    W& w = W::Instance();
    w.Show();
    QPlainTextEdit& text = textEditor(w);
    QScrollBar* bar = text.verticalScrollBar();
    // The text needs room to scroll: from a maximum of 21 on, the middle is at least 10, so a jump
    // to the top or to the end would both be noticed.
    ASSERT_GT(bar->maximum(), 20);
    bar->setValue(bar->maximum() / 2);
    const int scrolled = bar->value();
    const QString before = w.HelpText.Text();
    w.IndexListBox.SetListIndex(1);

    GetParam().act(w);
    // Lets queued reactions happen before the comparison, so that a late change is caught as well.
    QCoreApplication::processEvents();

    EXPECT_EQ(w.HelpText.Text(), before);
    EXPECT_EQ(bar->value(), scrolled);
    EXPECT_EQ(rows(w), kRows);
    discard(w);
}

INSTANTIATE_TEST_SUITE_P(
    Gestures, ReferenceInert,
    ::testing::Values(
        Gesture{"SelectEveryRow",
                [](W& w) {
                    for (int i = 0; i < w.IndexListBox.ListCount(); ++i) w.IndexListBox.SetListIndex(i);
                }},
        Gesture{"ClickARow",
                [](W& w) {
                    // The rows after a folder are top-level items too, so item 6 is "Navigation
                    // (Interface)". The rectangle is in viewport coordinates, which is why the
                    // click goes to the viewport.
                    const QRect r = w.IndexListBox.visualItemRect(w.IndexListBox.topLevelItem(6));
                    QTest::mouseClick(w.IndexListBox.viewport(), Qt::LeftButton, {}, r.center());
                    EXPECT_EQ(w.IndexListBox.ListIndex(), 6);
                }},
        Gesture{"TypeInTheSearchField",
                [](W& w) {
                    QTest::keyClicks(w.EditField1.Editor(), QStringLiteral("channel"));
                    EXPECT_EQ(w.EditField1.Text(), QStringLiteral("channel"));
                }},
        Gesture{"PressSearch",
                [](W& w) {
                    int pressed = 0;
                    QObject counting;
                    // The local object is the connection's context: the connection ends with it,
                    // before the captured counter goes out of scope.
                    QObject::connect(&w.SearchButton, &QPushButton::clicked, &counting, [&] { ++pressed; });
                    w.SearchButton.Push();
                    EXPECT_EQ(pressed, 1);
                }},
        Gesture{"ReturnInTheSearchField",
                [](W& w) {
                    int pressed = 0;
                    QObject counting;
                    QObject::connect(&w.SearchButton, &QPushButton::clicked, &counting, [&] { ++pressed; });
                    QTest::keyClicks(w.EditField1.Editor(), QStringLiteral("play"));
                    // Return reaches the button because it is the window's default one. Exactly
                    // one press is expected, so the key must not be handled twice.
                    QTest::keyClick(w.EditField1.Editor(), Qt::Key_Return);
                    EXPECT_EQ(pressed, 1);
                }},
        Gesture{"ClickTheArrows",
                [](W& w) {
                    QTest::mouseClick(&w.BevelButton1, Qt::LeftButton);
                    QTest::mouseClick(&w.BevelButton2, Qt::LeftButton);
                }},
        Gesture{"OpenEveryFolder", [](W& w) {
                    // The row numbers stay valid through the loop only because opening a folder
                    // adds no rows; added rows would also show up in the comparison with kRows.
                    for (int row : {0, 2, 5}) {
                        w.IndexListBox.SetExpanded(row, true);
                        EXPECT_TRUE(w.IndexListBox.Expanded(row)) << row;
                    }
                }}));

TEST(Reference, TheTextCanBeSelectedButNotEdited)
{
    W& w = W::Instance();
    w.Show();
    const QString before = w.HelpText.Text();
    QWidget* editor = w.HelpText.Editor();
    // The keys go straight to the editor widget, so it is the editor that must refuse them.
    QTest::keyClicks(editor, QStringLiteral("xyz"));
    QTest::keyClick(editor, Qt::Key_Backspace);
    QTest::keyClick(editor, Qt::Key_Return);
    EXPECT_EQ(w.HelpText.Text(), before);
    EXPECT_TRUE(w.HelpText.ReadOnly());
    // The length 12 is that of "Introduction". With a selection in place, the Delete below has
    // something it could remove.
    w.HelpText.SetSelection(int(before.indexOf("Introduction")), 12);
    EXPECT_EQ(w.HelpText.SelText(), QStringLiteral("Introduction"));
    QTest::keyClick(editor, Qt::Key_Delete);
    EXPECT_EQ(w.HelpText.Text(), before);
    discard(w);
}

TEST(Reference, ResizingKeepsEachControlToItsEdges)
{
    W& w = W::Instance();
    w.Show();
    // Reads the controls that must not move. It is called again after each resize and compared
    // with the first result.
    const auto fixedPlaces = [&w] {
        QList<QRect> out;
        for (const QWidget* c : std::initializer_list<const QWidget*>{&w.BevelButton1, &w.BevelButton2, &w.Canvas1,
                                                                      &w.Line1, &w.Line2, &w.Line3})
            out << place(*c);
        return out;
    };
    const QList<QRect> fixed = fixedPlaces();
    EXPECT_EQ(fixed[0], QRect(14, 8, 25, 24));
    // Grows the window by 200 and 100. The search button, 541 from the left at the opening width,
    // moves to 741, while the text area takes the same growth as width and height.
    w.resize(638 + 200, 626 + 100);
    EXPECT_EQ(place(w.SearchButton), QRect(741, 9, 74, 20));
    EXPECT_EQ(place(w.EditField1), QRect(104, 9, 625, 22));
    EXPECT_EQ(place(w.IndexListBox), QRect(0, 39, 176, 686));
    EXPECT_EQ(place(w.HelpText), QRect(189, 38, 650, 675));
    EXPECT_EQ(place(w.Rectangle1), QRect(189, 711, 635, 13));
    EXPECT_EQ(place(w.Rectangle2), QRect(189, 713, 1, 13));
    // The arrows, the picture and the lines keep their places.
    EXPECT_EQ(fixedPlaces(), fixed);

    // Now smaller than at the opening: 638 - 600 = 38, so the button stands at 541 - 38 = 503.
    // Going straight from the large size also shows that the places do not drift from one resize
    // to the next.
    w.resize(600, 500);
    EXPECT_EQ(place(w.SearchButton), QRect(503, 9, 74, 20));
    EXPECT_EQ(place(w.HelpText), QRect(189, 38, 412, 449));
    EXPECT_EQ(place(w.IndexListBox), QRect(0, 39, 176, 460));
    EXPECT_EQ(place(w.Rectangle1), QRect(189, 485, 397, 13));
    EXPECT_EQ(fixedPlaces(), fixed);
    discard(w);
}

// A picture of the window for a person to look at, written only when ZB_SCREENSHOT_DIR names
// a folder.
TEST(Reference, Screenshot)
{
    const QString dir = qEnvironmentVariable("ZB_SCREENSHOT_DIR");
    if (dir.isEmpty()) GTEST_SKIP() << "ZB_SCREENSHOT_DIR not set";
    W& w = W::Instance();
    w.Show();
    w.IndexListBox.SetExpanded(2, true);
    // The opened folder has to be painted before the window is grabbed.
    QCoreApplication::processEvents();
    EXPECT_TRUE(w.grab().save(dir + "/reference.png"));
    w.resize(800, 700);
    QCoreApplication::processEvents();
    EXPECT_TRUE(w.grab().save(dir + "/reference-wide.png"));
    discard(w);
}

}  // namespace
