#pragma once
// A secret store of the test's own: a private D-Bus session with an unlocked
// gnome-keyring, so that tests of the stored passwords never meet another test's entries.
// start() points this process (and the programs it starts) at it.

#include <QProcessEnvironment>
#include <QString>

namespace zbtest {

class PrivateKeyring {
public:
    ~PrivateKeyring();
    // Empty on success, else why not.
    QString start();
    const QString& address() const { return mAddress; }
    // Through libsecret's own command-line tool, an independent reader of the store.
    QString lookup(const QString& key) const;
    bool store(const QString& key, const QString& value) const;
    bool has(const QString& key) const;

private:
    QProcessEnvironment env() const;
    QString mAddress;
    qint64 mBusPid = 0;
};

// Points this process at a session bus that is not there: the store is unreachable.
void noSecretStore();

}  // namespace zbtest
