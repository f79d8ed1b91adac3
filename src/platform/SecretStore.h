#pragma once
// The desktop's secret store (Secret Service through QtKeychain), asked with a time bound
// so that a store that hangs never stalls the program. Nothing is ever kept in the clear:
// QtKeychain's insecure fallback stays off. After one time-out the store counts as
// unreachable for the life of the object, since its queue may still be blocked.

#include <QString>

namespace platform {

class SecretStore {
public:
    enum class Result { Ok, NotFound, Refused, Unreachable };

    explicit SecretStore(QString service, int timeBoundMs = 2000);

    Result Read(const QString& key, QString* value);
    // An empty value removes the entry.
    Result Write(const QString& key, const QString& value);
    Result Remove(const QString& key);

    bool Unreachable() const { return mUnreachable; }

private:
    QString mService;
    int mTimeBoundMs;
    bool mUnreachable = false;
};

}  // namespace platform
