#pragma once
// The strip and the tray item over stand-ins for everything they reach: each window and
// command they call notes itself in `calls`, the pop-up answers with `choice` and notes
// what it was shown, and the system version, the command runner and the quit are noted.

#include "core/App.h"
#include "otherplatform/Win32MenuCanvas.h"

#include <gtest/gtest.h>

#include <QPoint>
#include <QStringList>

namespace stripfix {

class StripTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    QStringList calls;        // what the stand-ins were asked to do, in order
    QString choice;           // the pop-up's answer; empty: dismissed
    QStringList shown;        // the last pop-up's texts
    QPoint shownAt;
    int popUps = 0;
    float osVersion = 0;
    QString saveAnswer;       // the save dialog's answer; empty: cancelled
    QStringList saveAsked;
    int meterMode = 0;
    bool recorderVisible = true;
    int stickies = 2;
    App* app = nullptr;
};

}  // namespace stripfix
