/*
 * Shows two notice windows on a pretended 1024 by 768 screen and pins their place, flags and
 * texts. Both come from platform::Implicit, which hands out one shared instance of a type until
 * that instance is destroyed. The screen is set before a window is shown because the expected
 * positions depend on it.
 */
#include "core/BackgroundRecordingWarningWindow.h"
#include "core/InfoWindow.h"
#include "platform/Windows.h"

#include <gtest/gtest.h>

#include "support/TestEnv.h"

#include <QCoreApplication>
#include <QEvent>
#include <QPointer>

namespace {

TEST(NoticeWindows, WarningIsCentredFloatingAndSaysWhy)
{
    platform::Windows::OverrideScreen(QRect(0, 0, 1024, 768), QRect(0, 22, 1024, 746));
    auto& w = platform::Implicit<BackgroundRecordingWarningWindow>();
    platform::Windows::BringToFront(&w);
    EXPECT_EQ(w.size(), QSize(357, 132));
    // Centred on the whole screen, not on the usable area: (1024 - 357) / 2 gives 333 and (768 -
    // 132) / 2 gives 318.
    EXPECT_EQ(w.pos(), QPoint(333, 318));
    EXPECT_TRUE(w.windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_TRUE(w.windowFlags() & Qt::WindowCloseButtonHint);
    EXPECT_TRUE(w.windowTitle().isEmpty());
    EXPECT_EQ(w.StaticTexts[1]->text(), QStringLiteral("Warning"));
    EXPECT_EQ(w.StaticTexts[0]->text(), QStringLiteral("You have clicked outside of Zembrolt while recording."));
    EXPECT_TRUE(w.StaticTexts[1]->font().bold());
}

TEST(NoticeWindows, InfoWindowShowsTheNewestNoticeUntilOK)
{
    platform::Windows::OverrideScreen(QRect(0, 0, 1024, 768), QRect(0, 22, 1024, 746));
    QPointer<InfoWindow> w = &platform::Implicit<InfoWindow>();
    EXPECT_EQ(w->MessageText.text(), QStringLiteral("-"));
    w->MessageText.setText(QStringLiteral("'One' sent to iTunes."));
    w->show();
    EXPECT_EQ(w->pos(), QPoint(305, 120));
    EXPECT_FALSE(w->windowFlags() & Qt::WindowCloseButtonHint);
    EXPECT_EQ(w->OKButton.text(), QStringLiteral("OK"));

    // A second notice while it is open uses the same window.
    EXPECT_EQ(&platform::Implicit<InfoWindow>(), w.data());
    platform::Implicit<InfoWindow>().MessageText.setText(QStringLiteral("'Two' sent to iTunes."));
    EXPECT_EQ(w->MessageText.text(), QStringLiteral("'Two' sent to iTunes."));

    w->OKButton.click();
    // No event loop runs here, so a deletion the click has put off happens only when its event is
    // sent by hand.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(w.isNull());
    // A later notice creates it afresh.
    EXPECT_EQ(platform::Implicit<InfoWindow>().MessageText.text(), QStringLiteral("-"));
}

}  // namespace
