// The SMTP help window in each language and the lookup window it opens.

#include "mail/SMTPHelpWindow.h"

#include <gtest/gtest.h>

#include "mail/SMTPLookupWindow.h"
#include "platform/ProgramFiles.h"
#include "platform/Windows.h"
#include "support/TestEnv.h"
#include "texts/TextsTest.h"

#include <QCoreApplication>
#include <QFontMetrics>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QTranslator>

namespace {

// Destroys the window at once instead of at the next turn of the event loop: closing only posts
// its deletion, and sending the posted deletions carries it out. They are sent for every object,
// not for this window alone. References to the window are dead afterwards, and the next Implicit
// call makes a new one.
void discard(QWidget& w)
{
    w.close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}


// The texts are UTF-8 and are read with fromUtf8, so that accented letters compare correctly.
struct Language {
    const char* code;   // "" for English
    const char* begins;
    const char* caption;
};
void PrintTo(const Language& l, std::ostream* os) { *os << (*l.code ? l.code : "en"); }

class HelpLanguageTest : public ::testing::TestWithParam<Language> {};

TEST_P(HelpLanguageTest, ShowsTheTextOfTheLanguageUnderOneTitle)
{
    const Language& l = GetParam();
    // Stays null for English, which runs with no translator; the reset further down then does
    // nothing.
    std::unique_ptr<textstest::ScopedTranslator> installed;
    if (*l.code) {
        installed = textstest::ProgramLanguage(l.code);
        ASSERT_TRUE(installed);
    }
    platform::Windows::OverrideScreen(QRect(0, 0, 1024, 768), QRect(0, 22, 1024, 746));
    SMTPHelpWindow& w = platform::Implicit<SMTPHelpWindow>();
    w.Show();
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Outgoing Mail Setup Help"));
    EXPECT_TRUE(w.StaticText1.Text().startsWith(QString::fromUtf8(l.begins))) << w.StaticText1.Text().toStdString();
    // The opening words alone would also match a text that was cut short, hence a least length and
    // the port number in each language.
    EXPECT_GT(w.StaticText1.Text().size(), 900);
    EXPECT_TRUE(w.StaticText1.Text().contains(QLatin1String("587")));
    EXPECT_EQ(w.SMTPLookup.Caption(), QString::fromUtf8(l.caption));
    EXPECT_FALSE(w.frenchEditField.isVisible());
    EXPECT_FALSE(w.germanEditField.isVisible());
    EXPECT_EQ(w.size(), QSize(504, 572));
    // Centred on the whole screen, not on the area below the menu bar: (1024 - 504) / 2 = 260 and
    // (768 - 572) / 2 = 98.
    EXPECT_EQ(w.pos(), QPoint(260, 98));

    // A second show brings the same window up; its text is not chosen again.
    installed.reset();
    platform::Implicit<SMTPHelpWindow>().Show();
    EXPECT_EQ(&platform::Implicit<SMTPHelpWindow>(), &w);
    EXPECT_TRUE(w.StaticText1.Text().startsWith(QString::fromUtf8(l.begins)));
    discard(w);
}

INSTANTIATE_TEST_SUITE_P(Languages, HelpLanguageTest,
                         ::testing::Values(Language{"", "To send email directly from Zembrolt",
                                                    "Find Outgoing Mail Server (SMTP) Information"},
                                           Language{"fr", "Pour envoyer un courrier", "Trouver les informations du serveur sortant (SMTP)"},
                                           Language{"de", "Um E-Mails direkt aus Zembrolt", "Angaben zum Postausgangsserver (SMTP) finden"}));

TEST(SMTPHelp, AnyOtherLanguageTagGivesTheEnglishText)
{
    // Has to be in place before the window is shown, since the text is chosen then and kept.
    textstest::ScopedTranslator tag(std::make_unique<textstest::TagTranslator>(QStringLiteral("klingon")));
    SMTPHelpWindow& w = platform::Implicit<SMTPHelpWindow>();
    w.Show();
    EXPECT_TRUE(w.StaticText1.Text().startsWith(QLatin1String("To send email directly")));
    discard(w);
}

TEST(SMTPLookup, TheLookupShowsItsTwoRowsAndASecondPressAddsNone)
{
    SMTPHelpWindow& help = platform::Implicit<SMTPHelpWindow>();
    help.Show();
    // The first round covers a press that makes the lookup window and a press that finds it open;
    // the second repeats both after the window has been destroyed, with the same help window still
    // there.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        help.SMTPLookup.Push();
        help.SMTPLookup.Push();
        SMTPLookupWindow& lookup = platform::Implicit<SMTPLookupWindow>();
        EXPECT_TRUE(lookup.isVisible());
        EXPECT_TRUE(help.isVisible());
        EXPECT_EQ(lookup.windowTitle(), QStringLiteral("SMTP Server Lookup"));
        // Two presses that each filled the list would leave four rows. The count is asserted
        // because the cells are read next.
        ASSERT_EQ(lookup.KList.ListCount(), 2);
        EXPECT_EQ(lookup.KList.Cell(0, 0), QStringLiteral(" "));
        EXPECT_EQ(lookup.KList.Cell(1, 0),
                  QStringLiteral("Unable to find any internet accounts in the Internet Accounts Manager. Nil"));
        discard(lookup);   // the next press makes a new window
    }
    discard(help);
}

// Each row shows whole: its text fits the room the style gives a cell's text, so no row is
// cut short with an ellipsis, and the rows fit the list without a horizontal scroll bar.
TEST(SMTPLookup, EveryRowShowsWholeAtTheWindowsSize)
{
    platform::Implicit<SMTPHelpWindow>().Show();
    platform::Implicit<SMTPHelpWindow>().SMTPLookup.Push();
    SMTPLookupWindow& lookup = platform::Implicit<SMTPLookupWindow>();
    // Lets pending layout and show events run, so that the measurements below are taken at the
    // final size.
    QCoreApplication::processEvents();
    ASSERT_EQ(lookup.KList.ListCount(), 2);
    for (int row = 0; row < lookup.KList.ListCount(); ++row) {
        const QModelIndex index = lookup.KList.model()->index(row, 0);
        QStyleOptionViewItem option;
        option.initFrom(lookup.KList.viewport());
        option.rect = lookup.KList.visualRect(index);
        option.font = lookup.KList.font();
        // The style gives text no room unless this flag is set, and the width compared below would
        // mean nothing.
        option.features = QStyleOptionViewItem::HasDisplay;
        option.text = lookup.KList.Cell(row, 0);
        const QRect text = lookup.KList.style()->subElementRect(QStyle::SE_ItemViewItemText, &option, &lookup.KList);
        EXPECT_LE(QFontMetrics(option.font).horizontalAdvance(option.text), text.width()) << row;
    }
    EXPECT_FALSE(lookup.KList.horizontalScrollBar()->isVisible());
    discard(lookup);
    // The help window is still open, so Implicit gives back the one shown at the start.
    discard(platform::Implicit<SMTPHelpWindow>());
}

}  // namespace
