#pragma once
// The palette over a recorder in a known world, with a small store of real movies.

#include "RecorderFixture.h"

#include "recorder/window/PaletteWindow.h"
#include "recording/RecordingModule.h"

namespace palettefix {

class Palette : public recorderfix::Recorder {
protected:
    void SetUp() override;
    void TearDown() override;
    PaletteWindow& p() { return platform::Implicit<PaletteWindow>(); }
    // A 0.6-second movie made once per test process.
    static QString sampleMovie();
    // Appends a message to the channel; its file name.
    QString addMessage(int channel, const QString& title = {}, const QString& stamp = QStringLiteral("20260314092653"));
};

}  // namespace palettefix
