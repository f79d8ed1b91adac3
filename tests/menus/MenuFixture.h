#pragma once
// The menu bar with the application's handlers and rules, over a program state that each
// test sets: the engine's flags and store counts, and stand-ins for the windows.

#include "core/App.h"
#include "core/GlobalModule.h"
#include "menus/Menu.h"
#include "menus/MenuCalls.h"
#include "platform/MessageDialog.h"
#include "recording/RecordingModule.h"

#include <gtest/gtest.h>

#include <QStringList>

namespace menufix {

struct Windows {
    bool recorderVisible = true;
    bool slideVisible = false;
    bool titleFieldVisible = false;
    int managerRow = -1;
    int managerChannel = 1;
    int meterMode = 0;
    QStringList stickies;           // titles, in list order
    int activeSticky = -1;
    int playingSticky = -1;
    QStringList calls;              // what the stand-ins were asked to do
};

// Puts the process-long menu bar back as it is declared: the members an earlier case added
// go, and every item has its declared text, no mark, and is enabled and shown.
void restoreDeclaredMenu();

class MenuTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    // The state most cases start from: idle, channel 1 holding three messages, the first
    // current, the recorder open and shown.
    static void idleWithMessages();
    void update() { Menu::Instance().Update(); }
    static platform::MenuItem& item(const QString& name) { return Menus::Item(name); }

    App& app();
    // The system alerts sounded since the test began.
    int beeps() const;
    Windows w;
    QString trace;
    QStringList boxes;   // numbered messages shown, by their text
};

}  // namespace menufix
