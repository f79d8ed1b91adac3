// The three small dialogs: the delete choice, the one-message confirmation and the title
// prompt, answered by keys and buttons as a user would.

#include "ManagerFixture.h"

#include "core/GlobalModule.h"
#include "manager/ConfirmDeleteWindow.h"
#include "manager/DeleteWindow.h"
#include "manager/NameItWindow.h"
#include "platform/ModalLoop.h"
#include "recording/RecordingModule.h"

#include <QApplication>
#include <QCoreApplication>
#include <QPointer>
#include <QTest>
#include <QTimer>

namespace {

// Drives each dialog with the keys and clicks a user would make and checks what it returns or
// triggers. The fixture swaps the three deletion actions for recorders that append to one list, so
// a test reads both which actions ran and in what order. A dialog that blocks its caller needs its
// answer queued through whenShown before it is opened, while the delete choice returns at once and
// is driven afterwards. Between dialogs, gone() carries out pending deletions.
class Dialogs : public mgrfix::Manager {
protected:
    void SetUp() override
    {
        // The base fixture is set up first and torn down last, so the recorders are in place only
        // while it is active.
        Manager::SetUp();
        saved = DeleteWindow::Calls();
        DeleteWindow::Calls() = {[this] { calls << "empty player"; }, [this] { calls << "channel"; },
                                 [this] { calls << "all"; }};
    }
    void TearDown() override
    {
        // Drops an answer that was queued but never used, which would otherwise run in the next
        // test's dialog.
        platform::ModalLoop::SetStandIn({});
        DeleteWindow::Calls() = saved;
        Manager::TearDown();
    }
    // Runs f on the dialog from inside its modal loop, once that runs.
    template <typename F>
    static void whenShown(F f)
    {
        platform::ModalLoop::SetStandIn([f](QWidget&) {
            // Cleared before f runs, so each queued answer serves one loop only.
            platform::ModalLoop::SetStandIn({});
            f();
        });
    }
    // Qt destroys an object passed to deleteLater() only when its DeferredDelete event is
    // delivered, and a test body does not return to an event loop. The null receiver covers all
    // objects.
    static void gone() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }
    QStringList calls;
    DeleteWindow::Deletions saved;
};

TEST_F(Dialogs, DeleteChoiceReturnIsActiveChannelAndEscapeIsCancel)
{
    DeleteWindow::ShowDialog();
    // The QPointer turns null once the window is destroyed, which tells a deleted dialog from one
    // merely hidden.
    QPointer<DeleteWindow> d = &platform::Implicit<DeleteWindow>();
    ASSERT_TRUE(d->isVisible()) << "shown without waiting";
    QTest::keyClick(d.data(), Qt::Key_Escape);
    gone();
    EXPECT_TRUE(d.isNull());
    EXPECT_TRUE(calls.isEmpty());
    DeleteWindow::ShowDialog();
    QTest::keyClick(&platform::Implicit<DeleteWindow>(), Qt::Key_Return);
    gone();
    // Escape recorded nothing, so both entries come from Return: the player is emptied before the
    // channel is deleted.
    EXPECT_EQ(calls, QStringList({"empty player", "channel"}));
    calls.clear();
    DeleteWindow::ShowDialog();
    platform::Implicit<DeleteWindow>().All.Push();
    gone();
    EXPECT_EQ(calls, QStringList({"empty player", "all"}));
}

TEST_F(Dialogs, ConfirmationReturnConfirmsEscapeDoesNothingCancelKeepsTheBox)
{
    GlobalModule::ConfirmMessageDeletion = 1;
    whenShown([] { QTest::keyClick(&platform::Implicit<ConfirmDeleteWindow>(), Qt::Key_Return); });
    EXPECT_TRUE(ConfirmDeleteWindow::Confirm());
    gone();

    whenShown([] {
        ConfirmDeleteWindow& w = platform::Implicit<ConfirmDeleteWindow>();
        QTest::keyClick(&w, Qt::Key_Escape);
        EXPECT_TRUE(w.isVisible()) << "Escape presses no button";
        // The first click checks the box and sets the setting to 0; the second unchecks it and
        // leaves the 0 in place.
        w.NoConDel.click();
        w.NoConDel.click();
        w.Cancel.Push();
    });
    // No gone() follows this cancelled round, because the next one looks at the state of the box
    // it left behind.
    EXPECT_FALSE(ConfirmDeleteWindow::Confirm());
    EXPECT_EQ(GlobalModule::ConfirmMessageDeletion, 0) << "unchecking does not ask again";
    whenShown([] {
        ConfirmDeleteWindow& w = platform::Implicit<ConfirmDeleteWindow>();
        EXPECT_FALSE(w.NoConDel.Value()) << "the box as it was left";
        w.NoConDel.click();
        w.OK.Push();
    });
    EXPECT_TRUE(ConfirmDeleteWindow::Confirm());
    gone();
    whenShown([] {
        ConfirmDeleteWindow& w = platform::Implicit<ConfirmDeleteWindow>();
        EXPECT_FALSE(w.NoConDel.Value()) << "after OK a new dialog";
        w.OK.Push();
    });
    EXPECT_TRUE(ConfirmDeleteWindow::Confirm());
}

// Driven unattended, the confirmation is answered from inside its loop by the button that
// keeps the message: nothing is deleted, and no test waits for a click that never comes.
TEST_F(Dialogs, TheAutomaticAnswerToTheConfirmationIsCancel)
{
    GlobalModule::ConfirmMessageDeletion = 1;
    qputenv("ZB_DIALOGS", "auto");
    bool shown = false;
    // A local class cannot use the test's local variables directly, hence the pointer to the flag.
    struct Watch : QObject {
        bool* shown;
        bool eventFilter(QObject* o, QEvent* e) override
        {
            if (e->type() == QEvent::Show && dynamic_cast<ConfirmDeleteWindow*>(o)) *shown = true;
            // Returning false lets the event carry on to its receiver, so the dialog behaves as
            // usual.
            return false;
        }
    } watch;
    watch.shown = &shown;
    // Filtering on the application sees events of every object, so the dialog's Show is caught
    // although Confirm() opens and answers it before returning.
    qApp->installEventFilter(&watch);
    const bool confirmed = ConfirmDeleteWindow::Confirm();
    qApp->removeEventFilter(&watch);
    qunsetenv("ZB_DIALOGS");
    EXPECT_FALSE(confirmed);
    EXPECT_TRUE(shown);
    EXPECT_FALSE(platform::Implicit<ConfirmDeleteWindow>().isVisible());
}

TEST_F(Dialogs, TitlePromptReturnWorksOnlyWithTextAndHandsItBackAsTyped)
{
    whenShown([] {
        NameItWindow& w = platform::Implicit<NameItWindow>();
        QTest::keyClick(w.TitleField.Editor(), Qt::Key_Return);
        EXPECT_TRUE(w.isVisible()) << "Return does nothing while the field is empty";
        // Outer spaces, a colon, dots and an underscore would reveal any trimming or replacing of
        // characters.
        QTest::keyClicks(w.TitleField.Editor(), " a:b._c ");
        QTest::keyClick(w.TitleField.Editor(), Qt::Key_Return);
    });
    EXPECT_EQ(NameItWindow::Ask(), " a:b._c ");
    EXPECT_EQ(GlobalModule::TextDrop, "");
    gone();
    whenShown([] {
        NameItWindow& w = platform::Implicit<NameItWindow>();
        QTest::keyClicks(w.TitleField.Editor(), "typed");
        // The field holds text here, so the empty result comes from the way of closing, not from
        // an empty field.
        w.close();
    });
    EXPECT_EQ(NameItWindow::Ask(), "") << "the close box hands back nothing";
}

TEST(ChannelFileNames, BeginWithADigit)
{
    EXPECT_TRUE(RecordingModule::IsChannelFileName("00120260101120000_.mov"));
    // A letter in third place is accepted, since the first character, 0, is a digit; the empty
    // name below has no first character and is refused.
    EXPECT_TRUE(RecordingModule::IsChannelFileName("00R20260101120000_.mov"));
    EXPECT_FALSE(RecordingModule::IsChannelFileName(".DS_Store"));
    EXPECT_FALSE(RecordingModule::IsChannelFileName("Notes.txt"));
    EXPECT_FALSE(RecordingModule::IsChannelFileName(""));
}

}  // namespace
