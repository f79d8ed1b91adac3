// The mail passwords: only in the secret store, never in the preferences file.

#include "SettingsFixture.h"
#include "SettingsKeyring.h"

#include "core/InfoWindow.h"

#include <QLocalServer>
#include <QLocalSocket>

#include <csignal>

namespace {

using zbtest::SettingsTest;
using namespace GlobalModule;

const QByteArray kPop = "pop \xc3\xa9 secret";
const QByteArray kSmtp = "smtp-secret";

QByteArray withPasswords() { return zbtest::lineWith({{37, kPop}, {41, kSmtp}, {1, "Plix"}}); }

int traced(const QString& path, const QString& kind)
{
    int count = 0;
    for (const auto& l : zbtest::readTrace(path)) count += l.kind == kind;
    return count;
}

TEST(PrefsSecretsProcess, AfterAStartThePasswordsAreInTheKeyringAndNeverInTheFile)
{
    ZB_REQUIRE(zbtest::needKeyring());
    zbtest::PrivateKeyring keyring;
    ZB_REQUIRE(keyring.start());
    zbtest::writeFile(zbtest::prefsPath(), withPasswords());

    zbtest::Program p;
    p.env().insert("DBUS_SESSION_BUS_ADDRESS", keyring.address());
    ASSERT_TRUE(p.start());
    ASSERT_TRUE(p.waitFor("startup", "LaunchRecord")) << p.output().toStdString();
    EXPECT_EQ(keyring.lookup("POPPassword"), QString::fromUtf8(kPop));
    EXPECT_EQ(keyring.lookup("POPSMTPServerPassword"), QString::fromUtf8(kSmtp));
    EXPECT_EQ(zbtest::readFile(zbtest::prefsPath()), zbtest::lineWith({{1, "Plix"}}));
    p.signal(SIGTERM);
    EXPECT_EQ(p.wait(), 0);

    const QByteArray after = zbtest::readFile(zbtest::prefsPath());
    EXPECT_FALSE(after.contains(kPop) || after.contains(kSmtp));
    EXPECT_EQ(keyring.lookup("POPPassword"), QString::fromUtf8(kPop));
    EXPECT_EQ(traced(p.env().value("ZB_TRACE"), "notice"), 0);
}

TEST_F(SettingsTest, StoredPasswordsAreReadAtStartAndAnEmptyOneRemovesItsEntry)
{
    // In a process of its own: what the store holds is learnt once per run.
    if (!zbtest::inOwnProcess()) return zbtest::runInOwnProcess();
    zbtest::PrivateKeyring keyring;
    ZB_REQUIRE(keyring.start());
    ASSERT_TRUE(keyring.store("POPPassword", "kept"));
    ASSERT_TRUE(keyring.store("POPSMTPServerPassword", "also kept"));
    zbtest::writeFile(zbtest::prefsPath(), zbtest::defaultLine());

    startUp();
    // The start does not wait for the store's answer; whatever uses a password does.
    EXPECT_EQ(POPPassword, "");
    WaitForStoredPasswords();
    EXPECT_EQ(POPPassword, "kept");
    EXPECT_EQ(POPSMTPServerPassword, "also kept");

    POPPassword.clear();
    POPSMTPServerPassword = "changed";
    PutPrefs();
    EXPECT_FALSE(keyring.has("POPPassword"));
    EXPECT_EQ(keyring.lookup("POPSMTPServerPassword"), "changed");
    EXPECT_EQ(zbtest::readFile(zbtest::prefsPath()), zbtest::defaultLine());
    EXPECT_TRUE(alerts.empty());
}

TEST_F(SettingsTest, HoldingCtrlRemovesTheStoredPasswordsWithTheFile)
{
    // In a process of its own: what the store holds is learnt once per run.
    if (!zbtest::inOwnProcess()) return zbtest::runInOwnProcess();
    zbtest::PrivateKeyring keyring;
    ZB_REQUIRE(keyring.start());
    ASSERT_TRUE(keyring.store("POPPassword", "old"));
    ASSERT_TRUE(keyring.store("POPSMTPServerPassword", "old too"));
    zbtest::writeFile(zbtest::prefsPath(), zbtest::lineWith({{1, "Plix"}}));
    held = Qt::ControlModifier;

    startUp();
    EXPECT_EQ(shown(), QStringList{"M43"});
    EXPECT_FALSE(keyring.has("POPPassword"));
    EXPECT_FALSE(keyring.has("POPSMTPServerPassword"));
    EXPECT_EQ(POPPassword, "");
    EXPECT_EQ(zbtest::readFile(zbtest::prefsPath()), zbtest::defaultLine());
}

// A quit that comes before the store's answer waits for it: the stored passwords are kept
// and end the run in their settings.
TEST_F(SettingsTest, AQuitBeforeTheStoresAnswerWaitsForItAndKeepsThePasswords)
{
    // In a process of its own: what the store holds is learnt once per run.
    if (!zbtest::inOwnProcess()) return zbtest::runInOwnProcess();
    zbtest::PrivateKeyring keyring;
    ZB_REQUIRE(keyring.start());
    ASSERT_TRUE(keyring.store("POPPassword", "kept"));
    ASSERT_TRUE(keyring.store("POPSMTPServerPassword", "also kept"));
    zbtest::writeFile(zbtest::prefsPath(), zbtest::defaultLine());

    startUp();
    PutPrefs();
    EXPECT_EQ(POPPassword, "kept");
    EXPECT_EQ(POPSMTPServerPassword, "also kept");
    EXPECT_EQ(keyring.lookup("POPPassword"), "kept");
    EXPECT_EQ(keyring.lookup("POPSMTPServerPassword"), "also kept");
    EXPECT_EQ(zbtest::readFile(zbtest::prefsPath()), zbtest::defaultLine());
}

// Without a store the passwords last for the run: never written, and one notice says so.
void expectKeptForTheRunOnly(SettingsTest& t, const QString& trace)
{
    zbtest::writeFile(zbtest::prefsPath(), withPasswords());
    qputenv("ZB_TRACE", trace.toUtf8());
    t.startUpForTest();
    EXPECT_EQ(POPPassword, QString::fromUtf8(kPop));
    EXPECT_EQ(POPSMTPServerPassword, QString::fromUtf8(kSmtp));
    InfoWindow& notice = platform::Implicit<InfoWindow>();
    EXPECT_TRUE(notice.isVisible());
    EXPECT_EQ(notice.MessageText.text(), "No keyring: the passwords are kept only until you quit.");

    PutPrefs();
    PutPrefs();
    const QByteArray after = zbtest::readFile(zbtest::prefsPath());
    EXPECT_EQ(after, zbtest::lineWith({{1, "Plix"}}));
    EXPECT_EQ(POPPassword, QString::fromUtf8(kPop));
    EXPECT_EQ(traced(trace, "notice"), 1);
}

TEST_F(SettingsTest, WithoutAStoreThePasswordsAreKeptForTheRunOnly)
{
    // In a process of its own: the notice shows once per run.
    if (!zbtest::inOwnProcess()) return zbtest::runInOwnProcess();
    zbtest::noSecretStore();
    expectKeptForTheRunOnly(*this, zbtest::home() + "/trace.txt");
    EXPECT_TRUE(alerts.empty());
}

// A bus that takes the connection and never answers: the time bound lets the start go on.
TEST_F(SettingsTest, AStoreThatNeverAnswersDoesNotStopTheStart)
{
    // In a process of its own: a store found unreachable stays so for the run.
    if (!zbtest::inOwnProcess()) return zbtest::runInOwnProcess();
    QLocalServer silent;
    const QString socket = zbtest::home() + "/silent-bus";
    ASSERT_TRUE(silent.listen(socket));
    QList<QLocalSocket*> held;
    QObject::connect(&silent, &QLocalServer::newConnection, [&] { held << silent.nextPendingConnection(); });
    qputenv("DBUS_SESSION_BUS_ADDRESS", ("unix:path=" + socket).toUtf8());
    expectKeptForTheRunOnly(*this, zbtest::home() + "/trace.txt");
}

}  // namespace
