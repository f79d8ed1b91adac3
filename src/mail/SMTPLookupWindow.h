#pragma once
// SMTPLookupWindow: the outgoing-server lookup, which has no account store to search here
// and says so in its list. Reached as its implicit instance:
// platform::Implicit<SMTPLookupWindow>().Show().

#include "platform/ListBox.h"

#include <QWidget>

class SMTPLookupWindow : public QWidget {
public:
    SMTPLookupWindow();

    // Opens the window, or brings the open one to the front.
    void Show();

    platform::ListBox KList;

protected:
    void showEvent(QShowEvent*) override;

private:
    void Event_Open();
    bool mOpened = false;
};
