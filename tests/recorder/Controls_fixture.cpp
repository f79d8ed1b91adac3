/*
 * Puts the recorder into an idle, repeatable state around each test, sends it real mouse events
 * and finds points to aim them at. SetUp clears the static state after the base class has run and
 * then installs hooks that write into the fixture's lists. Tests take points from nowhere or
 * onMask and pass them to the mouse functions, all in window coordinates.
 */
#include "Controls.h"

#include "platform/Keyboard.h"
#include "platform/MenuItem.h"
#include "platform/MenuPopUp.h"
#include "recording/RecordingModule.h"

#include <QTest>

namespace recorderfix {

void Controls::SetUp()
{
    Recorder::SetUp();
    RecordingModule::RecordingNow = RecordingModule::PausedNow = RecordingModule::PlayingNow = false;
    RecordingModule::ControlsContinuousPlay = false;
    GlobalModule::MouseEnter = false;
    GlobalModule::KeepPlaying = false;
    GlobalModule::theCanvas = nullptr;
    platform::Keyboard::ForgetHeldKeys();
    platform::Keyboard::OverrideHeldModifiers([] { return Qt::KeyboardModifiers(); });
    platform::MenuBar::SetPopUpHook([this](const QPoint& at) { menuBarPopUps << at; });
    standIn();
}

void Controls::standIn()
{
    w().CallHook = [this](const QString& op) {
        calls << op;
        if (op == QLatin1String("OpenAtMenu")) w().AtMenuOpen = true;   // as the real menu does
        return true;
    };
}

void Controls::TearDown()
{
    // The hooks capture this fixture and append to its lists, so they must be removed before it is
    // destroyed.
    w().CallHook = {};
    platform::MenuPopUp::SetChooser({});
    platform::MenuBar::SetPopUpHook({});
    platform::Keyboard::OverrideHeldModifiers({});
    platform::Keyboard::ForgetHeldKeys();
    RecordingModule::RecordingNow = RecordingModule::PausedNow = RecordingModule::PlayingNow = false;
    GlobalModule::Deactivated = false;
    Recorder::TearDown();
}

void Controls::moveTo(QPoint at) { QTest::mouseMove(w().windowHandle(), at); }
void Controls::press(QPoint at, Qt::MouseButton b, Qt::KeyboardModifiers m) { QTest::mousePress(w().windowHandle(), b, m, at); }
void Controls::release(QPoint at, Qt::MouseButton b, Qt::KeyboardModifiers m)
{
    QTest::mouseRelease(w().windowHandle(), b, m, at);
}
void Controls::click(QPoint at, Qt::MouseButton b, Qt::KeyboardModifiers m)
{
    press(at, b, m);
    release(at, b, m);
}

QPoint Controls::nowhere()
{
    // Not (0, 0): the test library reads a null point as the window's centre.
    for (int y = 1; y < w().height(); ++y)
        for (int x = 1; x < w().width(); ++x) {
            // childAt gives null where no visible child widget lies, which is the bare window.
            QWidget* c = w().childAt(x, y);
            if (!c) return {x, y};
        }
    return {-1, -1};
}

QPoint Controls::onMask(const cCanvas& c, bool black)
{
    // Nearest the centre first, so that a black point is well inside the button.
    const QPoint centre = c.rect().center();
    QPoint best(-1, -1);
    // Larger than any distance within a window, so the first point that qualifies is always taken.
    int bestDistance = 1 << 30;
    // The outermost rows and columns are left out, so a canvas less than 3 pixels wide or high
    // yields (-1, -1).
    for (int y = 1; y < c.height() - 1; ++y)
        for (int x = 1; x < c.width() - 1; ++x) {
            if (c.CachedImage.MaskOpaqueAt(x, y) != black) continue;
            // The point must reach this canvas and not another control above it.
            if (w().childAt(c.mapTo(&w(), QPoint(x, y))) != &c) continue;
            const int d = (QPoint(x, y) - centre).manhattanLength();
            // At equal distance the point found first stays, which makes the choice the same on
            // every run.
            if (d < bestDistance) {
                bestDistance = d;
                best = c.mapTo(&w(), QPoint(x, y));
            }
        }
    return best;
}

}  // namespace recorderfix
