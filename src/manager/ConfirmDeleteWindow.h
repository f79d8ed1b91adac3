#pragma once
// ConfirmDeleteWindow: the confirmation asked before one message is deleted. One instance,
// made on first use and shown modally; OK sets DeleteConfirmed and hides it, Cancel only
// hides it. The caller reads DeleteConfirmed when ShowModal returns and closes the dialog
// after a confirmed deletion, so the next confirmation starts afresh.
//
// For now it asks through the framework's message dialog (OK, Cancel); the dialog with its
// own "Do not confirm each message deletion" box takes its place.

class ConfirmDeleteWindow {
public:
    static ConfirmDeleteWindow& Instance();   // made on first use
    static bool Exists();

    bool DeleteConfirmed = false;

    void ShowModal();
    void Close();   // the instance goes; the next use makes a new one

private:
    ConfirmDeleteWindow() = default;
};
