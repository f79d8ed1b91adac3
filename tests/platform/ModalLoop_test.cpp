// The program's own modal windows answer a quit request as the message boxes do.

#include "platform/MessageDialog.h"
#include "platform/ModalLoop.h"

#include <gtest/gtest.h>

#include "support/TestEnv.h"

#include <QApplication>
#include <QDialog>
#include <QThread>
#include <QTimer>
#include <QWidget>

#include <functional>

using platform::MessageDialog;
namespace ModalLoop = platform::ModalLoop;

namespace {

class ModalLoopTest : public ::testing::Test {
protected:
    void TearDown() override { MessageDialog::SetAnswerByDefault(false); }
};

// Answering by default, as SIGTERM asks, presses the given button of every window waited
// for, inner and outer; later ones are not shown at all.
TEST_F(ModalLoopTest, AnsweringByDefaultPressesTheButtonOfEveryOpenWindowAndShowsNoMore)
{
    QWidget outer;
    QDialog inner;
    int outerPressed = 0, innerPressed = 0;
    bool innerShown = false, laterShown = true;
    QTimer::singleShot(0, [&] {
        QTimer::singleShot(0, [&] {
            innerShown = inner.isVisible();
            MessageDialog::SetAnswerByDefault(true);
        });
        EXPECT_EQ(ModalLoop::Exec(inner, [&] { ++innerPressed, inner.reject(); }), QDialog::Rejected);
        QWidget later;
        laterShown = ModalLoop::Run(later, [&] { later.hide(); });
    });
    EXPECT_TRUE(ModalLoop::Run(outer, [&] { ++outerPressed, outer.hide(); }));
    EXPECT_TRUE(innerShown);
    EXPECT_EQ(innerPressed, 1);
    EXPECT_EQ(outerPressed, 1);
    EXPECT_FALSE(laterShown);
    EXPECT_FALSE(outer.isVisible());
}

// A window closed by its own button is off the list: a later quit request presses nothing.
TEST_F(ModalLoopTest, AWindowThatClosedIsNotPressedAgain)
{
    QWidget w;
    int pressed = 0;
    QTimer::singleShot(0, [&] { w.hide(); });
    EXPECT_TRUE(ModalLoop::Run(w, [&] { ++pressed; }));
    MessageDialog::CloseOpenByDefault();
    EXPECT_EQ(pressed, 0);
}

// ZB_DIALOGS=auto answers a window from inside the loop that waits for it, once that loop
// runs, as a user's click does: the window is up and modal when its button is pressed.
TEST_F(ModalLoopTest, TheAutomaticAnswerPressesTheButtonFromInsideTheRunningLoop)
{
    qputenv("ZB_DIALOGS", "auto");
    const int outer = QThread::currentThread()->loopLevel();
    QWidget w;
    bool up = false;
    EXPECT_TRUE(ModalLoop::Run(w, [&] {
        up = w.isVisible() && QApplication::activeModalWidget() == &w;
        w.hide();
    }));
    EXPECT_TRUE(up) << "pressed before the window was waited for";
    QDialog d;
    int insideLevel = -1;
    EXPECT_EQ(ModalLoop::Exec(d, [&] {
        insideLevel = QThread::currentThread()->loopLevel();
        d.reject();
    }), QDialog::Rejected);
    EXPECT_EQ(insideLevel, outer + 1) << "answered outside the dialog's own loop";
    qunsetenv("ZB_DIALOGS");
}

// A test's stand-in gets each window from inside its loop; "boxes" leaves the program's
// own windows to it.
TEST_F(ModalLoopTest, AStandInAnswersEachWindowFromInsideItsLoop)
{
    qputenv("ZB_DIALOGS", "boxes");
    QStringList seen;
    ModalLoop::SetStandIn([&](QWidget& window) {
        seen << window.objectName() + (window.isVisible() ? " up" : " hidden");
        window.hide();
    });
    QWidget w;
    w.setObjectName("run");
    QDialog d;
    d.setObjectName("exec");
    EXPECT_TRUE(ModalLoop::Run(w, [] {}));
    ModalLoop::Exec(d, [] {});
    ModalLoop::SetStandIn({});
    EXPECT_EQ(seen, (QStringList{"run up", "exec up"}));
    qunsetenv("ZB_DIALOGS");
}

// A window that runs the event loop while it opens (it lays itself out, draws, reads), as
// some do in their show.
class OpeningWindow : public QDialog {
public:
    bool opening = false;
    int opened = 0;

protected:
    void showEvent(QShowEvent* e) override
    {
        QDialog::showEvent(e);
        opening = true;
        QCoreApplication::processEvents();
        opening = false;
        ++opened;
    }
};

// The events run by the code still opening the window do not answer it: the answer waits
// for the loop that waits for the window, as a click does.
TEST_F(ModalLoopTest, AWindowThatRunsTheLoopWhileItOpensIsAnsweredOnlyFromItsOwnLoop)
{
    const struct {
        const char* name;
        std::function<void(OpeningWindow&)> wait;
    } cases[] = {
        {"Run", [](OpeningWindow& w) { EXPECT_TRUE(ModalLoop::Run(w, [] {})); }},
        {"Exec", [](OpeningWindow& w) { ModalLoop::Exec(w, [] {}); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        OpeningWindow w;
        bool answered = false, whileOpening = false;
        ModalLoop::SetStandIn([&](QWidget& window) {
            answered = true;
            whileOpening = w.opening;
            window.hide();
        });
        // A wait that nothing answered ends here, not in the test's time-out.
        QTimer::singleShot(5000, &w, [&w] {
            w.show();
            w.hide();
        });
        c.wait(w);
        ModalLoop::SetStandIn({});
        EXPECT_TRUE(answered);
        EXPECT_FALSE(whileOpening) << "answered by the code still opening the window";
        EXPECT_EQ(w.opened, 1);
        EXPECT_FALSE(w.isVisible());
    }
}

}  // namespace
