#pragma once
// The read-me window: the read-me in the user's language (English, French or German).
// Reached as its implicit instance: platform::Implicit<ReadMeWindow>().Show().

#include "platform/Anchors.h"
#include "platform/EditField.h"

#include <QWidget>

class ReadMeWindow : public QWidget {
public:
    ReadMeWindow();

    // Opens the window, or brings the open one to the front where it is.
    void Show();
    // The Help menu's command.
    static void ShowWindow();

    platform::EditField ZembroltEditField;
    // Where the translations are kept; never shown.
    platform::EditField frenchEditField;
    platform::EditField germanEditField;

    void ZembroltEditField_Open();

protected:
    void showEvent(QShowEvent*) override;

private:
    void Event_Open();
    bool mOpened = false;
    platform::Anchors mAnchors{this};
};
