// The About window: its version line, keynote and credits texts, the links opened on the
// press (seen through a stand-in xdg-open) and their hover state; on a real X display, its
// page keys turn its three pages, also from the scrolling credits.

#include "HelpFixture.h"
#include "help/AboutWindow.h"

#include "core/GlobalModule.h"
#include "platform/Graphics.h"
#include "platform/Picture.h"
#include "support/XDisplay.h"
#include "texts/TextsTest.h"

#include <QAbstractScrollArea>
#include <QEnterEvent>
#include <QScrollBar>
#include <QPointer>
#include <QTest>
#include <QTimer>

#include <cstdio>

#include <gtest/gtest.h>

namespace {

TEST(AboutTexts, VersionLineTakesTheLongVersionUpToCopy)
{
    struct Row {
        const char* longVersion;
        const char* line;
    };
    const Row rows[] = {
        {"2.0.0 Copyright 2024 Velmor", "Version 2.0.0   Sync 1.3.2.93"},
        {"2.0.0", "Version 2.0.0  Sync 1.3.2.93"},
        {"Copyright only", "Version   Sync 1.3.2.93"},
        {"2.0Copy", "Version 2.0  Sync 1.3.2.93"},
    };
    for (const Row& r : rows)
        EXPECT_EQ(AboutWindow::VersionLine(QString::fromLatin1(r.longVersion)), QString::fromLatin1(r.line));
}

TEST(AboutTexts, CreditsHaveTheirSectionsAndLineCounts)
{
    const QString credits = AboutWindow::CreditsText();
    const QStringList lines = credits.split(QLatin1Char('\r'));
    // Notice, 3 empty, heading, empty, 1 name, empty, heading, empty, 2 names, empty,
    // heading, empty, 5 names, 2 empty, and the final line end.
    ASSERT_EQ(lines.size(), 1 + 3 + 2 + 1 + 1 + 2 + 2 + 1 + 2 + 5 + 2 + 1);
    EXPECT_EQ(lines[4], QStringLiteral("Software Design and Development"));
    EXPECT_EQ(lines[8], QStringLiteral("Plugin Development"));
    EXPECT_EQ(lines[13], QStringLiteral("Graphics Design"));
    // The name lines: five spaces of indent, and a size above 6 asks for at least two characters
    // after them.
    for (int i : {6, 10, 11, 15, 16, 17, 18, 19}) EXPECT_TRUE(lines[i].startsWith(QLatin1String("     ")) && lines[i].size() > 6) << i;
    // The last name's line end and the two empty lines make exactly three returns; a fourth would
    // be one more empty line.
    EXPECT_TRUE(credits.endsWith(QLatin1String("\r\r\r")));
    EXPECT_FALSE(credits.endsWith(QLatin1String("\r\r\r\r")));
    EXPECT_EQ(AboutWindow::KeynoteLines().count(QLatin1Char('\r')), 5);
    EXPECT_EQ(AboutWindow::LinkLabels(), QStringLiteral("Web:\r\rEmail:\r\rSupport:"));
}

// Closes whatever window a case leaves open; the QPointer turns null by itself if the window was
// already deleted. The support address is a global that one case replaces, so SetUp sets it again
// before each. The opener's PATH holds from before SetUp until after TearDown.
class About : public ::testing::Test {
protected:
    void SetUp() override { GlobalModule::ProductSupport = QStringLiteral("https://www.zembrolt.example/feedback"); }
    void TearDown() override
    {
        if (window) window->close();
    }
    QPointer<AboutWindow> window;
    helptest::Opener opener;
};

TEST_F(About, LinksOpenOnThePressAndUnderlineWhileHovered)
{
    AboutWindow::ShowWindow();
    window = &AboutWindow::Instance();
    EXPECT_EQ(window->TabPanel1.Value(), 0);
    EXPECT_EQ(window->VersionText.Text().left(8), QStringLiteral("Version "));
    EXPECT_TRUE(window->VersionText.Text().endsWith(QLatin1String("  Sync 1.3.2.93")));
    // Line ends are brought to \r first, so the comparison is about the text and not about how the
    // field stores its lines.
    EXPECT_EQ(QString(window->TextEditField.Text()).replace(QLatin1Char('\n'), QLatin1Char('\r')), AboutWindow::CreditsText());
    EXPECT_TRUE(window->TextEditField.ReadOnly());
    EXPECT_FALSE(window->OstranaCanvas.isHidden());
    EXPECT_FALSE(window->Canvas1.Backdrop.IsNull());
    EXPECT_EQ(window->ZBSupportCanvas.HelpTag(), GlobalModule::ProductSupport);

    QEnterEvent enter(QPointF(2, 2), QPointF(2, 2), QPointF(2, 2));
    QCoreApplication::sendEvent(&window->ZBWeb, &enter);
    EXPECT_TRUE(window->ZBWeb.font().underline());
    EXPECT_EQ(window->ZBWeb.cursor().shape(), Qt::PointingHandCursor);
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(&window->ZBWeb, &leave);
    EXPECT_FALSE(window->ZBWeb.font().underline());

    // A press alone opens the link.
    QTest::mousePress(&window->ZBWeb, Qt::LeftButton, {}, QPoint(4, 4));
    QTest::mousePress(&window->ZBeMail, Qt::LeftButton, {}, QPoint(4, 4));
    window->ZBSupportCanvas_MouseDown();
    // Waits until all three links have arrived. Each comes from a process of its own, so the order
    // of arrival is not the order of the presses and both sides are compared sorted; "http:" sorts
    // before "https:" because the colon comes before the letter s.
    QStringList got = opener.opened(3);
    got.sort();
    EXPECT_EQ(got, (QStringList{QStringLiteral("http://") + GlobalModule::ProductURL, GlobalModule::ProductSupport,
                                QStringLiteral("mailto:") + GlobalModule::ProductContact}));

    window->OKButton.Push();
    // The closed window may be deleted at once or still wait for its deferred deletion; both count
    // as closed.
    EXPECT_TRUE(window.isNull() || !window->isVisible());
    AboutWindow& again = AboutWindow::Instance();
    EXPECT_NE(&again, window.data()) << "closing ends the instance";
    // Handed to the fixture so that TearDown closes this second window too.
    window = &again;
}

TEST_F(About, ALongFeedbackAddressIsCutWithAnEllipsisOnOneLine)
{
    GlobalModule::ProductSupport = QStringLiteral("https://www.zembrolt.example/") + QStringLiteral("feedback/").repeated(12);
    window = &AboutWindow::Instance();
    // The paint handler draws straight into a picture, so the case needs no shown window and can
    // look at single pixels.
    platform::Picture cut(173, 22);
    {
        platform::Graphics g = cut.NewGraphics();
        window->ZBSupportCanvas_Paint(g);
    }
    // White paper has a high red part and fails the first test, so only the blue ink of the link
    // counts.
    auto blue = [&](int x, int y) { return cut.Pixel(x, y).red() < 120 && cut.Pixel(x, y).blue() > 200; };
    // Ink reaches the right part of the canvas, and none stands below the one line.
    bool inkRight = false, inkLow = false;
    for (int y = 0; y < 16; ++y)
        for (int x = 140; x < 171; ++x) inkRight |= blue(x, y);
    for (int y = 17; y < 22; ++y)
        for (int x = 0; x < 173; ++x) inkLow |= blue(x, y) && y > 17;
    EXPECT_TRUE(inkRight);
    EXPECT_FALSE(inkLow) << "one line only";
}

TEST_F(About, TheCreditsScrollOnlyUpAndDownInEveryLanguage)
{
    for (const char* lang : {"en", "fr", "de"}) {
        SCOPED_TRACE(lang);
        // The translator must be in place before the window is made and is held to the end of the
        // pass. Closing ends the instance, so the next language gets a window built anew.
        const auto translation = qstrcmp(lang, "en") == 0 ? nullptr : textstest::ProgramLanguage(lang);
        AboutWindow::ShowWindow();
        window = &AboutWindow::Instance();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.data()));
        // The credits are on the third page, and a scroll bar on a hidden page would count as not
        // visible whatever its state.
        window->TabPanel1.SetValue(2);
        auto* credits = qobject_cast<QAbstractScrollArea*>(window->TextEditField.Editor());
        ASSERT_NE(credits, nullptr);
        QCoreApplication::processEvents();
        // Every line wraps within the field: no sideways scrolling, now or after scrolling down.
        EXPECT_FALSE(credits->horizontalScrollBar()->isVisible());
        // Shows that the text is longer than the field, so that scrolling to the end below really
        // moves it.
        EXPECT_TRUE(credits->verticalScrollBar()->isVisible());
        credits->verticalScrollBar()->setValue(credits->verticalScrollBar()->maximum());
        QCoreApplication::processEvents();
        EXPECT_FALSE(credits->horizontalScrollBar()->isVisible());
        EXPECT_EQ(credits->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
        window->close();
        QCoreApplication::processEvents();
    }
}

// The window in a child on the X display, the focus on the credits of the third page; the
// child says each page shown and where the credits stand scrolled.
TEST(AboutOnX, ThePageKeysTurnThePagesAlsoFromTheCredits)
{
    // The same test runs in two processes: with this variable set it is the child that shows the
    // window, without it the parent that starts the child and sends the keys.
    if (qEnvironmentVariableIsSet("ZB_ABOUT_X_CHILD")) {
        AboutWindow::ShowWindow();
        AboutWindow& w = AboutWindow::Instance();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
        w.TabPanel1.SetValue(2);
        auto* credits = qobject_cast<QAbstractScrollArea*>(w.TextEditField.Editor());
        ASSERT_NE(credits, nullptr);
        w.activateWindow();
        // With the focus here the scroll area gets the keys first and could take them for
        // scrolling, which is the case under test.
        credits->setFocus();
        QTest::qWait(200);
        const auto say = [&](const QString& what) {
            // The parent compares without the "@@ " mark, which sets these lines apart from the
            // test program's own output. The flush is needed because output to a pipe is otherwise
            // held back in the buffer.
            std::printf("@@ %s scrolled %d\n", qPrintable(what), credits->verticalScrollBar()->value());
            std::fflush(stdout);
        };
        say(QStringLiteral("ready"));
        int page = 2;
        QTimer pages;
        // Looks every 20 ms and speaks only when the page has changed, so the parent gets one line
        // for each turn.
        QObject::connect(&pages, &QTimer::timeout, &w, [&] {
            if (w.TabPanel1.Value() == page) return;
            page = w.TabPanel1.Value();
            say(QStringLiteral("page %1").arg(page));
            // Back on the credits page the focus returns to them, so the next key starts from
            // there again.
            if (page == 2) credits->setFocus();
        });
        pages.start(20);
        QTest::qWait(60000);   // until the other side ends this process
        return;
    }
    ZB_REQUIRE(zbtest::needXvfb());
    xdisplay::PrivateDisplay display;
    ASSERT_TRUE(display.ok());
    QProcessEnvironment env;
    env.insert(QStringLiteral("ZB_ABOUT_X_CHILD"), QStringLiteral("1"));
    xdisplay::Child child(QStringLiteral("AboutOnX.ThePageKeysTurnThePagesAlsoFromTheCredits"), env);
    ASSERT_EQ(child.next(30000), QStringLiteral("ready scrolled 0"));
    const QString id = xdisplay::xdotool({"search", "--sync", "--onlyvisible", "--name", "About Zembrolt"}).section('\n', 0, 0);
    ASSERT_FALSE(id.isEmpty());
    xdisplay::xdotool({"windowfocus", "--sync", id});
    // From page 2 the keys go on to 0, 1 and 2, then back to 1 and 0, and round to 2 again, so
    // both ends wrap. Waiting for each report keeps two turns from falling into one look of the
    // child, and "scrolled 0" shows that no key moved the credits.
    for (const auto& [key, page] : QList<QPair<QString, int>>{
             {"ctrl+Next", 0}, {"ctrl+Next", 1}, {"ctrl+Tab", 2}, {"ctrl+Prior", 1}, {"ctrl+shift+Tab", 0}, {"ctrl+Prior", 2}}) {
        xdisplay::xdotool({"key", key});
        EXPECT_EQ(child.next(5000), QStringLiteral("page %1 scrolled 0").arg(page)) << key.toStdString();
    }
}

}  // namespace
