// The program's own modal windows answer a quit request as the message boxes do.

#include "platform/MessageDialog.h"
#include "platform/ModalLoop.h"

#include <gtest/gtest.h>

#include "support/TestEnv.h"

#include <QDialog>
#include <QTimer>
#include <QWidget>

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

}  // namespace
