#pragma once
// The program's own modal windows, each waited for in a nested loop, answer a quit request
// as the message boxes do: an open one is closed as by the button that keeps the user's
// data, and once the program is ending unattended none is shown at all.
//
// A stand-in (tests, and ZB_DIALOGS=auto for a program driven unattended) answers a window
// from inside the loop that waits for it, once that loop runs, as a user's click does.

#include <QDialog>

#include <functional>
#include <memory>

namespace platform::ModalLoop {

// Shows window modally and waits until it is hidden or gone. byDefault presses the
// window's button that keeps the user's data (it must hide or close the window); it runs
// when the program is asked to quit while the window is open. Returns false, without
// showing the window, when the program is already ending unattended.
bool Run(QWidget& window, std::function<void()> byDefault);
// The same for a dialog that runs its own loop; QDialog::Rejected when not shown.
int Exec(QDialog& dialog, std::function<void()> byDefault);

// Shows window modally without waiting for it; byDefault is its answer to a quit while it
// is open, as for Run. Not shown when the program is already ending unattended.
bool Show(QWidget& window, std::function<void()> byDefault);

// Presses the button by default of every window waited for or shown by Show now.
void CloseOpenByDefault();

// Runs answer once the loop entered next (the one that is to wait for window) is running,
// from inside it; not at all when the window is gone or hidden by then, nor once the
// returned flag is made false (the caller does when its loop is over).
std::shared_ptr<bool> AnswerInside(QWidget& window, std::function<void()> answer);
// True with ZB_DIALOGS=auto: every modal window of Run and Exec is answered by its button
// by default from inside its loop (ZB_DIALOGS=boxes answers the message boxes only).
bool AnsweringAutomatically();

// Replaces the answer of ZB_DIALOGS=auto for the windows of Run and Exec (an empty one
// restores it): standIn gets each window from inside its loop, and answers it there.
using StandIn = std::function<void(QWidget& window)>;
void SetStandIn(StandIn standIn);

}  // namespace platform::ModalLoop
