// The composer on a real X display (Xvfb) of each test's own, so that keys typed beside it
// go elsewhere, driven as a user drives it: an address typed with
// xdotool and Send clicked; the message reaches the server after a login over STARTTLS
// with the password the keyring gave at start. The window runs in a second process of
// this test program, on the xcb platform.

#include "MailFixture.h"
#include "support/XDisplay.h"

#include "core/GlobalModule.h"
#include "platform/SecretStore.h"
#include "platform/Windows.h"

#include <QFile>
#include <QJsonArray>
#include <QProcess>
#include <QTest>

namespace {

using mailtest::ComposerTest;

bool inXChild() { return qEnvironmentVariableIsSet("ZB_MAIL_X_CHILD"); }

QString xdotool(const QStringList& args)
{
    QString out;
    zbtest::run(QStringLiteral("xdotool"), args, &out, 10000);
    return out.trimmed();
}

// Starts this program again for `test`, whose side shows the composer on `display`; then
// clicks into the address and types one there, as a user does. `id` is the window's.
void typeAnAddress(QProcess& child, QString& id, const char* test, const xdisplay::PrivateDisplay& display,
                   const QProcessEnvironment& added = {})
{
    child.setProcessChannelMode(QProcess::MergedChannels);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("ZB_MAIL_X_CHILD"), QStringLiteral("1"));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    env.insert(QStringLiteral("DISPLAY"), display.name());
    env.insert(added);
    child.setProcessEnvironment(env);
    child.start(QFile::symLinkTarget(QStringLiteral("/proc/self/exe")),
                {QStringLiteral("--gtest_filter=ComposerTest.") + QLatin1String(test)});
    ASSERT_TRUE(child.waitForStarted(5000));

    qputenv("DISPLAY", display.name().toLocal8Bit());
    for (int i = 0; i < 100 && id.isEmpty(); ++i) {
        id = xdotool({QStringLiteral("search"), QStringLiteral("--pid"), QString::number(child.processId()),
                      QStringLiteral("--name"), QStringLiteral("^Zembrolt Mail$")})
                 .section(QLatin1Char('\n'), 0, 0);
        if (id.isEmpty()) QTest::qWait(100);
    }
    ASSERT_FALSE(id.isEmpty()) << child.readAll().toStdString();
    xdotool({QStringLiteral("windowfocus"), QStringLiteral("--sync"), id});
    xdotool({QStringLiteral("mousemove"), QStringLiteral("--window"), id, QStringLiteral("200"), QStringLiteral("22"),
             QStringLiteral("click"), QStringLiteral("1")});
    xdotool({QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("20"), QStringLiteral("a@x.example")});
}

TEST_F(ComposerTest, OnXATypedAddressAndAClickOnSendDeliverAfterALoginOverStartTls)
{
    if (inXChild()) {
        // The composer's side: the settings as start-up reads them, then the window.
        GlobalModule::POPSMTPServerPassword.clear();
        GlobalModule::GetPrefs();
        ASSERT_FALSE(GlobalModule::POPSMTPServerPassword.isEmpty());
        GlobalModule::POPEmailAddress = QStringLiteral("me@x.example");
        GlobalModule::POPSMTPServer = QStringLiteral("127.0.0.1");
        GlobalModule::POPSMTPServerPort = qEnvironmentVariableIntValue("ZB_TEST_SMTP_PORT");
        GlobalModule::POPSMTPServerUsername = QStringLiteral("voice@x.example");
        platform::Windows::OverrideScreen(QRect(0, 0, 1024, 768), QRect(0, 0, 1024, 768));
        ZBMailWindow& w = compose({});
        ASSERT_TRUE(QTest::qWaitFor([&] { return w.StaticNoticeText.Text() == QLatin1String("Message sent."); }, 30000))
            << w.StaticNoticeText.Text().toStdString() << " " << alerts.join('\n').toStdString();
        QTest::qWait(1500);   // for the screenshot
        return;
    }

    ZB_REQUIRE(zbtest::needXvfb());
    ZB_REQUIRE(zbtest::needKeyring());
    xdisplay::PrivateDisplay display;
    ASSERT_TRUE(display.ok());
    zbtest::SmtpServer::Options o;
    o.tls = QStringLiteral("starttls");
    o.auth = QStringLiteral("both");
    zbtest::SmtpServer server(o);
    ZB_REQUIRE(server.start());
    const auto keyringLock = mailtest::lockKeyringEntry();
    ASSERT_TRUE(keyringLock);
    const QString password = QStringLiteral("x11 p\u00e4ss %1").arg(QCoreApplication::applicationPid());
    platform::SecretStore store(QStringLiteral("Zembrolt"));
    ASSERT_EQ(store.Write(QStringLiteral("POPSMTPServerPassword"), password), platform::SecretStore::Result::Ok);

    QProcessEnvironment env;
    env.insert(QStringLiteral("ZB_SMTP_CA_FILE"), server.certificate().cert);
    env.insert(QStringLiteral("ZB_TEST_SMTP_PORT"), QString::number(server.port()));
    QProcess child;
    QString id;
    ASSERT_NO_FATAL_FAILURE(typeAnAddress(child, id, "OnXATypedAddressAndAClickOnSendDeliverAfterALoginOverStartTls", display, env));
    const QString shot = qEnvironmentVariable("ZB_MAIL_SCREENSHOT");   // to look at it, not to test it
    if (!shot.isEmpty())
        zbtest::run(QStringLiteral("import"), {QStringLiteral("-window"), QStringLiteral("root"),
                                               shot + QStringLiteral("-composing.png")});
    xdotool({QStringLiteral("mousemove"), QStringLiteral("--window"), id, QStringLiteral("423"), QStringLiteral("280"),
             QStringLiteral("click"), QStringLiteral("1")});
    if (!shot.isEmpty()) {
        QTest::qWait(800);
        zbtest::run(QStringLiteral("import"), {QStringLiteral("-window"), QStringLiteral("root"), shot + QStringLiteral("-sent.png")});
    }
    // The child may have ended already, seen while the keys were sent.
    ASSERT_TRUE(child.state() == QProcess::NotRunning || child.waitForFinished(40000));
    const QString out = QString::fromLocal8Bit(child.readAll());
    store.Remove(QStringLiteral("POPSMTPServerPassword"));
    qunsetenv("DISPLAY");
    EXPECT_EQ(child.exitCode(), 0) << out.toStdString();
    EXPECT_TRUE(out.contains(QLatin1String("[  PASSED  ] 1 test"))) << out.toStdString();

    ASSERT_EQ(server.messageCount(), 1);
    EXPECT_EQ(server.commands().mid(0, 4), (QStringList{"EHLO", "STARTTLS", "EHLO", "AUTH"}));
    int logins = 0;
    for (const QJsonObject& d : server.dialogue()) {
        if (d.value("cmd") != QLatin1String("AUTH")) continue;
        ++logins;
        EXPECT_EQ(d.value("password").toString(), password);
        EXPECT_EQ(d.value("login").toString(), QStringLiteral("voice@x.example"));
    }
    EXPECT_EQ(logins, 1);
    EXPECT_EQ(server.message(1).value("rcpt_tos").toArray(), QJsonArray{"a@x.example"});
}

// The composer's fields from the keyboard alone: Tab from the address goes on through the
// subject to the body, where typed text lands; nothing is sent.
TEST_F(ComposerTest, OnXTabFromTheAddressReachesTheBodyAndTypedTextLandsThere)
{
    const QString typed = QStringLiteral("typed in the body");
    if (inXChild()) {
        platform::Windows::OverrideScreen(QRect(0, 0, 1024, 768), QRect(0, 0, 1024, 768));
        ZBMailWindow& w = compose({});
        const bool landed = QTest::qWaitFor([&] { return w.BodyField.Text().contains(typed); }, 30000);
        QTest::qWait(300);   // any key that went further would have shown by now
        ASSERT_TRUE(landed) << "body: " << w.BodyField.Text().toStdString() << " to: " << w.ToField.Text().toStdString();
        EXPECT_EQ(w.ToField.Text(), QStringLiteral("a@x.example"));
        EXPECT_EQ(w.SubjectField.Text(), QStringLiteral("You have Zembrolt audio mail"));
        EXPECT_TRUE(w.BodyField.HasFocus());
        EXPECT_EQ(w.SendMailButton.Caption(), QStringLiteral("Send"));
        EXPECT_EQ(w.StaticNoticeText.Text(), QStringLiteral(" - "));
        return;
    }

    ZB_REQUIRE(zbtest::needXvfb());
    xdisplay::PrivateDisplay display;
    ASSERT_TRUE(display.ok());
    QProcess child;
    QString id;
    ASSERT_NO_FATAL_FAILURE(typeAnAddress(child, id, "OnXTabFromTheAddressReachesTheBodyAndTypedTextLandsThere", display));
    // Past the subject, into the body.
    xdotool({QStringLiteral("key"), QStringLiteral("--delay"), QStringLiteral("100"), QStringLiteral("Tab"),
             QStringLiteral("Tab")});
    xdotool({QStringLiteral("key"), QStringLiteral("ctrl+End")});
    xdotool({QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("20"), typed});
    xdotool({QStringLiteral("key"), QStringLiteral("Return")});
    // The child may have ended already, seen while the keys were sent.
    ASSERT_TRUE(child.state() == QProcess::NotRunning || child.waitForFinished(40000));
    const QString out = QString::fromLocal8Bit(child.readAll());
    qunsetenv("DISPLAY");
    EXPECT_EQ(child.exitCode(), 0) << out.toStdString();
    EXPECT_TRUE(out.contains(QLatin1String("[  PASSED  ] 1 test"))) << out.toStdString();
}

}  // namespace
