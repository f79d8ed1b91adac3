#pragma once
// The program's own modal windows, each waited for in a nested loop, answer a quit request
// as the message boxes do: an open one is closed as by the button that keeps the user's
// data, and once the program is ending unattended none is shown at all.

#include <QDialog>

#include <functional>

namespace platform::ModalLoop {

// Shows window modally and waits until it is hidden or gone. byDefault presses the
// window's button that keeps the user's data (it must hide or close the window); it runs
// when the program is asked to quit while the window is open. Returns false, without
// showing the window, when the program is already ending unattended.
bool Run(QWidget& window, std::function<void()> byDefault);
// The same for a dialog that runs its own loop; QDialog::Rejected when not shown.
int Exec(QDialog& dialog, std::function<void()> byDefault);

// Presses the button by default of every window waited for now.
void CloseOpenByDefault();

}  // namespace platform::ModalLoop
