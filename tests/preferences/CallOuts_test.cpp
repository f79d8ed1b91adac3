// The preferences window's calls to other windows, as the program has them: each reaches
// its window.

#include "preferences/PreferencesCallOuts.h"

#include "mail/SMTPHelpWindow.h"
#include "platform/Windows.h"

#include <gtest/gtest.h>

#include <QApplication>

namespace {

TEST(PreferencesCallOuts, TheHelpButtonsEntryShowsTheSMTPHelpWindow)
{
    platform::Windows::OverrideScreen(QRect(0, 0, 1024, 768), QRect(0, 22, 1024, 746));
    PreferencesCallOuts::Restore();
    PreferencesCallOuts::Calls().ShowSMTPHelpWindow();
    QWidget* shown = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && w->windowTitle() == QStringLiteral("Outgoing Mail Setup Help")) shown = w;
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown, &platform::Implicit<SMTPHelpWindow>());
    shown->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

}  // namespace
