#pragma once
// Windows of the framework: the one implicit instance of a window class, created on first
// use, and the application's front-to-back order of its windows (Qt keeps no global
// stacking order, so the layer tracks activation and raising itself).

#include <QList>
#include <QPointer>
#include <QWidget>

namespace platform {

namespace Windows {

// Starts tracking (once, after the application object exists).
void Track();
// Top-level windows, frontmost first, hidden ones included.
QList<QWidget*> FrontToBack();
// Makes the window visible, raises it, activates it and puts it in front of the order.
void BringToFront(QWidget* w);
// Makes the window visible and raises it in front of the order without taking the keyboard
// focus: for notices that appear while the user works in another program.
void ShowInFront(QWidget* w);
// Shows the window and lets the window system put it on screen (events other than user
// input are processed until it is exposed, at most maxMs), so that it is visible before
// long work that follows on the event loop.
void ShowAndWaitExposed(QWidget* w, int maxMs);
// Whether the window is minimised, and bringing a minimised window back to its size.
bool IsMinimized(const QWidget* w);
void Restore(QWidget* w);
// The screen geometry windows are placed in (injectable for tests).
QRect MainScreen();
QRect AvailableGeometry();
// Moves the window to the middle of the main screen's whole area, the halves rounded to the
// nearest pixel (a screen smaller than the window puts its top or left before the screen's).
void CentreOnMainScreen(QWidget* w);
// Moves a window that would reach past the available screen geometry onto it, the smallest
// way; windows with a title bar get this whenever they show.
void KeepOnScreen(QWidget* w);
// Every screen's geometry (with an override, the overriding one alone).
QList<QRect> Screens();
void OverrideScreen(const QRect& full, const QRect& available);
// The implicit windows made so far and still there (tests: to start again without them).
void NoteImplicit(QWidget* w);
QList<QPointer<QWidget>> ImplicitWindows();

}  // namespace Windows

// The implicit instance of window class W: created on first use, reached by its class.
template <typename W>
W& Implicit()
{
    static QPointer<W> instance;
    if (!instance) {
        instance = new W();
        Windows::NoteImplicit(instance);
    }
    return *instance;
}


}  // namespace platform
