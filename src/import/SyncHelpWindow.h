#pragma once
// How the mobile editions' recordings reach the desktop program: a page of headings and
// paragraphs, in English, floating over every window. Shown by the Help menu.

#include "platform/FloatingWindow.h"
#include "platform/StaticText.h"

class SyncHelpWindow : public platform::FloatingWindow {
public:
    SyncHelpWindow();

    platform::StaticText StaticText1, StaticText2, StaticText3, StaticText4, StaticText5, StaticText6, StaticText7;

protected:
    void Event_Open() override;
};
