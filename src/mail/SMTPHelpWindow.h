#pragma once
// SMTPHelpWindow: help on the outgoing mail settings, in English, French or German, with a
// button that opens the server lookup. Reached as its implicit instance:
// platform::Implicit<SMTPHelpWindow>().Show().

#include "platform/EditField.h"
#include "platform/PushButton.h"
#include "platform/StaticText.h"

#include <QWidget>

class SMTPHelpWindow : public QWidget {
public:
    SMTPHelpWindow();

    // Opens the window, or brings the open one to the front.
    void Show();

    platform::StaticText StaticText1;
    platform::PushButton SMTPLookup;
    platform::EditField frenchEditField;
    platform::EditField germanEditField;

    void StaticText1_Open();
    void SMTPLookup_Action();

protected:
    void showEvent(QShowEvent*) override;

private:
    void Event_Open();
    bool mOpened = false;
};
