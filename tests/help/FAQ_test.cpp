// The FAQ window: its questions in the user's language, the answer dialog a click opens
// (modal to the FAQ window, closed by Return), where the window opens and the questions'
// pointer feedback.

#include "help/FAQAnswerWindow.h"
#include "help/FAQWindow.h"

#include <gtest/gtest.h>

#include "HelpFixture.h"

#include "core/App.h"
#include "platform/ProgramFiles.h"
#include "platform/Windows.h"
#include "texts/LocalizationModule.h"
#include "texts/TextsTest.h"

#include <QCoreApplication>
#include <QEnterEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QPointer>
#include <QTest>
#include <QTranslator>

namespace {

using helptest::discard;
using helptest::openWindow;


// A template because labels and buttons are both measured with it; the result is in the
// coordinates the tests also click at.
template <typename C>
QRect placeOf(const C& c)
{
    return QRect(c.Left(), c.Top(), c.Width(), c.Height());
}

// A click as the window system delivers it: pressed on the label, released at a point of
// the window (maybe off the label).
void pressAndRelease(FAQWindow& w, const platform::StaticText& label, QPoint releaseAt)
{
    // The events go to the native window and not to the label, so Qt picks the widget, keeps
    // sending to the pressed one until the release, and holds back input that a modal dialog
    // blocks. The window must have been shown, or there is no handle.
    QTest::mousePress(w.windowHandle(), Qt::LeftButton, {}, placeOf(label).topLeft() + QPoint(10, 6));
    QTest::mouseRelease(w.windowHandle(), Qt::LeftButton, {}, releaseAt);
}

// The fixed screen is set before the window opens, so its place does not depend on the machine.
// EXPECT is used since ASSERT cannot stand in a function that returns a value.
FAQWindow& shownFAQ()
{
    platform::Windows::OverrideScreen(QRect(0, 0, 1024, 768), QRect(0, 22, 1024, 746));
    FAQWindow::ShowWindow();
    FAQWindow& w = FAQWindow::Instance();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&w));
    return w;
}

TEST(FAQ, TheHelpMenuOpensTheQuestionsCentredAndShowingAgainLeavesThemWhereTheyAre)
{
    platform::Windows::OverrideScreen(QRect(0, 0, 1024, 768), QRect(0, 22, 1024, 746));
    App app;
    app.HelpFAQ_Action();
    FAQWindow* w = openWindow<FAQWindow>();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Frequently Asked Questions"));
    EXPECT_EQ(w->size(), QSize(477, 305));
    // Centred on the whole 1024 by 768 screen, not on the part below the top 22 pixels: (1024 -
    // 477) / 2 = 273.5 and (768 - 305) / 2 = 231.5, both rounded up.
    EXPECT_EQ(w->pos(), QPoint(274, 232));
    // The numbers are one label of their own, so number 1 stands beside Question2Text and number 4
    // beside Question5Text.
    EXPECT_EQ(w->NumberText.Text(), QStringLiteral("1.\r\r\r2.\r\r\r3.\r\r\r4.\r"));
    EXPECT_EQ(placeOf(w->NumberText), QRect(48, 34, 14, 214));
    EXPECT_TRUE(w->NumberText.font().bold() && w->NumberText.font().italic());
    EXPECT_EQ(placeOf(w->Question2Text), QRect(73, 35, 374, 43));
    EXPECT_EQ(placeOf(w->Question5Text), QRect(74, 179, 373, 58));
    EXPECT_EQ(w->Question2Text.Text(), QStringLiteral("What is required so other users can receive my voice email?"));
    EXPECT_EQ(w->Question3Text.Text(), QStringLiteral("How can I make the recording file sizes smaller?"));
    EXPECT_EQ(w->Question4Text.Text(), QStringLiteral("Can I convert recordings to MP3 format?"));
    EXPECT_EQ(w->Question5Text.Text(),
              QStringLiteral("Does Zembrolt voice email work with my email client (AOL, Eudora etc.)?"));

    // Moved off the centre first, so that centring it again would show.
    w->move(40, 50);
    app.HelpFAQ_Action();
    EXPECT_EQ(openWindow<FAQWindow>(), w);
    EXPECT_EQ(w->pos(), QPoint(40, 50));

    // Closed, it ends: the next command makes a new one, centred again.
    QPointer<FAQWindow> old = w;
    // The deletion is deferred, and discard carries it out at once; without that the pointer below
    // could still be set.
    discard(*w);
    EXPECT_TRUE(old.isNull());
    app.HelpFAQ_Action();
    w = openWindow<FAQWindow>();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->pos(), QPoint(274, 232));
    discard(*w);
}

TEST(FAQ, EachQuestionShowsItsOwnAnswer)
{
    FAQWindow& w = shownFAQ();
    // The answers are kept as functions and called only for the comparison.
    const struct {
        platform::StaticText* label;
        QString (*answer)();
    } rows[] = {{&w.Question2Text, LocalizationModule::ksFWVoiceEmailAnswer},
                {&w.Question3Text, LocalizationModule::ksFWRecordingSizeAnswer},
                {&w.Question4Text, LocalizationModule::ksFWMP3Answer},
                {&w.Question5Text, LocalizationModule::ksFWSendEmailAnswer}};
    for (const auto& r : rows) {
        pressAndRelease(w, *r.label, placeOf(*r.label).center());
        FAQAnswerWindow* answer = openWindow<FAQAnswerWindow>();
        ASSERT_NE(answer, nullptr) << r.label->Text().toStdString();
        EXPECT_EQ(answer->AnswerText.Text(), r.answer());
        answer->PushButton1.Push();
        // Carries out the deferred deletion now, so the next pass cannot find this answer instead
        // of its own.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(openWindow<FAQAnswerWindow>(), nullptr) << "OK closes the answer";
    }
    discard(w);
}

struct Language {
    const char* code;  // "" for English
    const char* question;
    const char* answerBegins;
};
// Names the case in a failure message by its language code; the test library finds this function
// because it is in the namespace of the type.
void PrintTo(const Language& l, std::ostream* os) { *os << (*l.code ? l.code : "en"); }

class FAQLanguage : public ::testing::TestWithParam<Language> {};

TEST_P(FAQLanguage, AReleaseOffTheQuestionShowsItsAnswerModalToTheWindowUntilReturn)
{
    const Language& l = GetParam();
    // Holds the translator until the case ends. It is installed before the window is made, and
    // English needs none.
    std::unique_ptr<textstest::ScopedTranslator> installed;
    if (*l.code) {
        installed = textstest::ProgramLanguage(l.code);
        ASSERT_TRUE(installed);
    }
    FAQWindow& w = shownFAQ();
    EXPECT_EQ(w.Question4Text.Text(), QString::fromUtf8(l.question));
    // The title is expected in English in each language, as are the answer window's title, heading
    // and button below; the question and the answer change.
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Frequently Asked Questions"));

    // Pressed on the MP3 question, released far below it, on the window's empty part.
    pressAndRelease(w, w.Question4Text, QPoint(20, 290));
    FAQAnswerWindow* answer = openWindow<FAQAnswerWindow>();
    ASSERT_NE(answer, nullptr);
    EXPECT_EQ(answer->AnswerText.Text(), LocalizationModule::ksFWMP3Answer());
    EXPECT_TRUE(answer->AnswerText.Text().startsWith(QString::fromUtf8(l.answerBegins)));
    // A child of the FAQ window and yet a window of its own, so window modality blocks the
    // questions.
    EXPECT_EQ(answer->parentWidget(), &w);
    EXPECT_TRUE(answer->isWindow());
    EXPECT_EQ(answer->windowModality(), Qt::WindowModal);
    EXPECT_EQ(answer->windowTitle(), QStringLiteral("Answer"));
    EXPECT_EQ(answer->StaticText1.Text(), QStringLiteral("Answer:"));
    EXPECT_EQ(answer->PushButton1.Caption(), QStringLiteral("OK"));
    EXPECT_EQ(answer->size(), QSize(485, 269));
    // Centred over the FAQ window at (274, 232): 274 + (477 - 485) / 2 = 270 and 232 + (305 - 269)
    // / 2 = 250.
    EXPECT_EQ(answer->pos(), QPoint(270, 250));
    EXPECT_EQ(placeOf(answer->AnswerText), QRect(30, 38, 425, 175));
    EXPECT_EQ(placeOf(answer->PushButton1), QRect(395, 235, 70, 20));

    // While the answer is up the questions take no click.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(answer));
    pressAndRelease(w, w.Question2Text, placeOf(w.Question2Text).center());
    // The same window with the same text: the click neither opened a second answer nor changed
    // this one.
    EXPECT_EQ(openWindow<FAQAnswerWindow>(), answer);
    EXPECT_EQ(answer->AnswerText.Text(), LocalizationModule::ksFWMP3Answer());

    // Return presses OK, which ends this answer window; the next question makes a new one.
    QPointer<FAQAnswerWindow> first = answer;
    QTest::keyClick(answer, Qt::Key_Return);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(first.isNull());
    pressAndRelease(w, w.Question2Text, placeOf(w.Question2Text).center());
    answer = openWindow<FAQAnswerWindow>();
    ASSERT_NE(answer, nullptr);
    EXPECT_EQ(answer->AnswerText.Text(), LocalizationModule::ksFWVoiceEmailAnswer());
    EXPECT_EQ(answer->pos(), QPoint(270, 250));
    // The answer goes first: it is a child of the FAQ window, whose deletion would take it along
    // and leave this pointer dangling.
    discard(*answer);
    discard(w);
}

// The empty code runs the case without a translator. For the answers the opening word is enough to
// tell the languages apart; the whole text is compared with the program's own.
INSTANTIATE_TEST_SUITE_P(Languages, FAQLanguage,
                         ::testing::Values(Language{"", "Can I convert recordings to MP3 format?", "Yes."},
                                           Language{"fr", "Puis-je convertir mes enregistrements au format MP3 ?", "Oui."},
                                           Language{"de", "Kann ich Aufnahmen in das MP3-Format umwandeln?", "Ja."}));

TEST(FAQ, OnlyTheLastQuestionLosesItsUnderlineOnceThePointerLeavesIt)
{
    FAQWindow& w = shownFAQ();
    platform::StaticText* const labels[] = {&w.Question2Text, &w.Question3Text, &w.Question4Text, &w.Question5Text};
    for (platform::StaticText* l : labels) EXPECT_TRUE(l->Underline());

    for (platform::StaticText* l : labels) {
        QEnterEvent enter(QPointF(2, 2), QPointF(2, 2), QPointF(2, 2));
        QCoreApplication::sendEvent(l, &enter);
        EXPECT_EQ(l->cursor().shape(), Qt::PointingHandCursor);
        EXPECT_TRUE(l->Underline());
        // A pointer that differs from the default is set on the window first, so that the arrow
        // found below can only come from the leave.
        w.setCursor(Qt::WaitCursor);
        QEvent leave(QEvent::Leave);
        QCoreApplication::sendEvent(l, &leave);
        EXPECT_EQ(w.cursor().shape(), Qt::ArrowCursor) << "the window's pointer goes back to the default";
    }
    // Looked at after all four labels were entered and left: three keep their line and the fifth
    // alone has lost it.
    EXPECT_TRUE(w.Question2Text.Underline());
    EXPECT_TRUE(w.Question3Text.Underline());
    EXPECT_TRUE(w.Question4Text.Underline());
    EXPECT_FALSE(w.Question5Text.Underline());
    discard(w);
}

// Pictures for a person to look at: written only when ZB_SCREENSHOT_DIR names a folder, in
// the language of the environment; on a real display also the whole screen with the answer up.
TEST(FAQScreenshots, QuestionsAndAnswer)
{
    const QString dir = qEnvironmentVariable("ZB_SCREENSHOT_DIR");
    if (dir.isEmpty()) GTEST_SKIP() << "ZB_SCREENSHOT_DIR not set";
    // Comes before the window is made, so that its texts are in the language that also goes into
    // the file names.
    LocalizationModule::InstallTranslator();
    const QString lang = LocalizationModule::ksLanguage();
    FAQWindow::ShowWindow();
    FAQWindow& w = FAQWindow::Instance();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    QTest::qWait(200);
    EXPECT_TRUE(w.grab().save(dir + "/faq-" + lang + ".png"));
    // No pointer is over the window, so the leave is sent by hand to get the last question without
    // its underline into the second picture.
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(&w.Question5Text, &leave);
    EXPECT_TRUE(w.grab().save(dir + "/faq-left-" + lang + ".png"));
    pressAndRelease(w, w.Question3Text, placeOf(w.Question3Text).center());
    FAQAnswerWindow* answer = openWindow<FAQAnswerWindow>();
    ASSERT_NE(answer, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(answer));
    QTest::qWait(200);
    EXPECT_TRUE(answer->grab().save(dir + "/faq-answer-" + lang + ".png"));
    // Window 0 stands for the whole screen, which is asked for only on a real X display.
    if (QGuiApplication::platformName() == QLatin1String("xcb")) {
        EXPECT_TRUE(QGuiApplication::primaryScreen()->grabWindow(0).save(dir + "/faq-screen-" + lang + ".png"));
    }
    discard(*answer);
    discard(w);
}

}  // namespace
