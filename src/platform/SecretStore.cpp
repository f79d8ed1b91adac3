#include "platform/SecretStore.h"

#include <qt6keychain/keychain.h>

#include <QCoreApplication>
#include <QEventLoop>
#include <QPointer>
#include <QTimer>

#include <utility>

namespace platform {

namespace {

SecretStore::Result classify(QKeychain::Error e)
{
    switch (e) {
    case QKeychain::NoError: return SecretStore::Result::Ok;
    case QKeychain::EntryNotFound: return SecretStore::Result::NotFound;
    case QKeychain::NoBackendAvailable:
    case QKeychain::NotImplemented: return SecretStore::Result::Unreachable;
    default: return SecretStore::Result::Refused;
    }
}

// Runs one job and waits for it at most timeBoundMs. The job deletes itself when it ends,
// also after we stopped waiting; the connection dies with the local loop.
template <typename J, typename OnFinished>
bool runBounded(J* job, int timeBoundMs, OnFinished onFinished)
{
    QEventLoop loop;
    bool done = false;
    job->setAutoDelete(true);
    job->setInsecureFallback(false);
    QObject::connect(job, &QKeychain::Job::finished, &loop, [&](QKeychain::Job*) {
        done = true;
        onFinished(job);
        loop.quit();
    });
    QTimer::singleShot(timeBoundMs, &loop, &QEventLoop::quit);
    job->start();
    if (!done) loop.exec(QEventLoop::ExcludeUserInputEvents);
    return done;
}

}  // namespace

SecretStore::SecretStore(QString service, int timeBoundMs) : mService(std::move(service)), mTimeBoundMs(timeBoundMs) {}

SecretStore::Result SecretStore::Read(const QString& key, QString* value)
{
    if (mShared->unreachable) return Result::Unreachable;
    auto* job = new QKeychain::ReadPasswordJob(mService);
    job->setKey(key);
    Result r = Result::Unreachable;
    if (!runBounded(job, mTimeBoundMs, [&](QKeychain::Job*) {
            r = classify(job->error());
            if (r == Result::Ok && value) *value = job->textData();
        })) {
        mShared->unreachable = true;
        return Result::Unreachable;
    }
    return r;
}

void SecretStore::ReadLater(const QString& key, std::function<void(Result, const QString&)> done)
{
    if (mShared->unreachable) {
        done(Result::Unreachable, {});
        return;
    }
    auto* job = new QKeychain::ReadPasswordJob(mService);
    job->setKey(key);
    job->setAutoDelete(true);
    job->setInsecureFallback(false);
    ++mShared->pending;
    // Whichever comes first, the answer or the time bound, is the one reported.
    auto answer = std::make_shared<std::function<void(Result, const QString&)>>(
        [shared = mShared, done = std::move(done)](Result r, const QString& value) {
            --shared->pending;
            if (r == Result::Unreachable) shared->unreachable = true;
            done(r, value);
            if (shared->pending == 0)
                for (const auto& waiting : std::exchange(shared->whenDone, {})) waiting();
        });
    QObject::connect(job, &QKeychain::Job::finished, job, [job, answer](QKeychain::Job*) {
        if (!*answer) return;
        const Result r = classify(job->error());
        const auto report = std::exchange(*answer, {});
        report(r, r == Result::Ok ? job->textData() : QString());
    });
    // The job may stay blocked in its queue: the time bound answers for it.
    QTimer::singleShot(mTimeBoundMs, QCoreApplication::instance(), [answer] {
        if (*answer) std::exchange(*answer, {})(Result::Unreachable, {});
    });
    job->start();
}

void SecretStore::WaitForReads()
{
    // Each read answers or times out on the loop, so this always ends.
    while (mShared->pending > 0)
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents | QEventLoop::WaitForMoreEvents);
}

void SecretStore::WhenReadsDone(QObject* context, std::function<void()> done)
{
    if (mShared->pending == 0) {
        done();
        return;
    }
    // Run from a call of its own, after the answer's handling has returned.
    mShared->whenDone.push_back([context = QPointer<QObject>(context), done = std::move(done)] {
        if (!context) return;
        QMetaObject::invokeMethod(
            context.data(), [context, done] { if (context) done(); }, Qt::QueuedConnection);
    });
}

SecretStore::Result SecretStore::Write(const QString& key, const QString& value)
{
    if (value.isEmpty()) return Remove(key);
    if (mShared->unreachable) return Result::Unreachable;
    auto* job = new QKeychain::WritePasswordJob(mService);
    job->setKey(key);
    job->setTextData(value);
    Result r = Result::Unreachable;
    if (!runBounded(job, mTimeBoundMs, [&](QKeychain::Job*) { r = classify(job->error()); })) {
        mShared->unreachable = true;
        return Result::Unreachable;
    }
    return r;
}

SecretStore::Result SecretStore::Remove(const QString& key)
{
    if (mShared->unreachable) return Result::Unreachable;
    auto* job = new QKeychain::DeletePasswordJob(mService);
    job->setKey(key);
    Result r = Result::Unreachable;
    if (!runBounded(job, mTimeBoundMs, [&](QKeychain::Job*) { r = classify(job->error()); })) {
        mShared->unreachable = true;
        return Result::Unreachable;
    }
    // Removing what is not there leaves the store as asked.
    return r == Result::NotFound ? Result::Ok : r;
}

}  // namespace platform
