#pragma once
// FindWindow: "Find and Replace" over the stickies' notes. Find searches forward from the
// caret in the active sticky (or the open stickies in title order with "All Stickies");
// the Replace buttons replace the selected match in the active sticky and find the next.

#include "platform/EditField.h"
#include "platform/PushButton.h"
#include "platform/RadioButton.h"
#include "platform/StaticText.h"

#include <QWidget>

class FindWindow : public QWidget {
public:
    FindWindow();

    // The one window, made (and shown) when there is none.
    static FindWindow& Instance();
    // Find…: at top 80, centred across the main screen.
    static void ShowCentred();

    platform::StaticText StaticText1;
    platform::EditField FindEditField;
    platform::EditField ReplaceEditField;
    platform::RadioButton ActiveNoteRadio;
    platform::RadioButton AllNotesRadio;
    platform::PushButton FindButton;
    platform::PushButton ReplaceButton;
    platform::PushButton ReplaceAllButton;

    void FindEditField_TextChange();
    void FindButton_Action();
    void ReplaceButton_Action();
    void ReplaceAllButton_Action();

private:
    void replaceAndFind(platform::PushButton& pressed);
    void updateReplaceButtons();
};
