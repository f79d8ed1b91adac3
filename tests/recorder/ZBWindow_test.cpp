/*
 * Tests the recorder window from construction through interface loading, failed loads, placement
 * and dragging to closing and quitting. Most tests set values in GlobalModule, load an interface
 * with open or LoadPreferredInterface, and then compare the window, those same values and the
 * message texts gathered in boxes. Because this state is shared, loops over cases set it again
 * before each pass. Load failures come from FaultHook, which is called with the name of each step
 * and may throw there. Tests in which the application really quits run in a process of their own,
 * and the last two start the whole program and judge it by its trace, exit code and files.
 */
#include "RecorderFixture.h"

#include "core/App.h"
#include "platform/Application.h"
#include "platform/MenuItem.h"
#include "recording/RecordingModule.h"
#include "support/TestEnv.h"

#include <QDir>
#include <QFile>
#include <QMoveEvent>
#include <QTest>
#include <QWindow>

#include <csignal>

using namespace recorderfix;
using platform::Picture;

namespace {

// The error texts that end the load messages: the first for an interface whose picture does not
// exist, the second for the OutOfBoundsException thrown by the fault hooks. The boxes are compared
// word for word, so these must match exactly.
const QString kNoPicture = QStringLiteral("Non-existent Object error");
const QString kOutOfBounds = QStringLiteral("Outside of Bound Error");

// Masks off the top byte, so two pixels that differ only in alpha count as equal.
bool sameColour(QRgb a, QRgb b) { return (a & 0xffffff) == (b & 0xffffff); }

// Pixels of `a` that differ from `b`, outside the excluded rectangles.
int differences(const QImage& a, const QImage& b, const QList<QRect>& excluded)
{
    // The loops run over the size of a, so b must be at least as large. The caller compares the
    // sizes first.
    int n = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            bool skip = false;
            // A pixel inside several excluded rectangles is simply skipped once, so the rectangles
            // may overlap.
            for (const QRect& r : excluded) skip = skip || r.contains(x, y);
            if (!skip && !sameColour(a.pixel(x, y), b.pixel(x, y))) ++n;
        }
    return n;
}

TEST_F(Recorder, AsBuiltTheWindowIsHiddenWithItsTimersSetAndItsButtonsOutside)
{
    ZBWindow& built = w();
    EXPECT_FALSE(built.isVisible());
    EXPECT_FALSE(built.Opened());
    EXPECT_EQ(built.size(), QSize(250, 354));
    // Children parked outside this rectangle are not hidden, just out of sight, so the list needs
    // both tests. It asks isHidden and not isVisible because no child of an unshown window is
    // visible.
    const QRect design(0, 0, 250, 354);
    QStringList shownInside;
    for (QWidget* c : built.findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (!c->isHidden() && design.intersects(c->geometry())) shownInside << c->objectName();
    // findChildren returns the children in their stacking order, which is of no interest here.
    shownInside.sort();
    EXPECT_EQ(shownInside, (QStringList{"ChannelCanvas", "MessageCanvas", "SlideArea", "TotalMessagesCounter",
                                        "VolumeMeter", "Win32MenuBar"}));
    EXPECT_EQ(built.TotalMessagesCounter.Text(), "");
    const struct {
        const platform::Timer* timer;
        int mode, period;
    } timers[] = {
        {&built.IdleTimer, 2, 50},          {&built.ClickTimer, 0, 100},      {&built.SliderTimer, 0, 100},
        {&built.RecordingTimer, 0, 250},    {&built.TimedRecordingTimer, 0, 10000}, {&built.EQTimer, 0, 200},
        {&built.VolumeLevelTimer, 2, 100},  {&built.KeepPlayingTimer, 0, 1000},
    };
    for (const auto& t : timers) {
        EXPECT_EQ(t.timer->Mode(), t.mode) << t.period;
        EXPECT_EQ(t.timer->Period(), t.period);
    }
    EXPECT_EQ(built.MessageTitleField.LimitText(), 14);
    // The meter, the light and the equalizer let the mouse through; buttons and displays take it.
    EXPECT_FALSE(built.VolumeMeter.TakesMouse());
    EXPECT_FALSE(built.IndicatorLight.TakesMouse());
    EXPECT_FALSE(built.EQ.TakesMouse());
    EXPECT_TRUE(built.PlayButton.TakesMouse());
    EXPECT_TRUE(built.MessageCanvas.TakesMouse());
    // A short rectangle places a component with zeros and still shows it.
    built.CompCoor[7] = "12,40";
    built.InitializecCanvas(built.IndicatorLight, 7);
    EXPECT_EQ(built.IndicatorLight.geometry(), QRect(12, 40, 0, 0));
    EXPECT_FALSE(built.IndicatorLight.isHidden());
}

TEST_F(Recorder, EachInterfaceShowsItsNormalPictureWithEveryComponentAtRest)
{
    // Only the first interface goes through open. The others are loaded over the one before in the
    // same window, so anything left behind by the previous interface shows up as a difference.
    bool first = true;
    for (const char* name : kInterfaces) {
        SCOPED_TRACE(name);
        if (first) open(name);
        else {
            GlobalModule::PreferredInterFace = QLatin1String(name);
            w().LoadPreferredInterface();
        }
        first = false;
        const QImage normal = w().ActiveStateImage.Image();
        ASSERT_FALSE(normal.isNull());
        EXPECT_EQ(w().size(), normal.size());
        EXPECT_TRUE(w().isVisible());
        EXPECT_TRUE(GlobalModule::ZBWindowOpen);
        // These areas draw content of their own over the background. The meter's area is taken
        // from its cached picture and not from its widget size.
        QList<QRect> excluded = {w().ChannelCanvas.geometry(), w().MessageCanvas.geometry(),
                                 QRect(w().VolumeMeter.pos(), QSize(w().VolumeMeter.CachedImage.Width(),
                                                                    w().VolumeMeter.CachedImage.Height()))};
        if (QLatin1String(name) == QLatin1String("ZA2"))
            for (int n : {5, 9, 10}) excluded << rect(n);   // their captions
        const QImage grab = w().grab().toImage().convertToFormat(QImage::Format_ARGB32);
        // Zero differences means that each button at rest paints exactly what the full picture
        // shows beneath it.
        EXPECT_EQ(differences(grab, normal, excluded), 0);

        // Every state picture is its rectangle of the full picture, shaped by the mask
        // except in the inactive state.
        const auto& b = builtIn(QLatin1String(name));
        // The order matches the state index used below: 0 inactive, 1 active, 2 rollover, 3
        // clicked.
        const Picture* full[] = {&w().InactiveStateImage, &w().ActiveStateImage, &w().RolloverStateImage,
                                 &w().ClickedStateImage};
        for (int n : InterfaceTables::kCutComponents) {
            // An interface need not have every component; those without a rectangle have no
            // pictures to check.
            if (!b.rects[n]) continue;
            const QRect r = rect(n);
            // A null mask stands for a component that fills its whole rectangle.
            const Picture mask = b.masks[n] ? Picture::Project(QLatin1String(b.masks[n])) : Picture();
            for (int s = 0; s <= 3; ++s) {
                const QImage& img = w().Images(n, s).Image();
                ASSERT_EQ(img.size(), r.size()) << n << "/" << s;
                int wrong = 0;
                for (int y = 0; y < r.height(); ++y)
                    for (int x = 0; x < r.width(); ++x) {
                        // A pixel is kept where the mask is black. Where the mask is absent, or
                        // smaller than the rectangle, the pixel is kept too: with a mask 10 wide,
                        // column 10 and beyond stay opaque. State 0 ignores the mask altogether.
                        const bool opaque = s == 0 || mask.IsNull() || x >= mask.Width() || y >= mask.Height() ||
                                            (mask.Image().pixel(x, y) & 0xffffff) == 0;
                        const QRgb p = img.pixel(x, y);
                        // Opacity must agree with the mask in both directions, but colour counts
                        // only for opaque pixels. The picture's own coordinates start at 0, so
                        // r.x() and r.y() are added to find the same spot in the full picture.
                        if (opaque != (qAlpha(p) == 255) ||
                            (opaque && !sameColour(p, full[s]->Image().pixel(r.x() + x, r.y() + y))))
                            ++wrong;
                    }
                EXPECT_EQ(wrong, 0) << "component " << n << " state " << s;
            }
        }
        // At rest: no knob, slide bar, title field, close or minimise button.
        for (QWidget* hidden : std::initializer_list<QWidget*>{&w().VolumeButton, &w().BassButton, &w().TrebleButton,
                                                               &w().SlideArea, &w().MessageTitleField, &w().CCloseButton,
                                                               &w().MMinimizeButton, &w().Win32MenuBar})
            EXPECT_FALSE(hidden->isVisible()) << hidden->objectName().toStdString();
        EXPECT_EQ(w().MessageCanvas.CachedText, "Loading...");
        EXPECT_EQ(w().iButton.CachedText, "Mode");
        EXPECT_TRUE(boxes.isEmpty()) << boxes.join("\n").toStdString();
    }
}

TEST_F(Recorder, TheMeterLetsPressesThroughToTheButtonsBelowIt)
{
    open("Rodaz");
    // Rodaz's Play key lies inside the meter's rectangle, and the meter above it.
    ASSERT_TRUE(w().VolumeMeter.geometry().contains(rect(1).center()));
    // The press goes to the native window so that Qt itself picks the widget under the point. Sent
    // straight to PlayButton, it would pass even if the meter blocked the mouse.
    QTest::mousePress(w().windowHandle(), Qt::LeftButton, {}, rect(1).center());
    EXPECT_TRUE(w().PlayButton.CachedImage == w().Images(1, 3));
    QTest::mouseRelease(w().windowHandle(), Qt::LeftButton, {}, rect(1).center());
    // After the release the button shows the rollover picture if the pointer still counts as
    // inside it, and the normal one otherwise, so either is accepted according to MouseInPB.
    EXPECT_TRUE(w().PlayButton.CachedImage == w().Images(1, w().MouseInPB ? 2 : 1));
}

TEST_F(Recorder, EmptyAndBuiltInNamesLoadZA2AndAnUnknownNameFallsBackToIt)
{
    // A null box means that the name loads without a message. In the others %1 is filled with the
    // missing-picture text.
    const struct {
        const char* name;
        const char* box;
    } cases[] = {
        {"", nullptr},
        {"built-in", nullptr},
        {"BUILT-IN", nullptr},
        {"Nonesuch", "Nonesuch error %1 at BG"},
        {"Quit Now", "Quit Now error %1 at BG"},   // no different from any other unknown name
    };
    for (const auto& c : cases) {
        // Each name as the first load of a new window, as at start-up.
        delete &w();
        boxes.clear();
        // Cleared first, so that finding it true afterwards proves that this load set it.
        GlobalModule::UseBuiltinInterface = false;
        open(c.name);
        // The name itself is rewritten, so later code sees "ZA2" whichever name was asked for.
        EXPECT_EQ(GlobalModule::PreferredInterFace, "ZA2") << c.name;
        EXPECT_EQ(w().size(), QSize(250, 324)) << c.name;
        EXPECT_TRUE(w().isVisible());
        EXPECT_FALSE(platform::Application::Instance()->Quitting());
        if (!c.box) {
            EXPECT_TRUE(boxes.isEmpty()) << c.name;
            EXPECT_TRUE(GlobalModule::UseBuiltinInterface) << c.name;
            continue;
        }
        ASSERT_EQ(boxes.size(), 1) << c.name;
        EXPECT_EQ(boxes[0], "Error|There was an error while loading the interface.\r\r\r" +
                                QString::fromLatin1(c.box).arg(kNoPicture));
    }
    // Once an interface is in, an unknown name changes nothing; names ignore letter case.
    boxes.clear();
    GlobalModule::PreferredInterFace = QStringLiteral("Nonesuch");
    // Unlike the first load of a window, this one fails without a box and without a fallback load:
    // the ZA2 picture already in place keeps its 250 by 324 size.
    w().LoadPreferredInterface();
    EXPECT_EQ(w().size(), QSize(250, 324));
    GlobalModule::PreferredInterFace = QStringLiteral("pLIX");
    w().LoadPreferredInterface();
    EXPECT_EQ(w().size(), QSize(376, 140));
    EXPECT_EQ(GlobalModule::FontName, "04b-08");
    EXPECT_TRUE(boxes.isEmpty());
}

TEST_F(Recorder, AFailureAtAnyStepIsReportedWithItsCodeAndZA2IsLoaded)
{
    open("ZA2");
    // Each code names one step of the load and appears at the end of the message, so the text
    // tells where the load broke.
    for (const char* step : {"LR", "BG", "IC", "CC", "MC", "MF", "VM", "SB", "VC", "WM", "UC"}) {
        boxes.clear();
        w().FaultHook = [step](const QString& where) {
            // The condition on the name matters: the fallback to ZA2 passes through the same
            // steps, and a hook that threw there too would turn the fallback into a failure of ZA2
            // itself, which ends the application.
            if (where == QLatin1String(step) && GlobalModule::PreferredInterFace == QLatin1String("Rodaz"))
                throw platform::OutOfBoundsException();
        };
        GlobalModule::PreferredInterFace = QStringLiteral("Rodaz");
        w().LoadPreferredInterface();
        // Exactly one box shows that the fallback load ran through without an error of its own.
        ASSERT_EQ(boxes.size(), 1) << step;
        EXPECT_EQ(boxes[0], "Error|There was an error while loading the interface.\r\r\rRodaz error " + kOutOfBounds +
                                " at " + step);
        EXPECT_EQ(GlobalModule::PreferredInterFace, "ZA2");
        EXPECT_EQ(w().size(), QSize(250, 324)) << step;
        EXPECT_TRUE(w().isVisible()) << step;
        EXPECT_TRUE(GlobalModule::ZBWindowOpen) << step;
    }
}

TEST_F(Recorder, FailuresInsideTheResourceStepHaveTheirOwnMessages)
{
    open("ZA2");
    // sizeAfter tells which interface ended up on screen: 250 by 324 is ZA2 and 376 by 140 is
    // Plix.
    const struct {
        const char* where;
        const char* box;
        QSize sizeAfter;   // a component's failure lets the load go on in the same interface
    } cases[] = {
        {"resources", "Error|An error occurred while loading the Plix interface. Sorry.\r\r\r", QSize(250, 324)},
        {"component 3", "Error|There was an error loading an interface component. Sorry.\r\r\r", QSize(376, 140)},
        // The interface's own values never came in, and the name is "ZA2" from then on.
        {"coordinates", "Error|There was an error loading an interface component. Sorry.\r\r\r", QSize(250, 324)},
    };
    for (const auto& c : cases) {
        boxes.clear();
        w().FaultHook = [&c](const QString& where) {
            // Limited to Plix, so that the load of ZA2 that may follow is not hit by the same
            // fault.
            if (where == QLatin1String(c.where) && GlobalModule::PreferredInterFace == QLatin1String("Plix"))
                throw platform::OutOfBoundsException();
        };
        GlobalModule::PreferredInterFace = QStringLiteral("Plix");
        w().LoadPreferredInterface();
        ASSERT_EQ(boxes.size(), 1) << c.where << ": " << boxes.join("\n").toStdString();
        EXPECT_EQ(boxes[0], QLatin1String(c.box) + kOutOfBounds) << c.where;
        // The name becomes "ZA2" in all three cases, even after the component failure, where the
        // window keeps the size of Plix.
        EXPECT_EQ(GlobalModule::PreferredInterFace, "ZA2") << c.where;
        EXPECT_EQ(w().size(), c.sizeAfter) << c.where;
    }
}

TEST_F(Recorder, AFailureWhileLoadingZA2QuitsAndUnwindsTheStartUp)
{
    // The application quits once per run.
    if (!zbtest::inOwnProcess()) return zbtest::runInOwnProcess();
    App app;
    QStringList ran;
    // Wraps each start-up step so that its name is noted before it runs. The old function is
    // copied into the lambda, since s.run is overwritten and would otherwise call itself. Noting
    // the name first means that a step which throws is still in the list.
    for (App::Step& s : app.OpenSteps) {
        auto original = s.run;
        const char* name = s.name;
        s.run = [&ran, name, original] {
            ran << QString::fromLatin1(name);
            original();
        };
    }
    // Throws whatever the interface is, so ZA2 fails as well and nothing is left to fall back on.
    w().FaultHook = [](const QString& where) {
        if (where == QLatin1String("VM")) throw platform::OutOfBoundsException();
    };
    // The quit travels as an exception out of the step and through Event_Open, which is what keeps
    // the remaining steps from running.
    EXPECT_THROW(app.Event_Open(), platform::QuitSignal);
    EXPECT_EQ(ran.last(), "ShowRecorder") << "no later step runs";
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_TRUE(boxes[0].endsWith("ZA2 error " + kOutOfBounds + " at VM"));
    EXPECT_TRUE(platform::Application::Instance()->Quitting());
    EXPECT_FALSE(GlobalModule::ZBWindowOpen);
}

// ---- Placement

// The window's positions as it moves during a load.
struct MoveWatch : QObject {
    // Watches from construction to destruction, so a block around a load limits the record to that
    // load. It keeps a reference, so the window has to outlive it.
    explicit MoveWatch(QWidget& w) : window(w) { window.installEventFilter(this); }
    ~MoveWatch() override { window.removeEventFilter(this); }
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == QEvent::Move) moves << static_cast<QMoveEvent*>(e)->pos();
        return false;
    }
    QWidget& window;
    QList<QPoint> moves;
};

TEST_F(Recorder, TheSlideInEndsJustBelowTheMenuBar)
{
    // With peek set, the window starts at 22 minus its height and ends at the last whole step of 4
    // that does not pass 22. For a height of 206 that is -184 + 51 * 4 = 20; for 140 it is -118 +
    // 35 * 4 = 22. Without peek, or when deactivated, the saved top of 300 is used as it stands.
    const struct {
        const char* name;
        int peek;
        bool deactivated;
        int top;
    } cases[] = {
        {"R Avazevazo", 1, false, 20},   // 206 high: 22 - 206 % 4
        {"Plix", 1, false, 22},          // 140 high
        {"Plix", 1, true, 300},          // placed at once
        {"Rodaz", 0, false, 300},
    };
    open("ZA2");
    for (const auto& c : cases) {
        // Every value is set again for each case, because the slide overwrites WindowTop and the
        // load clears Deactivated.
        GlobalModule::WindowTop = 300;
        GlobalModule::WindowLeft = 40;
        GlobalModule::WindowPeek = c.peek;
        GlobalModule::Deactivated = c.deactivated;
        GlobalModule::PreferredInterFace = QLatin1String(c.name);
        QList<int> tops;
        {
            MoveWatch watch(w());
            w().LoadPreferredInterface();
            for (QPoint at : watch.moves) tops << at.y();
        }
        EXPECT_EQ(w().y(), c.top) << c.name << " " << c.peek;
        EXPECT_EQ(w().x(), 40);
        EXPECT_FALSE(GlobalModule::Deactivated);
        if (c.peek && !c.deactivated) {
            ASSERT_FALSE(tops.isEmpty());
            // At this top the bottom edge of the window lies exactly at 22, so the slide begins
            // with the whole window above that line. For Plix this is -118.
            EXPECT_EQ(tops.first(), 22 - w().height());
            EXPECT_EQ(GlobalModule::WindowTop, c.top) << "the moves are recorded";
        }
    }
}

TEST_F(Recorder, OnlyTheLeftEdgeIsBroughtBackAndAPlaceOnNoScreenTakesTheDefaults)
{
    open("Rodaz");
    const int width = w().width();
    // The first two cases show the limit on the left: with 4 - width only 4 columns remain on
    // screen and the window moves to 0, while 5 columns are enough to leave it alone. The same 5
    // pixels decide on the right and at the bottom, but there a window with too little showing
    // goes to the default place and loses its saved top as well.
    const struct {
        int left, top, peek;
        QPoint at;
    } cases[] = {
        {4 - width, 200, 0, {0, 200}},
        {5 - width, 200, 0, {5 - width, 200}},
        {1019, 200, 0, {1019, 200}},        // 5 pixels show on the right...
        {1020, 200, 0, {382, 120}},         // ...4 do not: the window comes back where it starts anew
        {100, 763, 0, {100, 763}},
        {100, 764, 0, {382, 120}},
        {5000, 200, 1, {382, 120}},         // also after sliding in
    };
    for (const auto& c : cases) {
        GlobalModule::WindowLeft = c.left;
        GlobalModule::WindowTop = c.top;
        GlobalModule::WindowPeek = c.peek;
        QList<int> lefts;
        {
            MoveWatch watch(w());
            w().LoadPreferredInterface();
            for (QPoint at : watch.moves) lefts << at.x();
        }
        EXPECT_EQ(w().pos(), c.at) << c.left << "," << c.top;
        if (c.peek) {
            // All moves but one have the saved left edge; the remaining one is the jump to the
            // default place. So the place is corrected after the slide and not before it.
            EXPECT_EQ(lefts.count(c.left), lefts.size() - 1) << "the slide-in keeps the saved left";
        }
    }
}

// ---- The window's own events

TEST_F(Recorder, APressOutsideTheDisplaysStartsADragThatStopsBelowTheMenuBar)
{
    open("ZA2");
    // Read after the load, since the interface decides where the display lies.
    const QRect ch = w().ChannelCanvas.geometry();
    // Both far edges are inclusive. The window is 250 by 324, so the point 250,324 is one past its
    // last pixel and still starts a drag, while 251 and 325 do not. The display's far corner
    // likewise still belongs to the display, and one pixel further right the window can be dragged
    // again.
    const struct {
        QPoint at;
        bool drags;
    } cases[] = {
        {{5, 5}, true},
        {{250, 324}, true},   // the right and bottom edges count as inside
        {{251, 10}, false},
        {{10, 325}, false},
        {{-1, 10}, false},
        {ch.topLeft(), false},
        {{ch.x() + ch.width(), ch.y() + ch.height()}, false},   // a display's far edges are its own
        {{ch.x() + ch.width() + 1, ch.y()}, true},
    };
    for (const auto& c : cases) {
        // The value -7 matches none of the expected results, so an untouched offset can be told
        // from one that was set or zeroed.
        GlobalModule::InX = GlobalModule::InY = -7;
        EXPECT_EQ(w().Event_MouseDown(c.at.x(), c.at.y()), c.drags) << c.at.x() << "," << c.at.y();
        if (c.drags) {
            EXPECT_EQ(QPoint(GlobalModule::InX, GlobalModule::InY), c.at);
        } else if (c.at.x() >= 0 && c.at.x() <= 250 && c.at.y() <= 324) {
            // A press refused because it hit a display resets the offset to 0,0. Points outside
            // the window are left out of this check.
            EXPECT_EQ(QPoint(GlobalModule::InX, GlobalModule::InY), QPoint(0, 0));
        }
    }
    // Modifier and contextual presses never drag (the press goes through the window system);
    // a contextual one opens the menu bar's menus at the pointer.
    QList<QPoint> popUps;
    platform::MenuBar::SetPopUpHook([&](const QPoint& at) { popUps << at; });
    // InX keeping its -7 shows that none of the three presses got as far as starting a drag. The
    // Alt-click is the one that opens no menu either, hence two recorded points for three presses.
    for (auto [button, modifiers] : {std::pair{Qt::LeftButton, Qt::ControlModifier}, {Qt::LeftButton, Qt::AltModifier},
                                     {Qt::RightButton, Qt::NoModifier}}) {
        GlobalModule::InX = -7;
        QTest::mousePress(&w(), button, modifiers, QPoint(6, 6));
        QTest::mouseRelease(&w(), button, modifiers, QPoint(6, 6));
        EXPECT_EQ(GlobalModule::InX, -7);
    }
    // The hook refers to the local list popUps, so it is taken out before the list goes away.
    platform::MenuBar::SetPopUpHook({});
    EXPECT_EQ(popUps, QList<QPoint>({w().mapToGlobal(QPoint(6, 6)), w().mapToGlobal(QPoint(6, 6))}))
        << "the Ctrl-click and the right click";

    // Drag positions are relative to the window, so each move adds the distance from the pressed
    // point. From 100,100 with the press at 30,50, a drag to 40,45 adds 10 and -5 and gives
    // 110,95.
    w().move(100, 100);
    ASSERT_TRUE(w().Event_MouseDown(30, 50));
    w().Event_MouseDrag(40, 45);
    EXPECT_EQ(w().pos(), QPoint(110, 95));
    // This would take the top to 95 - 150 = -55, which is held at 22. The left edge does not
    // change, as x equals the pressed 30.
    w().Event_MouseDrag(30, -100);
    EXPECT_EQ(w().pos(), QPoint(110, 22)) << "held at the top of the area below the menu bar";
    EXPECT_EQ(GlobalModule::WindowLeft, 110);
    EXPECT_EQ(GlobalModule::WindowTop, 22);
}

// Starts each test with an open ZA2 window and a recordings folder of its own below the test's
// home, because closing deletes zb.tmp from the recordings folder. The temporary file is made by
// each test that needs it.
class Closing : public Recorder {
protected:
    void SetUp() override
    {
        // The base setup comes first, as the folder and the window are built on what it prepares.
        Recorder::SetUp();
        RecordingModule::RecordingsFolder = platform::FolderItem(zbtest::home() + "/rec");
        RecordingModule::RecordingsFolder.CreateAsFolder();
        open("ZA2");
    }
    QString tmp() const { return zbtest::home() + "/rec/zb.tmp"; }
    // An empty file will do, since the tests only ask whether it exists. It is closed when f goes
    // out of scope.
    void makeTmp()
    {
        QFile f(tmp());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    // Counts only the exact timer message, so other boxes do not disturb the result.
    int timedBoxes() const { return int(boxes.count("Timed Recording Set|A timed recording was set but will now be cleared.")); }
};

TEST_F(Closing, ClosingRemovesTheTemporaryFileAndReportsAnArmedTimerOnce)
{
    // The pass without an armed timer shows that the file is removed either way and that the
    // message depends on the timer alone.
    for (bool armed : {false, true}) {
        makeTmp();
        w().TimedRecordingTimer.SetMode(armed ? platform::Timer::ModeSingle : platform::Timer::ModeOff);
        boxes.clear();
        w().Close();
        EXPECT_FALSE(QFile::exists(tmp()));
        EXPECT_EQ(timedBoxes(), armed ? 1 : 0);
        EXPECT_FALSE(GlobalModule::ZBWindowOpen);
        EXPECT_EQ(w().TimedRecordingTimer.Mode(), platform::Timer::ModeOff);
        // The first close has switched the timer off and marked the window as closed, so the count
        // must stay where it was.
        w().Close();
        EXPECT_EQ(timedBoxes(), armed ? 1 : 0) << "a closed window is not closed again";
        // Showing the window sets ZBWindowOpen again. Without this the next pass would close a
        // window that already counts as closed, and nothing would happen.
        w().show();   // opens again
        ASSERT_TRUE(GlobalModule::ZBWindowOpen);
    }
    // A link named zb.tmp goes too, not what it points at.
    QFile target(zbtest::home() + "/kept");
    ASSERT_TRUE(target.open(QIODevice::WriteOnly));
    ASSERT_TRUE(QFile::link(target.fileName(), tmp()));
    w().Close();
    // Asks about the link itself: exists follows links, and so would speak of the target.
    EXPECT_FALSE(QFileInfo(tmp()).isSymLink());
    EXPECT_TRUE(QFile::exists(target.fileName()));
}

TEST_F(Closing, ClosingStopsThePlayerRatherThanTheRecording)
{
    // Without a sound input, stopping a recording fails and says so: that box tells whether
    // the close asked for it.
    RecordingModule::PlayingNow = true;
    // Both flags are set by hand with nothing really playing or recording, to see which of the two
    // the close turns to first.
    RecordingModule::RecordingNow = true;
    w().Close();
    EXPECT_TRUE(boxes.isEmpty()) << "only the player is stopped";
    w().show();
    // With the player's flag down, the same close reaches the recording, and its failure message
    // appears.
    RecordingModule::PlayingNow = false;
    w().Close();
    EXPECT_FALSE(boxes.isEmpty()) << "the recording is stopped";
    RecordingModule::RecordingNow = false;
}

TEST_F(Closing, TheWindowManagersCloseOnlyHidesTheRecorder)
{
    makeTmp();
    w().TimedRecordingTimer.SetMode(platform::Timer::ModeSingle);
    // Closes the native window, as a window manager does, and not through Close(). None of the
    // clean-up follows: the recorder still counts as open, the temporary file stays and the armed
    // timer is not reported.
    w().windowHandle()->close();
    EXPECT_FALSE(w().isVisible());
    EXPECT_TRUE(GlobalModule::ZBWindowOpen);
    EXPECT_TRUE(QFile::exists(tmp()));
    EXPECT_EQ(timedBoxes(), 0);
    EXPECT_TRUE(w().PlayButton.CachedImage == w().Images(1, 0)) << "hidden with the inactive look, as Hide Interface does";
}

TEST_F(Closing, QuittingClosesTheRecorderBeforeTheApplicationsClose)
{
    // The application quits once per run.
    if (!zbtest::inOwnProcess()) return zbtest::runInOwnProcess();
    // Writes down whether the recorder was open at the moment of the application's own close
    // event. The value 0 in the log therefore proves the order of the two. The log pointer must be
    // set before the quit.
    struct Events : platform::ApplicationEvents {
        QStringList* log;
        void Event_Close() override { *log << QStringLiteral("app close open=%1").arg(GlobalModule::ZBWindowOpen); }
    } events;
    QStringList log;
    events.log = &log;
    platform::Application::Instance()->SetEvents(&events);
    makeTmp();
    w().TimedRecordingTimer.SetMode(platform::Timer::ModeSingle);
    platform::Application::Instance()->Quit(0);   // what SIGTERM does
    // The events object lives on the stack, so the application must let go of it before the test
    // ends.
    platform::Application::Instance()->SetEvents(nullptr);
    EXPECT_EQ(log, QStringList{"app close open=0"});
    EXPECT_FALSE(QFile::exists(tmp()));
    // Quitting goes through the recorder's full close, so an armed timer is reported here as well.
    EXPECT_EQ(timedBoxes(), 1);
}

TEST(RecorderProgram, WithoutItsPicturesTheProgramSaysSoAndEndsWithNoLaterStartUpStep)
{
    ZB_REQUIRE(zbtest::needXvfb());
    // The program's files without the pictures.
    const QString share = zbtest::home() + "/share";
    // Sounds, fonts and translations are copied so that the pictures are the only thing lacking
    // and the failure can be put down to them.
    for (const QString& sub : {QStringLiteral("sounds"), QStringLiteral("fonts"), QStringLiteral("translations")}) {
        QDir().mkpath(share + "/" + sub);
        for (const QString& f : QDir(QStringLiteral(ZB_SHARE_DIR "/") + sub).entryList(QDir::Files))
            QFile::copy(QStringLiteral(ZB_SHARE_DIR "/") + sub + "/" + f, share + "/" + sub + "/" + f);
    }
    zbtest::Program p;
    p.env().insert("DISPLAY", qEnvironmentVariable("ZB_TEST_DISPLAY"));
    p.env().insert("QT_QPA_PLATFORM", "xcb");
    // Points the program at the incomplete copy. The environment has to be filled in before start,
    // because a process receives it when it is launched.
    p.env().insert("ZB_SHARE_DIR", share);
    ASSERT_TRUE(p.start());
    // The program ends by an ordinary quit, so the exit code is 0 even though start-up failed.
    EXPECT_EQ(p.wait(), 0) << p.output().toStdString();
    QStringList steps, boxes;
    // The trace gives one line per event: for a start-up step the first field is its name, for a
    // box the fields are its texts.
    for (const auto& line : p.trace()) {
        if (line.kind == "startup") steps << line.fields.value(0);
        if (line.kind == "msgbox" || line.kind == "alert") boxes << line.fields.join(" ");
    }
    EXPECT_EQ(steps.last(), "ShowRecorder") << steps.join(" ").toStdString();
    ASSERT_FALSE(boxes.isEmpty());
    // Only the first box is tested, since the failed load of the resources may be followed by
    // further messages.
    EXPECT_TRUE(boxes.first().contains("An error occurred while loading the ZA2 interface.")) << boxes.join("\n").toStdString();
}

TEST(RecorderProgram, ASigtermQuitStoresTheRecordingAndRemovesTheTemporaryFile)
{
    ZB_REQUIRE(zbtest::needXvfb());
    ZB_REQUIRE(zbtest::needPulseAudio());
    zbtest::Program p({"-R"});
    p.env().insert("DISPLAY", qEnvironmentVariable("ZB_TEST_DISPLAY"));
    p.env().insert("QT_QPA_PLATFORM", "xcb");
    ASSERT_TRUE(p.start());
    // The recording is started by the last awaited step, so the signal must not be sent before it
    // has been traced.
    ASSERT_TRUE(p.waitFor("startup", "LaunchRecord"));
    const QString folder = zbtest::home() + "/Documents/Zembrolt/Zembrolt Recordings";
    // Put there by the test itself, so that its absence after the quit is the program's doing.
    QFile f(folder + "/zb.tmp");
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    QTest::qWait(800);   // something to store
    p.signal(SIGTERM);
    // A process killed by SIGTERM would not report 0, so this shows that the signal was turned
    // into an ordinary quit.
    EXPECT_EQ(p.wait(), 0) << p.output().toStdString();
    EXPECT_FALSE(QFile::exists(f.fileName()));
    // Exactly one file starting with 001 must be there, and it must have content: the running
    // recording was finished and stored, not dropped.
    const QStringList stored = QDir(folder).entryList({"001*.mov"}, QDir::Files);
    ASSERT_EQ(stored.size(), 1) << QDir(folder).entryList().join(" ").toStdString();
    EXPECT_GT(QFileInfo(folder + "/" + stored[0]).size(), 0);
}

}  // namespace
