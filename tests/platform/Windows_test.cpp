// Windows with a title bar never show past the screen: one that would is moved onto it when it
// shows, wherever its own code placed it.

#include "platform/Windows.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QShowEvent>
#include <QWidget>

namespace {

const QRect kScreen(0, 0, 1024, 768);
// The usable area starts 22 down and ends with the screen, 22 + 746 = 768.
const QRect kAvailable(0, 22, 1024, 746);

// A window that places itself as it shows, as ours do.
class SelfPlacing : public QWidget {
public:
    SelfPlacing(QPoint at, QSize size, Qt::WindowFlags flags) : QWidget(nullptr, flags), mAt(at) { resize(size); }

protected:
    void showEvent(QShowEvent* e) override
    {
        QWidget::showEvent(e);
        // Comes while the window is being shown, so a correction made before this point would be
        // undone by it.
        move(mAt);
    }

private:
    QPoint mAt;
};

struct Placement {
    const char* what;
    QPoint at;
    QSize size;
    QPoint shown;
};
// GoogleTest finds this overload by the argument's type and prints the row's name in its messages.
void PrintTo(const Placement& p, std::ostream* os) { *os << p.what; }

class OnScreen : public ::testing::TestWithParam<Placement> {
protected:
    void SetUp() override
    {
        platform::Windows::Track();
        platform::Windows::OverrideScreen(kScreen, kAvailable);
    }
};

TEST_P(OnScreen, AWindowThatWouldLeaveTheScreenShowsOnIt)
{
    const Placement& p = GetParam();
    SelfPlacing w(p.at, p.size, Qt::Window);
    w.show();
    // Lets a move that waits in the event queue run before the position is read.
    QCoreApplication::processEvents();
    EXPECT_EQ(w.pos(), p.shown);
    EXPECT_EQ(w.size(), p.size) << "it is moved, not resized";
    // The last two rows are larger than the usable area, so they can only be checked by position.
    if (p.size.height() <= kAvailable.height() && p.size.width() <= kAvailable.width()) {
        EXPECT_TRUE(kAvailable.contains(w.frameGeometry())) << "at " << w.x() << "," << w.y();
    }

    // Shown again after the user moved it past the edge, it comes back.
    w.hide();
    w.move(p.at);
    w.show();
    QCoreApplication::processEvents();
    EXPECT_EQ(w.pos(), p.shown);
}

// The right and bottom limits are the area's edge less the size: 300 x 200 asked for at 900,700
// lands at 1024 - 300 = 724 and 768 - 200 = 568. A window too tall or too wide goes to the top or
// left edge, 22 or 0.
INSTANTIATE_TEST_SUITE_P(
    Placements, OnScreen,
    ::testing::Values(Placement{"inside", {212, 114}, {600, 400}, {212, 114}},
                      Placement{"touching the bottom right", {424, 368}, {600, 400}, {424, 368}},
                      Placement{"4 px below the bottom", {212, 200}, {600, 572}, {212, 196}},
                      Placement{"past the right", {900, 100}, {300, 200}, {724, 100}},
                      Placement{"above the top and left of the left", {-50, 0}, {300, 200}, {0, 22}},
                      Placement{"past both corners", {900, 700}, {300, 200}, {724, 568}},
                      Placement{"taller than the screen", {100, 300}, {300, 900}, {100, 22}},
                      Placement{"wider than the screen", {300, 100}, {1200, 300}, {0, 100}}));

TEST(OnScreenWindows, BorderlessWindowsAndPopUpsPlaceThemselves)
{
    platform::Windows::Track();
    platform::Windows::OverrideScreen(kScreen, kAvailable);
    for (Qt::WindowFlags flags : {Qt::Window | Qt::FramelessWindowHint, Qt::WindowFlags(Qt::Popup),
                                  Qt::WindowFlags(Qt::ToolTip)}) {
        // From here the window reaches to 1200,900, well past the screen, and must still stay.
        SelfPlacing w({900, 700}, {300, 200}, flags);
        w.show();
        QCoreApplication::processEvents();
        EXPECT_EQ(w.pos(), QPoint(900, 700)) << int(flags);
    }
}

}  // namespace
