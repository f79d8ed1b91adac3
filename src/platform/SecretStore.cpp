#include "platform/SecretStore.h"

#include <qt6keychain/keychain.h>

#include <QEventLoop>
#include <QTimer>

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
    if (mUnreachable) return Result::Unreachable;
    auto* job = new QKeychain::ReadPasswordJob(mService);
    job->setKey(key);
    Result r = Result::Unreachable;
    if (!runBounded(job, mTimeBoundMs, [&](QKeychain::Job*) {
            r = classify(job->error());
            if (r == Result::Ok && value) *value = job->textData();
        })) {
        mUnreachable = true;
        return Result::Unreachable;
    }
    return r;
}

SecretStore::Result SecretStore::Write(const QString& key, const QString& value)
{
    if (value.isEmpty()) return Remove(key);
    if (mUnreachable) return Result::Unreachable;
    auto* job = new QKeychain::WritePasswordJob(mService);
    job->setKey(key);
    job->setTextData(value);
    Result r = Result::Unreachable;
    if (!runBounded(job, mTimeBoundMs, [&](QKeychain::Job*) { r = classify(job->error()); })) {
        mUnreachable = true;
        return Result::Unreachable;
    }
    return r;
}

SecretStore::Result SecretStore::Remove(const QString& key)
{
    if (mUnreachable) return Result::Unreachable;
    auto* job = new QKeychain::DeletePasswordJob(mService);
    job->setKey(key);
    Result r = Result::Unreachable;
    if (!runBounded(job, mTimeBoundMs, [&](QKeychain::Job*) { r = classify(job->error()); })) {
        mUnreachable = true;
        return Result::Unreachable;
    }
    // Removing what is not there leaves the store as asked.
    return r == Result::NotFound ? Result::Ok : r;
}

}  // namespace platform
