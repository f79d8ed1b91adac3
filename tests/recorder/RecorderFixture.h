#pragma once
// A recorder window in a known world: English messages, every box noted instead of shown,
// the start-up's settings, and a 1024 x 768 screen whose area below the menu bar starts at 22.

#include "core/GlobalModule.h"
#include "platform/MessageDialog.h"
#include "platform/Picture.h"
#include "platform/Windows.h"
#include "recorder/skin/InterfaceTables.h"
#include "recorder/window/ZBWindow.h"

#include <gtest/gtest.h>

#include <QStringList>

namespace recorderfix {

extern const char* const kInterfaces[4];

// Closes every window, drops the menu bar, lets go of the pointer and gives the recorder's
// and the store's globals back their values at start-up: each case starts as in a process
// of its own.
void resetWorld();

// A rectangle text "left,top,width,height".
QRect RectOf(const QString& coor);

class Recorder : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    ZBWindow& w() { return platform::Implicit<ZBWindow>(); }
    // Opens the window (its first show) in the named interface.
    void open(const QString& name);
    QRect rect(int component) { return RectOf(w().CompCoor[component]); }
    static const InterfaceTables::BuiltIn& builtIn(const QString& name);

    QStringList boxes;   // "message|explanation" of each box, in order
};

}  // namespace recorderfix
