// The help on importing mobile recordings.
#include "import/SyncHelpWindow.h"

#include "platform/Windows.h"

#include <QApplication>
#include <QPointer>

#include <gtest/gtest.h>

namespace {

// Gives every test a screen of known size, of which the top 22 pixels are not available, and
// removes the window afterwards. The expected positions are worked out from this screen.
struct HelpWindow : ::testing::Test {
    void SetUp() override { platform::Windows::OverrideScreen(QRect(0, 0, 1280, 800), QRect(0, 22, 1280, 778)); }
    void TearDown() override
    {
        if (help) help->close();
        // Carries out the deletion that closing has only posted, so that the next test starts
        // without this window.
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // Shows the one window of this type, making it if there is none, and keeps hold of it in help.
    SyncHelpWindow& show()
    {
        platform::Implicit<SyncHelpWindow>().Show();
        help = &platform::Implicit<SyncHelpWindow>();
        return *help;
    }
    // Turns null by itself when the window is deleted, so the clean-up can ask whether there is
    // still one to close.
    QPointer<SyncHelpWindow> help;
};

QRect place(const platform::StaticText& t) { return {t.Left(), t.Top(), t.Width(), t.Height()}; }

}  // namespace

// Checks what is set when the window is made: its size, place, buttons and texts.
TEST_F(HelpWindow, OpensCentredAcrossTheScreenAtItsHeight)
{
    SyncHelpWindow& w = show();
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Zembrolt Sync Help"));
    EXPECT_EQ(w.size(), QSize(600, 572));
    // Across it is centred, (1280 - 600) / 2 = 340. The top is 200, which leaves room for the
    // height, since 200 + 572 = 772 is less than 800.
    EXPECT_EQ(w.pos(), QPoint(340, 200));
    EXPECT_TRUE(w.windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_EQ(w.windowType(), Qt::Window) << "floats over other programs' windows too";
    EXPECT_TRUE(w.windowFlags() & Qt::WindowCloseButtonHint);
    EXPECT_TRUE(w.windowFlags() & Qt::WindowMinimizeButtonHint);
    EXPECT_FALSE(w.windowFlags() & Qt::WindowMaximizeButtonHint);
    EXPECT_EQ(w.palette().color(QPalette::Window), QColor(Qt::white));
    EXPECT_EQ(w.StaticText1.Text(), QStringLiteral("Importing Zembrolt Mobile Device Recordings"));
    EXPECT_EQ(w.StaticText2.Text(), QStringLiteral("Overview"));
    EXPECT_EQ(w.StaticText4.Text(), QStringLiteral("How to Sync"));
    EXPECT_EQ(w.StaticText6.Text(), QStringLiteral("Important"));
    EXPECT_TRUE(w.StaticText5.Text().contains(QStringLiteral("channel 11")));
    EXPECT_TRUE(w.StaticText5.Text().contains(QStringLiteral("Import Zembrolt Mobile Recordings")));
}

// A second call must neither make a new window nor move the one the user has placed. Once closed,
// the window is made afresh and is back at its first place.
TEST_F(HelpWindow, ShowingItAgainBringsItToTheFrontWhereItIs)
{
    SyncHelpWindow& w = show();
    w.move(100, 120);
    show();
    EXPECT_EQ(help.data(), &w);
    EXPECT_EQ(w.pos(), QPoint(100, 120));
    EXPECT_EQ(platform::Windows::FrontToBack().first(), &w);
    // Closed, it opens anew in its place.
    w.close();
    // Without this the closed window would still exist, and the next call might show it again at
    // 100, 120.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(show().pos(), QPoint(340, 200));
}

// The texts are fixed to the upper left corner. A larger and a smaller size are tried, and no text
// may move, stretch or shrink.
TEST_F(HelpWindow, ResizingLeavesEveryTextInItsPlace)
{
    SyncHelpWindow& w = show();
    const QList<const platform::StaticText*> texts{&w.StaticText1, &w.StaticText2, &w.StaticText3, &w.StaticText4,
                                                   &w.StaticText5, &w.StaticText6, &w.StaticText7};
    const QList<QRect> expected{{32, 15, 535, 55}, {32, 67, 169, 20}, {33, 88, 534, 40}, {32, 130, 87, 20},
                                {33, 151, 555, 249}, {32, 400, 72, 20}, {33, 424, 543, 137}};
    for (const QSize size : {QSize(900, 700), QSize(300, 200)}) {
        w.resize(size);
        QApplication::processEvents();
        EXPECT_EQ(w.size(), size);
        for (int i = 0; i < texts.size(); ++i) EXPECT_EQ(place(*texts[i]), expected[i]) << i;
    }
}

TEST_F(HelpWindow, OnA768PixelScreenItShowsWhole)
{
    // The program tracks its windows from its start.
    platform::Windows::Track();
    // The available part reaches from 22 to 22 + 746 = 768, the bottom of the screen.
    const QRect available(0, 22, 1024, 746);
    platform::Windows::OverrideScreen(QRect(0, 0, 1024, 768), available);
    SyncHelpWindow& w = show();
    QApplication::processEvents();
    EXPECT_TRUE(available.contains(w.frameGeometry())) << w.y() << " + " << w.frameGeometry().height();
    // Across it is (1024 - 600) / 2 = 212. A top of 200 would put the bottom edge at 772, below
    // the screen, so the window moves up to 768 - 572 = 196.
    EXPECT_EQ(w.pos(), QPoint(212, 768 - 572)) << "centred across, as high as its height lets it";
}
