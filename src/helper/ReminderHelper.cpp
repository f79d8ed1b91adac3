#include "helper/ReminderHelper.h"

#include "platform/Date.h"
#include "platform/FolderItem.h"
#include "platform/MovieFile.h"
#include "platform/MoviePlayer.h"
#include "platform/NoticeWindow.h"
#include "platform/Trace.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QThread>
#include <QWidget>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace {

constexpr int kMaxWaitMs = 60 * 1000;
// How often a fresh process tries to load the sound library and open the sound output while
// reminders wait for them, and how long that try may take.
constexpr int kDecoderRetryMs = 30 * 1000;
constexpr int kProbeMaxMs = 10 * 1000;
// How long a reminder's notice shows.
constexpr int kNoticeMs = 15 * 1000;
const QString kUntilOutput = QStringLiteral("It stays queued and plays once the sound output is back.");

qint64 nowSeconds() { return platform::Date::Now().TotalSeconds(); }

QString dueText(qint64 due)
{
    const platform::Date d = platform::Date::FromTotalSeconds(due);
    return d.LongDate() + QStringLiteral("  ") + d.ShortTime();
}

// Tests reach the moment between letting go of the lock and the last look at the folder:
// the helper says it got there and waits for a go-ahead.
void exitHook()
{
    const QString hook = qEnvironmentVariable("ZB_HELPER_EXIT_HOOK");
    if (hook.isEmpty()) return;
    const int mark = ::open(QFile::encodeName(hook + QStringLiteral(".released")).constData(),
                            O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (mark >= 0) ::close(mark);
    for (int i = 0; i < 3000 && !QFileInfo::exists(hook + QStringLiteral(".go")); ++i) QThread::msleep(10);
}

}  // namespace

ReminderHelper::ReminderHelper(platform::NamedMutex& lock, QString folder) : mLock(lock), mFolder(std::move(folder))
{
    mClock.setSingleShot(true);
    // Woken at the due second, not up to a twentieth of the wait later.
    mClock.setTimerType(Qt::PreciseTimer);
    connect(&mClock, &QTimer::timeout, this, [this] { scan(); });
    connect(&mWatcher, &QFileSystemWatcher::directoryChanged, this, [this] { scan(); });
    mRetry.setSingleShot(true);
    connect(&mRetry, &QTimer::timeout, this, [this] {
        if (mEnding || mSilent.isEmpty() || mProbe.state() != QProcess::NotRunning) return;
        // This process keeps its first try's result: only a fresh one can find the library
        // installed since, or reach a sound server that has come back.
        mProbe.setStandardOutputFile(QProcess::nullDevice());
        mProbe.setStandardErrorFile(QProcess::nullDevice());
        mProbe.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--can-play")});
        mProbeLimit.start(kProbeMaxMs);
    });
    // A check that hangs counts as failed: it must not stop every later one.
    mProbeLimit.setSingleShot(true);
    connect(&mProbeLimit, &QTimer::timeout, this, [this] {
        if (mProbe.state() != QProcess::NotRunning) mProbe.kill();
    });
    connect(&mProbe, &QProcess::finished, this, [this](int code, QProcess::ExitStatus status) {
        mProbeLimit.stop();
        decoderProbed(status == QProcess::NormalExit && code == 0);
    });
    connect(&mProbe, &QProcess::errorOccurred, this, [this](QProcess::ProcessError e) {
        if (e == QProcess::FailedToStart) {
            mProbeLimit.stop();
            decoderProbed(false);
        }
    });
    mPlayer.OutputFailedEvent = [this] { mOutputFailed = true; };
    mPlayer.StopEvent = [this] {
        if (!mPlaying || mFinishing) return;
        // Still this reminder's until finished() has moved its file: a look at the folder
        // meanwhile must not find it due again.
        mFinishing = true;
        QTimer::singleShot(0, this, [this, name = mPlaying->name] {
            if (!mPlaying || mPlaying->name != name || !mFinishing) return;
            const auto r = *mPlaying;
            mPlaying.reset();
            mFinishing = false;
            if (!mOutputFailed) {
                finished(r);
                return;
            }
            // Its sound was lost on the way: the reminder is not heard, so it stays.
            const QString why = mPlayer.LastError();
            mPlayer.SetMovie(nullptr);
            holdBack(r, why, kUntilOutput);
            if (!mEnding) playNext();
        });
    };
}

void ReminderHelper::Start()
{
    if (QFileInfo(mFolder).isDir()) mWatcher.addPath(mFolder);
    scan();
}

void ReminderHelper::Stop()
{
    mEnding = true;
    if (mPlaying) {
        mPlaying.reset();
        mFinishing = false;
        mPlayer.SetMovie(nullptr);
    }
    end(0);
}

QList<ReminderQueue::Reminder> ReminderHelper::queued() const
{
    QList<ReminderQueue::Reminder> list;
    const QDir dir(mFolder);
    for (const QFileInfo& fi : dir.entryInfoList(QDir::Files | QDir::NoDotAndDotDot | QDir::Hidden)) {
        if (!fi.isFile() || fi.isSymLink()) continue;
        if (auto r = ReminderQueue::Parse(fi.fileName())) list.append(*r);
    }
    return list;
}

void ReminderHelper::scan()
{
    if (mEnding || mPlaying || !mDue.empty()) return;
    if (mWatcher.directories().isEmpty() && QFileInfo(mFolder).isDir()) mWatcher.addPath(mFolder);
    const QList<ReminderQueue::Reminder> all = queued();
    // Names handled in this run whose file could be neither deleted nor moved on: played
    // once, not again and again.
    QSet<QString> present;
    for (const auto& r : all) present.insert(r.name);
    mHandled.intersect(present);
    mSilent.intersect(present);
    if (all.isEmpty()) {
        noneLeft();
        return;
    }
    const qint64 now = nowSeconds();
    qint64 next = -1;
    for (const auto& r : all) {
        if (mHandled.contains(r.name) || mSilent.contains(r.name)) continue;
        if (r.due <= now) mDue.push_back(r);
        else if (next < 0 || r.due < next) next = r.due;
    }
    std::stable_sort(mDue.begin(), mDue.end(), [](const auto& a, const auto& b) { return a.due < b.due; });
    // Asleep until the earliest due moment, a minute at most; a change in the folder wakes
    // it sooner.
    qint64 waitMs = kMaxWaitMs;
    if (next >= 0) {
        const QDateTime at = platform::Date::FromTotalSeconds(next).ToDateTime();
        qint64 ms = at.isValid() ? platform::Clock::Now().msecsTo(at) : 0;
        // Never a wait of nothing for a moment still ahead on the wall clock (an hour the
        // clock goes through twice): the count of seconds then.
        if (ms <= 0) ms = (next - now) * 1000;
        waitMs = std::clamp<qint64>(ms, 1, kMaxWaitMs);
    }
    mClock.start(int(waitMs));
    if (!mDue.empty()) playNext();
}

QString ReminderHelper::title(const ReminderQueue::Reminder& r)
{
    return r.title.isEmpty() ? QStringLiteral("Voice Reminder") : r.title;
}

void ReminderHelper::showNotice(const QString& title, const QString& text)
{
    platform::Trace::Write(QStringLiteral("reminder"), {QStringLiteral("notice"), title, text});
    QWidget* notice = platform::NoticeWindow::Show(title, text, kNoticeMs);
    mNotices.append(notice);
    connect(notice, &QObject::destroyed, this, [this] {
        QTimer::singleShot(0, this, [this] { endIfNoticesGone(); });
    });
}

void ReminderHelper::holdBack(const ReminderQueue::Reminder& r, const QString& why, const QString& until)
{
    showNotice(title(r), dueText(r.due) + QStringLiteral("\n\nThis reminder is silent.\n") + why + QLatin1Char('\n') + until);
    platform::Trace::Write(QStringLiteral("reminder"), {QStringLiteral("silent"), r.name, why});
    mSilent.insert(r.name);
    waitForDecoder();
}

void ReminderHelper::playNext()
{
    restartIfBetweenReminders();
    while (!mDue.empty() && !mEnding) {
        const ReminderQueue::Reminder r = mDue.front();
        mDue.pop_front();
        const QString path = QDir(mFolder).filePath(r.name);
        if (!QFileInfo(path).isFile()) continue;   // deleted meanwhile: nothing to do
        platform::Trace::Write(QStringLiteral("reminder"), {QStringLiteral("due"), r.name, QString::number(r.due)});
        QString error;
        auto movie = platform::MovieFile::Open(path, &error);
        // A missing sound library or sound output is the machine's state, not the
        // reminder's: it stays queued and is played once it can be heard. A damaged file is
        // still found damaged without them.
        if (const QString missing = movie ? platform::MoviePlayer::DecoderMissing() : QString(); !missing.isEmpty()) {
            holdBack(r, missing, QStringLiteral("It stays queued and plays once the library can be loaded."));
            continue;
        }
        if (movie) {
            mPlaying = r;
            mOutputFailed = false;
            mPlayer.SetMovie(movie);
            mPlayer.Play();
            if (mPlayer.IsPlaying()) {
                showNotice(title(r), dueText(r.due));
                platform::Trace::Write(QStringLiteral("reminder"), {QStringLiteral("play"), r.name});
                return;   // the Stop event goes on
            }
            mPlaying.reset();
            mFinishing = false;
            error = mPlayer.LastError();
            mPlayer.SetMovie(nullptr);
            if (mOutputFailed) {
                holdBack(r, error, kUntilOutput);
                continue;
            }
        }
        showNotice(title(r), dueText(r.due));
        platform::Trace::Write(QStringLiteral("reminder"), {QStringLiteral("unplayable"), r.name, error});
        finished(r);
        return;
    }
    // Every due reminder is handled: what is left falls due later.
    if (!mEnding) QTimer::singleShot(0, this, [this] { scan(); });
}

void ReminderHelper::finished(const ReminderQueue::Reminder& r)
{
    mPlayer.SetMovie(nullptr);
    mHandled.insert(r.name);
    platform::FolderItem file(QDir(mFolder).filePath(r.name));
    if (r.repeat == ReminderQueue::NoRepeat) {
        file.Delete();
        platform::Trace::Write(QStringLiteral("reminder"), {QStringLiteral("deleted"), r.name});
    } else {
        qint64 due = ReminderQueue::NextDue(r.due, r.repeat, nowSeconds());
        QString target = ReminderQueue::WithDue(r, due);
        // Never over another file: a taken name waits one more second.
        for (int i = 0; i < 100 && QFileInfo::exists(QDir(mFolder).filePath(target)); ++i)
            target = ReminderQueue::WithDue(r, ++due);
        if (file.Rename(target))
            platform::Trace::Write(QStringLiteral("reminder"), {QStringLiteral("moved"), r.name, target});
        else
            platform::Trace::Write(QStringLiteral("reminder"), {QStringLiteral("kept"), r.name});
    }
    if (!mEnding) playNext();
}

void ReminderHelper::noneLeft()
{
    mLock.WriteOwner(QString());
    mLock.Leave();
    exitHook();
    // One more look: a reminder queued just now must not wait for the next start.
    if (queued().isEmpty()) {
        end(0, true);
        return;
    }
    if (!mLock.TryEnter()) {   // another copy took over
        end(0, true);
        return;
    }
    mLock.WriteOwner(QString::number(QCoreApplication::applicationPid()));
    QTimer::singleShot(0, this, [this] { scan(); });
}

void ReminderHelper::waitForDecoder()
{
    if (!mRetry.isActive() && mProbe.state() == QProcess::NotRunning) mRetry.start(kDecoderRetryMs);
}

void ReminderHelper::decoderProbed(bool loads)
{
    if (mEnding || mSilent.isEmpty()) return;
    platform::Trace::Write(QStringLiteral("reminder"), {QStringLiteral("check"), loads ? QStringLiteral("passed") : QStringLiteral("failed")});
    if (!loads) {
        waitForDecoder();
        return;
    }
    mRestartDue = true;
    restartIfBetweenReminders();
}

void ReminderHelper::restartIfBetweenReminders()
{
    // As at a SIGTERM, a reminder being played is heard whole first: cut off, it would be
    // played again from its start.
    if (!mRestartDue || mPlaying || mEnding) return;
    mRestartDue = false;
    // The library loads and the output opens now: this same program, started afresh in this process, plays what
    // waited for it.
    platform::Trace::Write(QStringLiteral("reminder"), {QStringLiteral("restart")});
    const QByteArray self = QFile::encodeName(QCoreApplication::applicationFilePath());
    mLock.WriteOwner(QString());
    mLock.Leave();
    char* const args[] = {const_cast<char*>(self.constData()), nullptr};
    ::execv(self.constData(), args);
    platform::Trace::Write(QStringLiteral("reminder"), {QStringLiteral("restart-failed"), QString::fromLocal8Bit(std::strerror(errno))});
    if (!mLock.TryEnter()) {   // another copy took over
        end(0);
        return;
    }
    mLock.WriteOwner(QString::number(QCoreApplication::applicationPid()));
    waitForDecoder();
}

bool ReminderHelper::noticesShown()
{
    mNotices.removeAll(QPointer<QWidget>());
    for (const QPointer<QWidget>& n : std::as_const(mNotices))
        if (n && n->isVisible()) return true;
    return false;
}

void ReminderHelper::endIfNoticesGone()
{
    if (mStaying && !noticesShown()) QCoreApplication::exit(mStatus);
}

void ReminderHelper::end(int status, bool afterNotices)
{
    mEnding = true;
    mClock.stop();
    mRetry.stop();
    if (mLock.Held()) {
        mLock.WriteOwner(QString());
        mLock.Leave();
    }
    mStatus = status;
    // Its last notices stay their time (or until clicked away): they go with the process.
    if (afterNotices && noticesShown()) {
        mStaying = true;
        platform::Trace::Write(QStringLiteral("reminder"), {QStringLiteral("staying")});
        return;
    }
    QCoreApplication::exit(status);
}
