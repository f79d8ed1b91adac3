#pragma once
// The desktop's secret store (Secret Service through QtKeychain), asked with a time bound
// so that a store that hangs never stalls the program. Nothing is ever kept in the clear:
// QtKeychain's insecure fallback stays off. After one time-out the store counts as
// unreachable for the life of the object, since its queue may still be blocked.

#include <QString>

#include <functional>
#include <memory>
#include <vector>

class QObject;

namespace platform {

class SecretStore {
public:
    enum class Result { Ok, NotFound, Refused, Unreachable };

    explicit SecretStore(QString service, int timeBoundMs = 2000);

    Result Read(const QString& key, QString* value);
    // Starts a read and returns at once; `done` runs on the event loop with the answer
    // (Unreachable when none came within the time bound).
    void ReadLater(const QString& key, std::function<void(Result, const QString&)> done);
    // Runs the event loop, user input held back, until every read begun with ReadLater
    // has had its answer.
    void WaitForReads();
    // Runs `done` once every read begun with ReadLater has had its answer: at once when none
    // is under way, else on the event loop, and not at all once `context` is gone.
    void WhenReadsDone(QObject* context, std::function<void()> done);
    bool ReadsPending() const { return mShared->pending > 0; }
    // An empty value removes the entry.
    Result Write(const QString& key, const QString& value);
    Result Remove(const QString& key);

    bool Unreachable() const { return mShared->unreachable; }

private:
    // Shared with the reads under way, which may outlive the store.
    struct Shared {
        bool unreachable = false;
        int pending = 0;
        std::vector<std::function<void()>> whenDone;
    };
    QString mService;
    int mTimeBoundMs;
    std::shared_ptr<Shared> mShared = std::make_shared<Shared>();
};

}  // namespace platform
