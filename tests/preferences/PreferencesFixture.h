#pragma once
// The preferences window over the program's settings at their defaults, in this process:
// every alert is caught, the screen is 1024 x 768, the calls to other windows are counted.

#include "core/GlobalModule.h"
#include "platform/MessageDialog.h"
#include "platform/SystemTray.h"
#include "platform/Windows.h"
#include "preferences/PreferencesCallOuts.h"
#include "preferences/PreferencesWindow.h"
#include "stickies/StickyModule.h"
#include "texts/LocalizationModule.h"

#include <gtest/gtest.h>

#include "support/TestEnv.h"

#include <QStringList>

#include <map>
#include <string>

namespace zbtest {

class PreferencesTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    // SetUp without emptying the home first, for a fixture that puts something there first.
    void setUpInHome();

    // The settings as a start-up leaves them (the preferences file read when it exists).
    void startUp();
    PreferencesWindow& open() { return PreferencesWindow::Reach(); }
    // The fields of "ZB Prefs", numbered from 1 (entry 0 unused).
    QStringList prefsFields() const;
    // The sounds played so far, as "name volume".
    QStringList soundsPlayed() const;
    bool windowOpen() const { return PreferencesWindow::Instance() != nullptr; }

    std::map<std::string, int> calls;  // call-out name -> times called
    QStringList messages;              // titles of the alerts shown
};

}  // namespace zbtest
