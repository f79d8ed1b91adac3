/*
 * Plays named WAV files through QSoundEffect on one background thread, started by the first play.
 * Each request is posted with its name and volume to an object living on that thread, where the
 * effects are created, reused and destroyed, so their map needs no lock. A caller that must wait
 * shares an atomic flag, which the sound thread sets at the end of playback.
 */
#include "platform/Sound.h"

#include "platform/ProgramFiles.h"
#include "platform/Trace.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QHash>
#include <QSoundEffect>
#include <QThread>
#include <QUrl>

#include <atomic>
#include <map>
#include <memory>
#include <mutex>

namespace platform {

namespace {

// Lives on the sound thread; owns the QSoundEffect objects.
class SoundThread {
public:
    SoundThread()
    {
        mThread.setObjectName(QStringLiteral("zb-sound"));
        mContext.moveToThread(&mThread);
        mThread.start();
    }
    ~SoundThread() { stop(); }

    void stop()
    {
        // A second stop, as from the destructor, ends here: a blocking call to a finished thread
        // would never return.
        if (!mThread.isRunning()) return;
        // The effects have to die on their own thread, before its event loop quits. Calling this
        // from the sound thread itself would deadlock.
        QMetaObject::invokeMethod(&mContext, [this] { mEffects.clear(); }, Qt::BlockingQueuedConnection);
        mThread.quit();
        mThread.wait(2000);
    }

    void play(const QString& name, int volume, std::shared_ptr<std::atomic<bool>> done)
    {
        // Traced when asked for, so that whoever watches sees it in the order of the calls.
        Trace::Write(QStringLiteral("sound"), {name, QString::number(volume)});
        QMetaObject::invokeMethod(&mContext, [this, name, volume, done] {
            QSoundEffect* e = effect(name);
            if (!e || e->status() == QSoundEffect::Error) {
                // A sound that cannot play reports done at once, or the waiter would sit out its
                // whole limit.
                if (done) *done = true;
                return;
            }
            e->setVolume(float(volume) / 100.0f);
            if (done) {
                // The handle is shared because the handler needs it before connect has returned
                // it. Disconnecting keeps handlers from piling up on the reused effect.
                auto conn = std::make_shared<QMetaObject::Connection>();
                *conn = QObject::connect(e, &QSoundEffect::playingChanged, &mContext, [e, done, conn] {
                    // The signal also fires when playback starts, so only the change to not
                    // playing counts.
                    if (!e->isPlaying()) { *done = true; QObject::disconnect(*conn); }
                });
            }
            e->play();
        });
    }

private:
    QSoundEffect* effect(const QString& name)
    {
        auto it = mEffects.find(name);
        if (it != mEffects.end()) return it->second.get();
        auto e = std::make_unique<QSoundEffect>();
        e->setSource(QUrl::fromLocalFile(ProgramFiles::Share(QStringLiteral("sounds/%1.wav").arg(name))));
        QSoundEffect* raw = e.get();
        mEffects.emplace(name, std::move(e));
        return raw;
    }

    QThread mThread;
    QObject mContext;
    std::map<QString, std::unique_ptr<QSoundEffect>> mEffects;
};

std::mutex gMutex;
std::unique_ptr<SoundThread> gThread;
std::map<QString, std::unique_ptr<Sound>>* gSounds = nullptr;

SoundThread& thread()
{
    // Keeps two first callers from each starting a thread. A play after Shutdown starts a new one.
    std::lock_guard lock(gMutex);
    if (!gThread) gThread = std::make_unique<SoundThread>();
    return *gThread;
}

}  // namespace

Sound& Sound::Project(const QString& name)
{
    static std::map<QString, std::unique_ptr<Sound>> sounds;
    gSounds = &sounds;
    auto it = sounds.find(name);
    if (it == sounds.end()) it = sounds.emplace(name, std::unique_ptr<Sound>(new Sound(name))).first;
    return *it->second;
}

// Out-of-range values are clamped, so 150 becomes 100; a sound already requested keeps its volume.
void Sound::SetVolume(int volume) { mVolume = qBound(0, volume, 100); }

void Sound::Play() { thread().play(mName, mVolume, nullptr); }

void Sound::Beep()
{
    Trace::Write(QStringLiteral("alert"), {});
    thread().play(QStringLiteral("Alert"), 100, nullptr);
}

void Sound::BeepAndWait(int maxMs)
{
    Trace::Write(QStringLiteral("alert"), {});
    // Shared ownership, since playback may outlast the wait and still set the flag after this
    // method has returned.
    auto done = std::make_shared<std::atomic<bool>>(false);
    thread().play(QStringLiteral("Alert"), 100, done);
    QElapsedTimer t;
    t.start();
    while (!*done && t.elapsed() < maxMs) QThread::msleep(10);
}

void Sound::Shutdown()
{
    std::lock_guard lock(gMutex);
    gThread.reset();
}

}  // namespace platform
