#pragma once
// The reminder helper's work: it watches the recordings folder for queued "00R" files, plays
// each when it falls due with a notice naming it, then deletes it or moves it on to its next
// occurrence. It holds the "razer" lock while it has reminders to look after.

#include "platform/MoviePlayer.h"
#include "platform/NamedMutex.h"
#include "reminders/ReminderQueue.h"

#include <QFileSystemWatcher>
#include <QObject>
#include <QPointer>
#include <QWidget>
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
    // afterNotices: once the notices shown have gone, not at once.
    void end(int status, bool afterNotices = false);
    void waitForDecoder();
    void decoderProbed(bool loads);
    void restartIfBetweenReminders();
    static QString title(const ReminderQueue::Reminder& r);
    void showNotice(const QString& title, const QString& text);
    // Due, but not heard for want of the sound library or output: kept, told why, and tried
    // again by a fresh process.
    void holdBack(const ReminderQueue::Reminder& r, const QString& why, const QString& until);
    bool noticesShown();
    void endIfNoticesGone();

    platform::NamedMutex& mLock;
    QString mFolder;
    QFileSystemWatcher mWatcher;
    QTimer mClock;      // never more than a minute between looks at the clock
    std::deque<ReminderQueue::Reminder> mDue;
    std::optional<ReminderQueue::Reminder> mPlaying;
    QSet<QString> mHandled;
    // Due, but held back for want of the sound library or output; told once.
    QSet<QString> mSilent;
    QTimer mRetry;      // the next try at loading the sound library and opening the output
    QProcess mProbe;
    QTimer mProbeLimit;
    QList<QPointer<QWidget>> mNotices;
    bool mEnding = false;
    bool mFinishing = false;
    bool mOutputFailed = false;   // the player's last start, or its output while it played
    bool mStaying = false;        // done, ending once its notices have gone
    bool mRestartDue = false;     // a check passed while a reminder played
    int mStatus = 0;
    // Last, so destroyed first: letting go of its sound output runs the event loop, whose
    // handlers use the members above.
    platform::MoviePlayer mPlayer;
};
