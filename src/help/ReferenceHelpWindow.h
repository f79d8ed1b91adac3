#pragma once
// The reference window: a fixed English text on recording, playing and sending messages
// beside a topic index, under a search field with a Search button and two arrow buttons,
// with a voice sticky's picture over the text. Only the text, the picture and the index's
// entries have content: the index, the field and the buttons do nothing. No menu item
// opens it.

#include "platform/Anchors.h"
#include "platform/BevelButton.h"
#include "platform/EditField.h"
#include "platform/HierarchicalListBox.h"
#include "platform/Line.h"
#include "platform/PushButton.h"
#include "platform/Rectangle.h"
#include "recorder/skin/ccCanvas.h"

#include <QWidget>

class ReferenceHelpWindow : public QWidget {
public:
    ReferenceHelpWindow();

    // The one window: the open one, else a new one with its controls opened.
    static ReferenceHelpWindow& Instance();
    // Opens the window, or brings the open one to the front where it is.
    void Show();

    platform::PushButton SearchButton;
    platform::EditField EditField1;
    platform::HierarchicalListBox IndexListBox;
    platform::BevelButton BevelButton1;
    platform::BevelButton BevelButton2;
    platform::EditField HelpText;
    ccCanvas Canvas1;
    platform::Line Line1;
    platform::Line Line2;
    platform::Line Line3;
    platform::Rectangle Rectangle1;
    platform::Rectangle Rectangle2;

    void SearchButton_Open();
    void IndexListBox_Open();
    void IndexListBox_Change();
    void Canvas1_Open();

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    platform::Anchors mAnchors;
    bool mClosed = false;
};
