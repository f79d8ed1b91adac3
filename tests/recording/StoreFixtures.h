#pragma once
// What the tests of the message store share: a fixture with the settings at their defaults,
// every box noted instead of shown and the recorder's and stickies' operations stood in for;
// sound files of every kind the store meets, made by the ffmpeg command.

#include "recording/RecordingModule.h"

#include <gtest/gtest.h>

#include "support/TestEnv.h"

#include <QByteArray>
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

namespace storefix {

// Test parameters print as their names.
template <typename Case>
std::string caseName(const ::testing::TestParamInfo<Case>& info) { return info.param.name; }

enum class Sample {
    Mov,             // what the recorder writes: IMA 4:1 in a QuickTime movie
    Wav,
    Caf,
    M4a,             // AAC in MPEG-4
    MovAac,          // a QuickTime movie of another codec
    VideoOnly,       // a movie with a picture track and no sound
    MovWithPicture,  // a picture track first, then the sound
    NotAMovie,       // text under a movie's name
};

// The bytes of a sample, made once per test process.
QByteArray sample(Sample kind);

// A QuickTime user-data text entry (length, language, bytes) under a four-character type.
struct UserText {
    QByteArray type;
    quint16 language;
    QByteArray bytes;
};
// A movie of Sample::Mov with a user-data atom holding these entries, one item each.
QByteArray movieWithUserData(const std::vector<UserText>& items);

// Waits (up to a few seconds) until the sound thread has played a project sound that
// many times in all; the count so far when it has not.
using zbtest::soundsPlayed;

class StoreTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    QString folderPath() const { return RecordingModule::RecordingsFolder.NativePath(); }
    QString path(const QString& name) const { return folderPath() + QLatin1Char('/') + name; }
    void put(const QString& name, const QByteArray& bytes = "x");
    void putSample(const QString& name, Sample kind = Sample::Mov) { put(name, sample(kind)); }
    QStringList files() const;     // the recordings folder's names, in order
    QStringList trashed() const;   // names in the Trash
    // The channel's file names (field 1) in store order.
    QStringList channel(int ch) const;
    // Boxes shown: "title|explanation" for the message dialog, "simple|text" for a plain box.
    QStringList boxes;
    QStringList boxesContaining(const QString& part) const;

    // Stand-ins: what the stickies were handed, which are open, and the recorder's
    // delete-current-message (moves the current file to the Trash and closes the gap, as
    // the recorder does, unless declineDeletion).
    QStringList stickies;
    QSet<QString> openStickies;
    int deletions = 0;
    bool declineDeletion = false;
    int reminderDialogs = 0;

private:
    RecordingModule::StoreCalls mSaved;
};

}  // namespace storefix
