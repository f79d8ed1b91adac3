#pragma once

#include <QTimer>
#include <memory>
// The recorder over a real message store: short QuickTime messages in the test's
// recordings folder, the sounds played read back from the trace, and the confirmation
// answered as the test says.

#include "RecorderFixture.h"

#include "platform/MessageDialog.h"
#include "recording/RecordingModule.h"

#include <QStringList>

namespace recorderfix {

class Messages : public Recorder {
protected:
    void SetUp() override;
    void TearDown() override;

    // A message file in the folder, listed in the store as the channel's next message.
    QString add(int channel, const QString& title = {});
    // A file in the folder that the store does not list.
    void put(const QString& name, const QByteArray& bytes = "x");
    // Makes message n of the current channel current, as stepping would, its movie in the player.
    void makeCurrent(int channel, int n);
    QString path(const QString& name) const { return folder + QLatin1Char('/') + name; }
    QStringList files() const;        // the recordings folder's names
    QStringList trashed() const;      // names in the Trash's files
    QStringList store(int channel) const;   // the channel's file names in store order
    // Sounds played since the test began, waiting until at least `atLeast` have been.
    QStringList sounds(int atLeast = 0);
    QString playerFile();       // the player's movie's file name; empty for none
    QString currentFile();      // ActiveRecordingFile's name; empty for nil

    QString folder;
    QString trace;
    int confirmations = 0;
    // Whether the deletion's confirmation dialog is there (shown or hidden).
    static bool confirmWindowExists();
    platform::DialogButton confirmAnswer = platform::DialogButton::Action;
    int stamp = 0;
};

}  // namespace recorderfix
