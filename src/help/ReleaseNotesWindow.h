#pragma once
// The release-notes window: the version history in a fixed-width font. Its field takes
// edits, but nothing keeps them. No menu item opens it.

#include "platform/Anchors.h"
#include "platform/EditField.h"

#include <QWidget>

class ReleaseNotesWindow : public QWidget {
public:
    ReleaseNotesWindow();

    // Opens the window, or brings the open one to the front where it is.
    void Show();

    platform::EditField EditField1;

protected:
    void showEvent(QShowEvent*) override;

private:
    void Event_Open();
    bool mOpened = false;
    platform::Anchors mAnchors{this};
};
