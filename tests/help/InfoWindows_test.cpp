// The tips and read-me windows: their texts, the read-me's language, where they open and
// what closing the tips does to the recorder.

#include "help/AboutWindow.h"
#include "help/CoolFeaturesWindow.h"
#include "help/QuickStartWindow.h"
#include "help/ReadMeWindow.h"
#include "help/ReleaseNotesWindow.h"

#include <gtest/gtest.h>

#include "HelpFixture.h"

#include "core/GlobalModule.h"
#include "menus/Menu.h"
#include "menus/MenuCalls.h"
#include "platform/Fonts.h"
#include "platform/Windows.h"
#include "recorder/window/ZBWindow.h"
#include "support/TestEnv.h"
#include "texts/LocalizationModule.h"
#include "texts/TextsTest.h"

#include <QAbstractScrollArea>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QPointer>
#include <QRegularExpression>

namespace {

using helptest::discard;
using helptest::openWindow;

// A text field scrolls up and down only: its long lines wrap.
bool scrollsVerticallyOnly(platform::EditField& f)
{
    // The editor is looked at as a plain QWidget, so one that is no scroll area gives a null cast
    // and the answer false instead of a crash. The vertical policy may be either "as needed" or
    // "always on".
    auto* area = qobject_cast<QAbstractScrollArea*>(f.Editor());
    return area && area->horizontalScrollBarPolicy() == Qt::ScrollBarAlwaysOff &&
           area->verticalScrollBarPolicy() != Qt::ScrollBarAlwaysOff;
}

bool recorderExists()
{
    // Walks the window list because platform::Implicit<ZBWindow>() returns a reference and so
    // could not report that there is no recorder.
    for (QWidget* w : platform::Windows::FrontToBack())
        if (dynamic_cast<ZBWindow*>(w)) return true;
    return false;
}

// One row of the read-me test: the tag goes to the translator, the heading is looked for in the
// text. Both are read as UTF-8.
struct Language {
    const char* tag;
    const char* heading;   // a line only this language's read-me holds
};
// googletest finds this by argument-dependent lookup, so it must stay in the namespace of
// Language. It makes a failure show the tag rather than the struct's raw bytes.
void PrintTo(const Language& l, std::ostream* os) { *os << l.tag; }

class ReadMeLanguage : public ::testing::TestWithParam<Language> {};

TEST_P(ReadMeLanguage, TheMenuShowsTheReadMeOfTheLanguageInTheShownField)
{
    const Language& l = GetParam();
    // Installed before the menu call, so that the window opens under this language, and held by a
    // local so that it lasts until the test ends.
    textstest::ScopedTranslator tag(std::make_unique<textstest::TagTranslator>(QString::fromUtf8(l.tag)));
    platform::Windows::OverrideScreen(QRect(0, 0, 1024, 768), QRect(0, 22, 1024, 746));
    Menus::ResetCalls();
    Menus::Calls().ShowReadMeWindow();
    ReadMeWindow* w = openWindow<ReadMeWindow>();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Read Me"));
    EXPECT_EQ(w->pos(), QPoint(212, 114));
    // The text of each language is expected in this one field; the two language-named fields stay
    // hidden even for French and German.
    EXPECT_TRUE(w->ZembroltEditField.isVisible());
    EXPECT_FALSE(w->frenchEditField.isVisible());
    EXPECT_FALSE(w->germanEditField.isVisible());
    EXPECT_TRUE(w->ZembroltEditField.ReadOnly());
    EXPECT_TRUE(scrollsVerticallyOnly(w->ZembroltEditField));
    // The shown field keeps its own size whatever language it shows.
    EXPECT_EQ(w->ZembroltEditField.Editor()->font(), platform::Fonts::Make(QStringLiteral("Arial"), 12));
    const QString text = w->ZembroltEditField.Text();
    EXPECT_TRUE(text.contains(QString::fromUtf8(l.heading))) << text.left(200).toStdString();
    EXPECT_TRUE(text.startsWith(QLatin1String("Zembrolt\n")));
    // The other languages' read-mes are not mixed in.
    for (const char* other : {"Welcome to Zembrolt!", "Bienvenue dans Zembrolt", "Willkommen bei Zembrolt!"})
        if (qstrcmp(other, l.heading) != 0) {
            // Headings are compared by content, so a row skips its own. The klingon row shares the
            // English heading and therefore checks that the French and German ones are absent.
            EXPECT_FALSE(text.contains(QString::fromUtf8(other))) << other;
        }

    // It claims nothing the program does not do: the recordings folder cannot be changed,
    // and the level meter is switched in the Messages menu.
    for (const char* claim : {"another one in Preferences", "en choisir un autre", "einen anderen wählen", "Controls menu"})
        EXPECT_FALSE(text.contains(QString::fromUtf8(claim))) << claim;
    // A text without these English words skips the block. Where they occur, the menu path the
    // read-me gives is compared with the real menu, so renaming or moving the item fails here.
    if (text.contains(QLatin1String("level meter"))) {
        EXPECT_TRUE(text.contains(QLatin1String("Choose Display Input Volume in the Messages menu")));
        const platform::MenuItem* item = Menu::Instance().Lookup(QStringLiteral("MessagesDisplayInputVolume"));
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->Text(), QStringLiteral("Display Input Volume"));
        ASSERT_NE(item->Parent(), nullptr);
        EXPECT_EQ(item->Parent()->Text(), QStringLiteral("Messages"));
    }

    // Shown again it stays where it was moved to and keeps its text.
    w->move(40, 50);
    // A second call must find the same window and must not centre it again, or the position set
    // just above would be lost.
    Menus::Calls().ShowReadMeWindow();
    EXPECT_EQ(openWindow<ReadMeWindow>(), w);
    EXPECT_EQ(w->pos(), QPoint(40, 50));
    discard(*w);
}

// The klingon row stands for a language without a read-me of its own: it has to fall back to the
// English text.
INSTANTIATE_TEST_SUITE_P(Languages, ReadMeLanguage,
                         ::testing::Values(Language{"english", "Welcome to Zembrolt!"},
                                           Language{"french", "Bienvenue dans Zembrolt"},
                                           Language{"german", "Willkommen bei Zembrolt!"},
                                           Language{"klingon", "Welcome to Zembrolt!"}));

TEST(ReadMe, TheFieldFollowsTheWindowAndRefusesTyping)
{
    ReadMeWindow& w = platform::Implicit<ReadMeWindow>();
    w.Show();
    w.resize(500, 400);
    // The field fills the window with no margin, so both sizes must be equal.
    EXPECT_EQ(w.ZembroltEditField.size(), QSize(500, 400));
    const QString before = w.ZembroltEditField.Text();
    QWidget* editor = w.ZembroltEditField.Editor();
    QKeyEvent press(QEvent::KeyPress, Qt::Key_X, Qt::NoModifier, QStringLiteral("x"));
    // Sent straight to the editor, the key needs neither focus nor an active window, and it has
    // been handled when sendEvent returns. The text can be compared at once.
    QCoreApplication::sendEvent(editor, &press);
    EXPECT_EQ(w.ZembroltEditField.Text(), before);
    discard(w);
}

TEST(CoolFeatures, TheMenuShowsTheTwelveTipsCentred)
{
    platform::Windows::OverrideScreen(QRect(0, 0, 1024, 768), QRect(0, 22, 1024, 746));
    Menus::ResetCalls();
    Menus::Calls().ShowCoolFeaturesWindow();
    CoolFeaturesWindow* w = openWindow<CoolFeaturesWindow>();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Cool Features - Try 'em"));
    EXPECT_EQ(w->size(), QSize(465, 472));
    // Equal minimum and maximum sizes mean the user cannot resize the window.
    EXPECT_EQ(w->minimumSize(), w->maximumSize());
    // Centred on the whole screen, not on the area below the menu bar: (768 - 472) / 2 = 148 down,
    // and (1024 - 465) / 2 = 279.5 across, rounded up to 280.
    EXPECT_EQ(w->pos(), QPoint(280, 148));
    const QStringList tips = w->StaticText1.Text().split(QLatin1Char('\r'));
    ASSERT_EQ(tips.size(), 18);
    // The tips are separated by carriage returns. Of the 18 pieces 6 are empty spacer lines, which
    // leaves the 12 tips.
    EXPECT_EQ(tips.count(QString()), 6);
    const QStringList labels = w->StaticText3.Text().split(QLatin1Char('\r'));
    EXPECT_EQ(labels.first(), QStringLiteral("Recording Interface"));
    EXPECT_TRUE(labels.contains(QStringLiteral("Messages")));
    EXPECT_TRUE(labels.contains(QStringLiteral("Stickies")));
    EXPECT_EQ(labels.last(), QStringLiteral("12."));
    EXPECT_EQ(w->StaticText3.font().bold(), true);
    EXPECT_EQ(w->StaticText1.font().bold(), false);
    discard(*w);
}

TEST(CoolFeatures, ClosingLeavesAClosedRecorderClosed)
{
    // A recorder left by an earlier test would be found by recorderExists(), so it is dropped
    // first, and the global flag is set to agree.
    helptest::dropWindows<ZBWindow>();
    GlobalModule::ZBWindowOpen = false;
    CoolFeaturesWindow& w = platform::Implicit<CoolFeaturesWindow>();
    w.Show();
    discard(w);
    EXPECT_FALSE(recorderExists());
}

TEST(ReleaseNotes, OpensCentredNewestFirstAndForgetsWhatWasTyped)
{
    platform::Windows::OverrideScreen(QRect(0, 0, 1024, 768), QRect(0, 22, 1024, 746));
    ReleaseNotesWindow* w = &platform::Implicit<ReleaseNotesWindow>();
    w->Show();
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Release Notes"));
    EXPECT_EQ(w->pos(), QPoint(228, 154));
    const QString original = w->EditField1.Text();
    EXPECT_TRUE(original.startsWith(QLatin1String("Zembrolt\nRelease Notes\n")));
    EXPECT_LT(original.indexOf(QLatin1String("\n2.0.3/2.0.4\n")), original.indexOf(QLatin1String("\n1.8.0  10-Feb-2004\n")));
    // Matches a whole line that is a version, with an optional second version and an optional
    // date. "2.0.3/2.0.4" matches without a date, "1.8.0  10-Feb-2004" with one; a version number
    // inside a sentence does not count.
    const QRegularExpression heading(QStringLiteral("^\\d+\\.\\d+(\\.\\d+)?(/[\\d.]+)?( +\\d\\d-[A-Z][a-z]{2}-\\d{4})?$"));
    int sections = 0;
    for (const QString& line : original.split(QLatin1Char('\n'))) sections += heading.match(line).hasMatch();
    EXPECT_EQ(sections, 24);
    EXPECT_TRUE(original.contains(QLatin1String("\n1.0.1   18-Apr-2002\n")));
    // Unlike the read-me, this field can be typed in, which is why the test goes on to check that
    // edits are forgotten.
    EXPECT_FALSE(w->EditField1.ReadOnly());
    EXPECT_TRUE(scrollsVerticallyOnly(w->EditField1));
    w->resize(700, 600);
    EXPECT_EQ(w->EditField1.size(), QSize(700, 600));

    w->EditField1.SetText(QStringLiteral("scribbled over"));
    discard(*w);
    // The old pointer is dead after discard, so the window has to be fetched again. The new one
    // must start from the original text.
    w = &platform::Implicit<ReleaseNotesWindow>();
    w->Show();
    EXPECT_EQ(w->EditField1.Text(), original);
    discard(*w);
}

}  // namespace

namespace {

// Pictures of the information windows for a person to look at, in English, French and
// German: written only when ZB_SCREENSHOT_DIR names a folder.
TEST(InfoWindowScreenshots, AboutQuickStartTipsAndReadMe)
{
    const QString dir = qEnvironmentVariable("ZB_SCREENSHOT_DIR");
    if (dir.isEmpty()) GTEST_SKIP() << "ZB_SCREENSHOT_DIR not set";
    GlobalModule::InitializeGlobalVariables();
    platform::Implicit<ZBWindow>().show();
    // The assertion returns from this lambda alone, so a missing window costs one picture and the
    // loops go on. Each window is discarded after its picture, so the next language starts with a
    // new one.
    auto save = [&](QWidget* w, const QString& name) {
        ASSERT_NE(w, nullptr) << name.toStdString();
        QCoreApplication::processEvents();
        EXPECT_TRUE(w->grab().save(dir + QLatin1Char('/') + name + QStringLiteral(".png")));
        discard(*w);
    };
    for (const char* lang : {"en", "fr", "de"}) {
        // Lives for one pass of the loop, so each translation is gone before the next language
        // starts. English needs none.
        const auto translation = qstrcmp(lang, "en") == 0 ? nullptr : textstest::ProgramLanguage(lang);
        const QString l = QString::fromLatin1(lang);
        for (int page = 0; page < 3; ++page) {
            AboutWindow::ShowWindow();
            // Fetched anew for every page, because save() discards the window after each picture.
            AboutWindow& a = AboutWindow::Instance();
            a.TabPanel1.SetValue(page);
            save(&a, QStringLiteral("about-%1-%2").arg(l).arg(page));
        }
        QuickStartWindow::ShowWindow();
        save(&QuickStartWindow::Instance(), QStringLiteral("quickstart-") + l);
        CoolFeaturesWindow::ShowWindow();
        save(openWindow<CoolFeaturesWindow>(), QStringLiteral("tips-") + l);
        ReadMeWindow::ShowWindow();
        save(openWindow<ReadMeWindow>(), QStringLiteral("readme-") + l);
    }
}

}  // namespace
