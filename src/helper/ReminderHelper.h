#pragma once
// The reminder helper's work: it watches the recordings folder for queued "00R" files, plays
// each when it falls due with a notice naming it, then deletes it or moves it on to its next
// occurrence. It holds the "razer" lock while it has reminders to look after.

#include "platform/MoviePlayer.h"
#include "platform/NamedMutex.h"
#include "reminders/ReminderQueue.h"

#include <QFileSystemWatcher>
#include <QObject>
#include <QProcess>
#include <QSet>
#include <QTimer>

#include <deque>

class ReminderHelper : public QObject {
public:
    ReminderHelper(platform::NamedMutex& lock, QString folder);

    void Start();
    // SIGTERM: ends between reminders; one being played stays queued whole.
    void Stop();

private:
    void scan();
    void playNext();
    void finished(const ReminderQueue::Reminder& r);
    void noneLeft();
    QList<ReminderQueue::Reminder> queued() const;
    void end(int status);
    void waitForDecoder();
    void decoderProbed(bool loads);

    platform::NamedMutex& mLock;
    QString mFolder;
    QFileSystemWatcher mWatcher;
    QTimer mClock;      // never more than a minute between looks at the clock
    std::deque<ReminderQueue::Reminder> mDue;
    std::optional<ReminderQueue::Reminder> mPlaying;
    QSet<QString> mHandled;
    // Due, but held back for want of the sound library; told once.
    QSet<QString> mSilent;
    QTimer mRetry;      // the next try at loading the sound library
    QProcess mProbe;
    bool mEnding = false;
    bool mFinishing = false;
    // Last, so destroyed first: letting go of its sound output runs the event loop, whose
    // handlers use the members above.
    platform::MoviePlayer mPlayer;
};
