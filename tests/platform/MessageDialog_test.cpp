/*
 * Drives message boxes through their ways of being answered: a real click, closing, the default
 * answer, a presenter standing in for the user, and the ZB_DIALOGS variable. Showing a box blocks
 * in a nested event loop, so each test arranges its answer first and checks the returned button
 * afterwards. The presenters, the answer-by-default flag and the environment variable are shared
 * by the whole process, and a test that sets one must put it back before the next runs.
 */
#include "platform/MessageDialog.h"

#include <gtest/gtest.h>

#include "support/TestEnv.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QThread>
#include <QTimer>

using platform::DialogButton;
using platform::DialogSpec;
using platform::MessageDialog;

namespace {

// All three buttons are visible and carry captions of their own, so a test can tell them apart by
// text; only the default button varies.
DialogSpec threeButtons(DialogButton byDefault)
{
    DialogSpec s;
    s.icon = DialogSpec::Icon::Question;
    s.title = "Import";
    s.message = "Replace the file?";
    s.explanation = "It exists.";
    s.actionCaption = "Replace";
    s.cancelVisible = true;
    s.cancelCaption = "Keep";
    s.alternateVisible = true;
    s.alternateCaption = "Both";
    s.defaultButton = byDefault;
    return s;
}

// The visible box, or the one with this text.
QMessageBox* openBox(const QString& text = {})
{
    // With an empty text the first visible box found is returned, which is ambiguous when boxes
    // are nested; callers then pass the text.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* b = qobject_cast<QMessageBox*>(w); b && b->isVisible() && (text.isEmpty() || b->text() == text))
            return b;
    return nullptr;
}

// Runs f on the box once it is up.
void whenOpen(std::function<void(QMessageBox*)> f, const QString& text = {})
{
    // Polls every 10 ms, since the box does not exist yet when this is called and the caller is
    // about to block in its loop. The timer fires inside that loop.
    auto* t = new QTimer;
    t->setInterval(10);
    QObject::connect(t, &QTimer::timeout, [t, f, text] {
        if (QMessageBox* b = openBox(text)) {
            // Stopped before f runs, because f may let events run again and the timer would then
            // call it twice. Deletion is deferred since this lambda belongs to the timer's own
            // connection.
            t->stop();
            t->deleteLater();
            f(b);
        }
    });
    t->start();
}

QAbstractButton* buttonNamed(QMessageBox* b, const QString& text)
{
    for (QAbstractButton* x : b->buttons())
        if (x->text() == text) return x;
    return nullptr;
}

class RealDialog : public ::testing::Test {
protected:
    // With the variable set, boxes could be answered without the test's click.
    void SetUp() override { qunsetenv("ZB_DIALOGS"); }
    // The flag outlives a test, and left on it would answer the next test's boxes at once.
    void TearDown() override { MessageDialog::SetAnswerByDefault(false); }
};

TEST_F(RealDialog, ReturnsTheButtonTheUserPressed)
{
    for (const auto& [caption, expected] : {std::pair{"Replace", DialogButton::Action},
                                            std::pair{"Keep", DialogButton::Cancel},
                                            std::pair{"Both", DialogButton::Alternate}}) {
        QString title, text, info, defaultCaption;
        QMessageBox::Icon icon = QMessageBox::NoIcon;
        whenOpen([&, caption = QString::fromLatin1(caption)](QMessageBox* b) {
            title = b->windowTitle();
            text = b->text();
            info = b->informativeText();
            icon = b->icon();
            defaultCaption = b->defaultButton() ? b->defaultButton()->text() : QString();
            buttonNamed(b, caption)->click();
        });
        // The default is Alternate in all three rounds while the click changes, so the result must
        // follow the button pressed and not the default.
        EXPECT_EQ(MessageDialog::ShowDialog(threeButtons(DialogButton::Alternate)), expected) << caption;
        EXPECT_EQ(title, "Import");
        EXPECT_EQ(text, "Replace the file?");
        EXPECT_EQ(info, "It exists.");
        EXPECT_EQ(icon, QMessageBox::Question);
        EXPECT_EQ(defaultCaption, "Both");
    }
}

TEST_F(RealDialog, HiddenButtonsAreNotOffered)
{
    DialogSpec s;
    s.message = "Done.";
    // A caption alone does not bring up a button; alternateVisible is still off, so only the
    // action button with its preset caption "OK" is offered.
    s.alternateCaption = "Never";
    QStringList captions;
    whenOpen([&](QMessageBox* b) {
        for (QAbstractButton* x : b->buttons()) captions << x->text();
        b->buttons().first()->click();
    });
    EXPECT_EQ(MessageDialog::ShowDialog(s), DialogButton::Action);
    EXPECT_EQ(captions, QStringList({"OK"}));
}

TEST_F(RealDialog, ClosingCountsAsCancelWhenItIsShown)
{
    whenOpen([](QMessageBox* b) { b->close(); });
    // The default is Action here, which shows that closing is taken as Cancel and not as the
    // default answer.
    EXPECT_EQ(MessageDialog::ShowDialog(threeButtons(DialogButton::Action)), DialogButton::Cancel);
}

TEST_F(RealDialog, AnsweringByDefaultClosesOpenBoxesAndAnswersLaterOnesAtOnce)
{
    // The outer box stays open while an inner one is shown from a timer, as nested
    // event loops do; both must end with their default buttons.
    DialogButton inner = DialogButton::Action;
    bool alertReturned = false;
    whenOpen([&](QMessageBox*) {
        // Started from a timer so that the inner alert runs in a loop nested in the outer box's.
        // The outer call can return only after this whole lambda has ended.
        QTimer::singleShot(0, [&] {
            platform::AlertSpec a;
            a.message = "Inner";
            // The text is needed: the outer box is visible too and could be found first. Turning
            // the flag on releases both boxes, the inner alert first.
            whenOpen([](QMessageBox*) { MessageDialog::SetAnswerByDefault(true); }, "Inner");
            MessageDialog::ShowModal(a);
            alertReturned = true;
            // The flag is on by now, so this box is answered with its default, Cancel. The
            // variable began as Action, so the value must come from the call.
            inner = MessageDialog::ShowDialog(threeButtons(DialogButton::Cancel));
        });
    });
    EXPECT_EQ(MessageDialog::ShowDialog(threeButtons(DialogButton::Alternate)), DialogButton::Alternate);
    EXPECT_TRUE(alertReturned);
    EXPECT_EQ(inner, DialogButton::Cancel);
    EXPECT_EQ(openBox(), nullptr);
    EXPECT_TRUE(MessageDialog::AnsweringByDefault());
    MessageDialog::SetAnswerByDefault(false);
}

TEST(DialogPresenter, AHiddenDefaultButtonCountsAsTheActionButton)
{
    // With only an alert presenter installed, the dialog is answered by its default button, which
    // makes the fallback visible in the result.
    MessageDialog::SetPresenter([](const platform::AlertSpec&) {});
    DialogSpec s = threeButtons(DialogButton::Alternate);
    s.alternateVisible = false;
    EXPECT_EQ(MessageDialog::ShowDialog(s), DialogButton::Action);
    s = threeButtons(DialogButton::Cancel);
    s.cancelVisible = false;
    EXPECT_EQ(MessageDialog::ShowDialog(s), DialogButton::Action);
    MessageDialog::SetPresenter({});
}

TEST(DialogPresenter, AnswersForTheUserAndSeesTheWholeSpec)
{
    DialogSpec seen;
    MessageDialog::SetDialogPresenter([&](const DialogSpec& s) {
        // Copied, so the spec can be examined after ShowDialog has returned.
        seen = s;
        return DialogButton::Alternate;
    });
    EXPECT_EQ(MessageDialog::ShowDialog(threeButtons(DialogButton::Action)), DialogButton::Alternate);
    MessageDialog::SetDialogPresenter({});
    EXPECT_EQ(seen.alternateCaption, "Both");
    EXPECT_EQ(seen.icon, DialogSpec::Icon::Question);
}

TEST(DialogPresenter, WithoutOneTheAlertPresenterSeesItAndTheDefaultAnswers)
{
    QStringList alerts;
    // The dialog reaches this presenter as an alert carrying its message and explanation. An alert
    // presenter returns nothing, so the answer is the spec's default, Cancel.
    MessageDialog::SetPresenter([&](const platform::AlertSpec& a) { alerts << a.message + "|" + a.explanation; });
    EXPECT_EQ(MessageDialog::ShowDialog(threeButtons(DialogButton::Cancel)), DialogButton::Cancel);
    MessageDialog::SetPresenter({});
    EXPECT_EQ(alerts, QStringList({"Replace the file?|It exists."}));
}

// A presenter stands in for the user inside the real box: the box is up, modal and in its
// own loop when the presenter answers, and the button it names is the one pressed.
TEST(DialogPresenter, AnswersFromInsideTheRealBoxsOwnLoop)
{
    const int outer = QThread::currentThread()->loopLevel();
    QString shownText;
    int level = -1;
    MessageDialog::SetDialogPresenter([&](const DialogSpec&) {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        shownText = box && box->isVisible() ? box->text() : QString();
        level = QThread::currentThread()->loopLevel();
        return DialogButton::Alternate;
    });
    EXPECT_EQ(MessageDialog::ShowDialog(threeButtons(DialogButton::Cancel)), DialogButton::Alternate);
    MessageDialog::SetDialogPresenter({});
    EXPECT_EQ(shownText, QStringLiteral("Replace the file?"));
    // One level above the caller's loop means the presenter ran inside the box's own loop, neither
    // before it started nor in one nested deeper.
    EXPECT_EQ(level, outer + 1);

    QStringList alerts;
    MessageDialog::SetPresenter([&](const platform::AlertSpec&) {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        // The text is recorded from the active modal widget and not from the spec, so "no box"
        // would show up if the presenter were called without one.
        alerts << (box ? box->text() : QStringLiteral("no box"));
    });
    MessageDialog::SimpleAlert(QStringLiteral("Gone."));
    MessageDialog::SetPresenter({});
    EXPECT_EQ(alerts, QStringList{"Gone."});
}

// ZB_DIALOGS=auto shows the box and presses its default button from inside its loop.
TEST(AutomaticAnswer, PressesTheDefaultButtonOfTheShownBox)
{
    qputenv("ZB_DIALOGS", "auto");
    // Installed on the application, the filter sees the events of every widget and notes each box
    // as it is shown. It returns false so that the events go on to their receivers.
    struct Shown : QObject {
        QStringList texts;
        bool eventFilter(QObject* o, QEvent* e) override
        {
            if (e->type() == QEvent::Show)
                if (auto* b = qobject_cast<QMessageBox*>(o)) texts << b->text();
            return false;
        }
    } shown;
    qApp->installEventFilter(&shown);
    EXPECT_EQ(MessageDialog::ShowDialog(threeButtons(DialogButton::Cancel)), DialogButton::Cancel);
    EXPECT_EQ(MessageDialog::ShowDialog(threeButtons(DialogButton::Alternate)), DialogButton::Alternate);
    MessageDialog::SimpleAlert(QStringLiteral("Done."));
    qApp->removeEventFilter(&shown);
    qunsetenv("ZB_DIALOGS");
    // One entry for each of the three calls proves that the boxes were really shown and not
    // skipped.
    EXPECT_EQ(shown.texts, (QStringList{"Replace the file?", "Replace the file?", "Done."}));
}

}  // namespace
