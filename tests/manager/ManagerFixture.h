#pragma once
// A manager in a known world: English messages, every box noted instead of shown, the
// settings at their defaults, real message files made by ffmpeg in the recordings folder
// and loaded into the store, a 1024 x 768 screen, and no mouse button held.

#include "manager/MgrWindow.h"
#include "platform/Windows.h"
#include "recording/RecordingModule.h"

#include <gtest/gtest.h>

#include "support/TestEnv.h"

#include <QByteArray>
#include <QStringList>

namespace mgrfix {

// Sound files: a half-second tone in the given ffmpeg output options.
QByteArray sound(const QStringList& outputOptions, double seconds = 0.5, int channels = 1, int rate = 44100);
QByteArray ima4();   // what the recorder writes

// Test parameters print as their names.
template <typename Case>
std::string caseName(const ::testing::TestParamInfo<Case>& info) { return info.param.name; }

class Manager : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    QString folder() const { return RecordingModule::RecordingsFolder.NativePath(); }
    QString path(const QString& name) const { return folder() + QLatin1Char('/') + name; }
    void put(const QString& name, const QByteArray& bytes);
    // "00" + channel + a stamp numbered by `n` + "_" + title + ".mov".
    QString message(int channel, int n, const QString& title = {}, const QByteArray& bytes = {});
    void load();
    MgrWindow& open();
    MgrWindow& w() { return platform::Implicit<MgrWindow>(); }
    // Waits for the manager's timers and the event loop.
    void settle(int ms = 50);
    int sounds(const QString& name) const;
    QStringList files() const { return RecordingModule::RecordingsFolder.ChildNames(); }

    QStringList boxes;   // "message|explanation"
    bool buttonHeld = false;
};

}  // namespace mgrfix
