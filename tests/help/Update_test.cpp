// The update check against a local HTTPS server with a throw-away certificate: what it
// offers, what each answer opens (seen through a stand-in xdg-open), and its failures.

#include "HelpFixture.h"
#include "help/UpdateReply.h"
#include "help/UpdateWindow.h"
#include "menus/MenuCalls.h"

#include "core/App.h"
#include "platform/HttpsGet.h"
#include "platform/MessageDialog.h"
#include "platform/Windows.h"
#include "support/TestEnv.h"
#include "support/XDisplay.h"

#include <QDir>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QFile>
#include <QPointer>
#include <QProcess>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <functional>
#include <sys/mount.h>
#include <unistd.h>

namespace {

using platform::DialogButton;
using platform::DialogSpec;

// Runs the real update check against a local Python server, with message boxes replaced by
// presenters that record them. A test writes the reply with serve(), opens the window and waits
// with check(), then reads dialogs, alerts and opened(). The value in answer is what the recorded
// dialog returns, so it has to be set before check(). The server address and the presenters are
// global state, set up before each test and cleared after it.
class UpdateCheck : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fatal failure in here keeps the test body from running, so the tests may rely on a
        // running server.
        ASSERT_TRUE(mDir.isValid());
        QDir().mkpath(site());
        const QString cert = mDir.filePath(QStringLiteral("cert.pem")), key = mDir.filePath(QStringLiteral("key.pem"));
        ASSERT_EQ(zbtest::run(QStringLiteral("openssl"),
                              {QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"),
                               QStringLiteral("rsa:2048"), QStringLiteral("-nodes"), QStringLiteral("-days"),
                               QStringLiteral("1"), QStringLiteral("-subj"), QStringLiteral("/CN=127.0.0.1"),
                               QStringLiteral("-addext"), QStringLiteral("subjectAltName=IP:127.0.0.1"),
                               QStringLiteral("-keyout"), key, QStringLiteral("-out"), cert}),
                  0);
        QFile pem(cert);
        ASSERT_TRUE(pem.open(QIODevice::ReadOnly));
        // Each test makes a new certificate, so it has to be added before that test's first check;
        // a self-signed one is in no system store.
        platform::HttpsGet::AddTrustedCertificate(pem.readAll());

        // Standard output carries the port and the lines serverSaid() looks for; error output must
        // not mix with them.
        mServer.setProcessChannelMode(QProcess::SeparateChannels);
        mServer.start(QStringLiteral("python3"),
                      {zbtest::sourceDir() + QStringLiteral("/tests/help/https_server.py"), cert, key, site()});
        // The first line comes when the server is up, and it holds the port. Waiting for it keeps
        // the first check from meeting a closed port.
        ASSERT_TRUE(mServer.waitForReadyRead(10000)) << mServer.readAllStandardError().toStdString();
        // A line that is no number gives 0, which the next check refuses.
        mPort = mServer.readLine().trimmed().toInt();
        ASSERT_GT(mPort, 0);
        UpdateWindow::ServerOverride = QStringLiteral("https://127.0.0.1:%1").arg(mPort);

        platform::MessageDialog::SetPresenter([this](const platform::AlertSpec& a) { alerts << a.message; });
        // Reads answer when the dialog comes up, so a test can change it from one check to the
        // next.
        platform::MessageDialog::SetDialogPresenter([this](const DialogSpec& s) {
            dialogs << s;
            return answer;
        });
    }
    void TearDown() override
    {
        // Closed while the presenters and the server are still in place, so nothing it does on
        // closing meets a real message box.
        if (QWidget* w = window) w->close();
        // The presenters hold a pointer to this fixture and must not outlive it.
        platform::MessageDialog::SetPresenter({});
        platform::MessageDialog::SetDialogPresenter({});
        UpdateWindow::ServerOverride.clear();
        mServer.kill();
        // Waits for the process to end before its QProcess and the folder it serves from are
        // destroyed.
        mServer.waitForFinished();
    }

    QString site() const { return mDir.filePath(QStringLiteral("site")); }
    // Replaces the whole reply, as opening for writing empties the file. The file is closed on
    // return, so its content is complete before a check asks for it.
    void serve(const QByteArray& body)
    {
        QFile f(site() + QStringLiteral("/za2update.xml"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(body);
    }
    // The description holds a tag and an entity on purpose, to show whether the check decodes
    // them. The arguments go in unescaped.
    static QByteArray reply(const QString& version, const QString& free, const QString& url)
    {
        return (QStringLiteral("<?xml version=\"1.0\"?>\n<update>\n<CurrentVersion>") + version +
                QStringLiteral("</CurrentVersion>\n<Description>Faster <b>sends</b> &amp; fixes</Description>\n<Free>") +
                free + QStringLiteral("</Free>\n<DownloadURLOSX>") + url + QStringLiteral("</DownloadURLOSX>\n</update>\n"))
            .toUtf8();
    }
    // Opens the window and waits until it has closed or says there is no update.
    void check()
    {
        // ShowModal() returns at once; the waiting is done by the event loop below. Three states
        // end it: the window is deleted, it is hidden, or its button says OK because there is no
        // update.
        UpdateWindow::ShowModal();
        window = &UpdateWindow::Instance();
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return !window || !window->isVisible() || window->CancelButton.text() == QLatin1String("OK"); }, 10000));
    }
    // A closed window may be waiting for deletion or already gone; both count.
    bool closed() const { return !window || !window->isVisible(); }
    QStringList opened(int count) const { return mOpener.opened(count); }
    // Waits (on the event loop) for the server to print that line.
    bool serverSaid(const QByteArray& line)
    {
        return QTest::qWaitFor(
            [&] {
                // Lines are used up as they are read, including those before the match. A test
                // must therefore ask for lines in the order the server prints them.
                while (mServer.canReadLine())
                    if (mServer.readLine().trimmed() == line) return true;
                return false;
            },
            20000);
    }

    QTemporaryDir mDir;
    QProcess mServer;
    int mPort = 0;
    helptest::Opener mOpener;
    QPointer<UpdateWindow> window;
    QStringList alerts;
    QList<DialogSpec> dialogs;
    // With this default a dialog opens nothing unless the test chooses another answer.
    DialogButton answer = DialogButton::Cancel;
};

TEST_F(UpdateCheck, ANewerFreeVersionIsOfferedWithItsTextsAndThreeButtons)
{
    serve(reply(QStringLiteral("9.1.0.0"), QStringLiteral("Yes"), QStringLiteral("https://downloads.example.com/z.dmg")));
    check();
    EXPECT_TRUE(closed());
    ASSERT_EQ(dialogs.size(), 1);
    const DialogSpec& d = dialogs[0];
    EXPECT_EQ(d.title, QStringLiteral("New version available!"));
    EXPECT_EQ(d.icon, platform::DialogIcon::Question);
    // The two spaces and the carriage returns are part of the expected message.
    EXPECT_EQ(d.message, QStringLiteral("Version 9.1.0.0 is now available. (You're current version is ") + App::ShortVersion() +
                             QStringLiteral(".)  \r\rThis update includes fixes and enhancements. Automatically download this free update?"));
    EXPECT_EQ(d.explanation, QStringLiteral("Faster <b>sends</b> &amp; fixes")) << "taken character for character";
    EXPECT_TRUE(d.cancelVisible);
    EXPECT_TRUE(d.alternateVisible);
    EXPECT_EQ(d.alternateCaption, QStringLiteral("Go to Website"));
    EXPECT_TRUE(alerts.isEmpty());
}

TEST_F(UpdateCheck, EachAnswerOpensItsAddress)
{
    struct Row {
        QString free;
        DialogButton answer;
        QString url;
        QString opens;   // empty: nothing is opened
    };
    // The website button leads to the server's base address with a slash at the end, not to the
    // download address of the reply.
    const QString site = UpdateWindow::ServerOverride + QStringLiteral("/");
    // The third row's "Yes " has a trailing space and so does not count as free. The last two show
    // that a download address is opened with https, but not with http or file, even when the user
    // accepts.
    const Row rows[] = {
        {QStringLiteral("Yes"), DialogButton::Action, QStringLiteral("https://downloads.example.com/z.dmg"),
         QStringLiteral("https://downloads.example.com/z.dmg")},
        {QStringLiteral("No"), DialogButton::Alternate, QStringLiteral("https://downloads.example.com/z.dmg"), site},
        {QStringLiteral("Yes "), DialogButton::Cancel, QStringLiteral("https://downloads.example.com/z.dmg"), QString()},
        {QStringLiteral("Yes"), DialogButton::Action, QStringLiteral("http://downloads.example.com/z.dmg"), QString()},
        {QStringLiteral("Yes"), DialogButton::Action, QStringLiteral("file:///etc/passwd"), QString()},
    };
    // The list of opened addresses grows over all rows, so the expected count has to grow with it.
    int expected = 0;
    for (const Row& r : rows) {
        SCOPED_TRACE(r.url.toStdString());
        dialogs.clear();
        answer = r.answer;
        serve(reply(QStringLiteral("10.0"), r.free, r.url));
        check();
        EXPECT_TRUE(closed());
        ASSERT_EQ(dialogs.size(), 1);
        // Compares two conditions: the message ends in "is not free." exactly when the reply's
        // field is anything but "Yes".
        EXPECT_EQ(dialogs[0].message.endsWith(QLatin1String("is not free.")), r.free != QLatin1String("Yes"));
        if (!r.opens.isEmpty()) {
            ++expected;
            const QStringList got = opened(expected);
            EXPECT_TRUE(got.contains(r.opens)) << got.join(QLatin1Char(' ')).toStdString();
        }
    }
    // Only the first two rows open something, so the total is 2 after all five. An address wrongly
    // opened by a later row would raise it.
    EXPECT_EQ(opened(expected).size(), expected) << "nothing else was opened";
}

TEST_F(UpdateCheck, EqualAndOlderVersionsSayNoUpdate)
{
    const QString local = UpdateWindow::LocalVersion();
    // None of these may be newer than the program. That includes 2.0, so the list holds as long as
    // the local version is not below it; the last entry has a leading space.
    for (const QString& v : {local, QStringLiteral("1.9.9.9"), QStringLiteral("2.0"), QStringLiteral(" 0.1")}) {
        SCOPED_TRACE(v.toStdString());
        serve(reply(v, QStringLiteral("Yes"), QStringLiteral("https://downloads.example.com/z.dmg")));
        check();
        // Must stop the test here, because the next lines use the window.
        ASSERT_FALSE(closed());
        EXPECT_EQ(window->StaticText1.text(), QStringLiteral("No update available"));
        EXPECT_TRUE(window->ProgressBar1.isHidden());
        EXPECT_EQ(&UpdateWindow::Instance(), window.data()) << "an open window is the one window";
        // The same button that cancels a running check now reads OK.
        window->CancelButton.Push();
        EXPECT_TRUE(closed()) << "OK closes the window";
    }
    EXPECT_TRUE(dialogs.isEmpty());
    EXPECT_TRUE(alerts.isEmpty());
}

TEST_F(UpdateCheck, ANotFoundReplyAndAClosedPortAreReportedWithTheirCodes)
{
    // Every test has its own folder, and this one has written no reply into it.
    check();   // nothing served: 404
    EXPECT_TRUE(closed());
    // Listening on port 0 picks a free port. Once the probe is closed nothing listens there, so
    // the connection is refused.
    QTcpServer probe;
    ASSERT_TRUE(probe.listen(QHostAddress::LocalHost, 0));
    const quint16 closedPort = probe.serverPort();
    probe.close();
    UpdateWindow::ServerOverride = QStringLiteral("https://127.0.0.1:%1").arg(closedPort);
    check();
    EXPECT_TRUE(closed());
    const QString text = QStringLiteral("Error while communicating with the website. Please try again later.\r\r(Error code: %1)");
    // A server's answer is reported by its HTTP status alone, while a refused connection has code
    // 1 and a sentence of its own. The order of the list is the order of the two checks.
    EXPECT_EQ(alerts, (QStringList{text.arg(404), text.arg(1) + QStringLiteral("\r\rThe website refused the connection.")}));
    EXPECT_TRUE(dialogs.isEmpty());
}

TEST_F(UpdateCheck, TheMenuStripsCommandChecksInAnOrdinaryWindow)
{
    serve(reply(QStringLiteral("0.1"), QStringLiteral("Yes"), QString()));
    Menus::ResetCalls();
    Menus::Calls().ShowUpdateWindow();
    window = &UpdateWindow::Instance();
    EXPECT_EQ(window->windowModality(), Qt::NonModal);
    // The served version is older, so the window stays open and can be read after the wait.
    ASSERT_TRUE(QTest::qWaitFor([&] { return window->StaticText1.text() == QLatin1String("No update available"); }, 10000));
    window->CancelButton.Push();
    EXPECT_TRUE(closed());
    // The Help menu's command still opens it modally.
    check();
    EXPECT_EQ(window->windowModality(), Qt::ApplicationModal);
}

TEST_F(UpdateCheck, AnEmptyReplyClosesSilently)
{
    // The file exists but is empty: the request succeeds with nothing in it. That is neither
    // reported as a failure nor shown as "No update available".
    serve({});
    check();
    EXPECT_TRUE(closed());
    EXPECT_TRUE(alerts.isEmpty());
    EXPECT_TRUE(dialogs.isEmpty());
}

TEST_F(UpdateCheck, CancelBeforeTheReplyBringsNoLaterDialog)
{
    serve(reply(QStringLiteral("9.0"), QStringLiteral("Yes"), QStringLiteral("https://downloads.example.com/z.dmg")));
    // While this file exists the server keeps its reply back; the temporary QFile creates it and
    // closes it at once.
    QFile(site() + QStringLiteral("/hold")).open(QIODevice::WriteOnly);
    UpdateWindow::ShowModal();
    window = &UpdateWindow::Instance();
    EXPECT_EQ(window->StaticText1.text(), QStringLiteral("Zembrolt Update..."));
    // Cancelling before the request had reached the server would test something else, so the test
    // waits for it.
    ASSERT_TRUE(serverSaid("got /za2update.xml"));   // the request is in, its reply held
    window->CancelButton.Push();
    EXPECT_TRUE(closed());
    QFile::remove(site() + QStringLiteral("/hold"));
    // The cancelled check's reply has now left the server, and any handling of it would happen
    // during the next check.
    ASSERT_TRUE(serverSaid("served /za2update.xml"));
    // A later check's reply arrives after it: by then the first would have been handled.
    serve(reply(QStringLiteral("0.1"), QStringLiteral("Yes"), QString()));
    // The second reply is an old version and brings no dialog. A dialog recorded here could come
    // only from the cancelled check, which was offered 9.0.
    check();
    EXPECT_FALSE(closed());
    EXPECT_TRUE(dialogs.isEmpty());
    EXPECT_TRUE(alerts.isEmpty());
}

// The window closes while its box is open, as the quit sequence closes every window, and
// what was left for deletion goes in the box's loop: the box still answers, the address of
// its answer is opened, and nothing is left of the window.
TEST_F(UpdateCheck, TheWindowClosedUnderItsBoxLeavesTheAnswerWhole)
{
    // Deletes the window while its own code is still inside the call that shows the box. What runs
    // after the box returns must not rely on the window object.
    const auto closeUnder = [this] {
        EXPECT_FALSE(window.isNull()) << "the window is open under its box";
        if (window) window->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    };
    // Takes the place of the fixture's presenter and always accepts the download.
    platform::MessageDialog::SetDialogPresenter([&](const DialogSpec& s) {
        dialogs << s;
        closeUnder();
        return DialogButton::Action;
    });
    platform::MessageDialog::SetPresenter([&](const platform::AlertSpec& a) {
        alerts << a.message;
        closeUnder();
    });
    serve(reply(QStringLiteral("9.1.0.0"), QStringLiteral("Yes"), QStringLiteral("https://downloads.example.com/z.dmg")));
    check();
    ASSERT_TRUE(QTest::qWaitFor([&] { return window.isNull(); }, 5000));
    EXPECT_EQ(dialogs.size(), 1);
    EXPECT_TRUE(opened(1).contains(QStringLiteral("https://downloads.example.com/z.dmg")));

    // Nothing is served below this path, so the same closing is repeated under the error message
    // instead of the offer.
    UpdateWindow::ServerOverride += QStringLiteral("/missing");   // a 404
    check();
    ASSERT_TRUE(QTest::qWaitFor([&] { return window.isNull(); }, 5000));
    EXPECT_EQ(alerts.size(), 1);
}

// In a private mount namespace: a throw-away root bound over the system's certificate folder,
// and a certificate for 127.0.0.1 that it signed (cert.pem, key.pem in `dir`).
void trustThroughSystemStore(const QTemporaryDir& dir)
{
    const auto path = [&](const char* name) { return dir.filePath(QLatin1String(name)); };
    const auto openssl = [](const QStringList& args) {
        // The output serves twice: as the failure text, and as the result when the certificate's
        // hash is asked for.
        QString out;
        const int rc = zbtest::run(QStringLiteral("openssl"), args, &out);
        EXPECT_EQ(rc, 0) << out.toStdString();
        return out;
    };
    // Marked as an authority that may sign certificates; without that, verification would not
    // accept it as the issuer of the server's certificate.
    openssl({"req", "-x509", "-newkey", "rsa:2048", "-nodes", "-days", "1", "-subj", "/CN=Zembrolt Test Root", "-addext",
             "basicConstraints=critical,CA:TRUE", "-addext", "keyUsage=critical,keyCertSign,cRLSign", "-keyout",
             path("ca.key"), "-out", path("ca.pem")});
    // Makes a key and a signing request. The certificate itself comes from the root further down.
    openssl({"req", "-newkey", "rsa:2048", "-nodes", "-subj", "/CN=127.0.0.1", "-keyout", path("key.pem"), "-out",
             path("leaf.csr")});
    QFile ext(path("leaf.ext"));
    ASSERT_TRUE(ext.open(QIODevice::WriteOnly));
    // Signing a request does not carry over extensions by itself, so the address the client
    // compares is supplied in this file.
    ext.write("subjectAltName=IP:127.0.0.1\nbasicConstraints=CA:FALSE\n");
    // Closed here so that the text is on disk before openssl reads it.
    ext.close();
    openssl({"x509", "-req", "-in", path("leaf.csr"), "-CA", path("ca.pem"), "-CAkey", path("ca.key"), "-CAcreateserial",
             "-days", "1", "-extfile", path("leaf.ext"), "-out", path("cert.pem")});
    // A certificate for the same address that no root of the store signed.
    openssl({"req", "-x509", "-newkey", "rsa:2048", "-nodes", "-days", "1", "-subj", "/CN=127.0.0.1", "-addext",
             "subjectAltName=IP:127.0.0.1", "-keyout", path("stranger.key"), "-out", path("stranger.pem")});
    const QString store = path("certs");
    ASSERT_TRUE(QDir().mkpath(store));
    ASSERT_TRUE(QFile::copy(path("ca.pem"), store + QStringLiteral("/zembrolt-test-root.pem")));
    // OpenSSL finds a certificate in a folder by a file name made of its subject's hash and a
    // number, hence the link ending in ".0".
    const QString hash = openssl({"x509", "-hash", "-noout", "-in", path("ca.pem")}).trimmed();
    ASSERT_FALSE(hash.isEmpty());
    // The link's target is a bare file name, so it still resolves when the folder is seen under
    // /etc/ssl/certs.
    ASSERT_TRUE(QFile::link(QStringLiteral("zembrolt-test-root.pem"), store + QLatin1Char('/') + hash + QStringLiteral(".0")));
    // From here on this process sees the folder in place of the system's one. It needs the right
    // to mount, which is why the callers first move into a namespace of their own.
    ASSERT_EQ(::mount(QFile::encodeName(store).constData(), "/etc/ssl/certs", nullptr, MS_BIND, nullptr), 0)
        << std::strerror(errno);
}

// A real server's certificate chains to a root of the system's store: the check must trust
// that store, not only what the program adds. Here the store is a throw-away root bound over
// the system's certificate folder in a private mount namespace; nothing is added through the
// program.
TEST(UpdateCheckSystemTrust, AServerWhoseRootIsInTheSystemStoreAnswers)
{
    // The test runs twice. The first run starts it again in a mount namespace and ends; the second
    // run passes this point. The string must match the suite and test name, or the child would not
    // find the test.
    if (!zbtest::inMountChild())
        return zbtest::runInMountNamespace("UpdateCheckSystemTrust.AServerWhoseRootIsInTheSystemStoreAnswers");
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    ASSERT_NO_FATAL_FAILURE(trustThroughSystemStore(dir));
    const auto path = [&](const char* name) { return dir.filePath(QLatin1String(name)); };

    const QString site = path("site");
    QDir().mkpath(site);
    QFile page(site + QStringLiteral("/za2update.xml"));
    ASSERT_TRUE(page.open(QIODevice::WriteOnly));
    // Offers the program's own version, so a trusted reply ends in "No update available" and the
    // window stays open.
    page.write("<?xml version=\"1.0\"?>\n<update>\n<CurrentVersion>" + UpdateWindow::LocalVersion().toUtf8() +
               "</CurrentVersion>\n<Free>Yes</Free>\n</update>\n");
    page.close();
    QProcess server;
    server.start(QStringLiteral("python3"), {zbtest::sourceDir() + QStringLiteral("/tests/help/https_server.py"),
                                             path("cert.pem"), path("key.pem"), site});
    ASSERT_TRUE(server.waitForReadyRead(10000)) << server.readAllStandardError().toStdString();
    UpdateWindow::ServerOverride = QStringLiteral("https://127.0.0.1:%1").arg(server.readLine().trimmed().toInt());

    QStringList alerts;
    platform::MessageDialog::SetPresenter([&](const platform::AlertSpec& a) { alerts << a.message; });
    UpdateWindow::ShowModal();
    QPointer<UpdateWindow> window = &UpdateWindow::Instance();
    // The wait also ends when the window goes away after a failure. The empty alerts list is then
    // what tells the two endings apart, and its text names the failure.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !window || window->StaticText1.text() == QLatin1String("No update available"); },
                                10000));
    EXPECT_TRUE(alerts.isEmpty()) << alerts.join(QLatin1Char('|')).toStdString();
    if (window) window->close();
    platform::MessageDialog::SetPresenter({});
    UpdateWindow::ServerOverride.clear();
    server.kill();
    server.waitForFinished();
}

// ---- Replies that are no update file, on a real X display, trusted through the system's store


// A server of tests/help/bad_https_server.py; the requests it read are counted.
struct BadServer {
    QProcess process;
    int port = 0;
    int requests = 0;
    // Gives false when the server prints nothing within ten seconds or prints no usable port. The
    // page is passed on only if one is given.
    bool start(const QString& cert, const QString& key, const QString& mode, const QString& page = {})
    {
        QStringList args{zbtest::sourceDir() + QStringLiteral("/tests/help/bad_https_server.py"), cert, key, mode};
        if (!page.isEmpty()) args << page;
        process.start(QStringLiteral("python3"), args);
        if (!process.waitForReadyRead(10000)) return false;
        port = process.readLine().trimmed().toInt();
        return port > 0;
    }
    // Takes the lines that have arrived and does not wait for more, so it can be called on every
    // turn of a wait. Other lines are dropped.
    void count()
    {
        while (process.canReadLine())
            if (process.readLine().startsWith("request ")) ++requests;
    }
    // Runs on every way out of a test, so a failed assertion leaves no server behind.
    ~BadServer()
    {
        process.kill();
        process.waitForFinished(3000);
    }
};

// One kind of bad reply and how the check must end: which server mode and certificate to use,
// whether the time limit ends it, and the code and words of the message.
struct BadReply {
    const char* name;
    const char* mode;
    bool stranger;        // the server's certificate is one no root of the store signed
    bool byTime;          // ended by the check's time limit, not at once
    int code;
    const char* words;    // the failure as the message says it, after its code
    friend void PrintTo(const BadReply& r, std::ostream* os) { *os << r.name; }
};

class UpdateCheckBadReply : public ::testing::TestWithParam<BadReply> {};

// The check ends with the failure in words, its memory stays small whatever the server sends,
// a reply without end is given up at the time limit, and while it waits the process sleeps.
TEST_P(UpdateCheckBadReply, EndsWithTheFailureInWordsAndBoundedMemory)
{
    const BadReply& c = GetParam();
    // The outer run only prepares the ground: it starts a display, runs this same case again in a
    // mount namespace and returns. All measuring is done in the child.
    if (!zbtest::inMountChild()) {
        ZB_REQUIRE(zbtest::needXvfb());
        xdisplay::PrivateDisplay display;
        ASSERT_TRUE(display.ok());
        const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
        // Qt reads this variable when its application object is made, so it affects the child and
        // not this process, which already has its platform.
        qputenv("QT_QPA_PLATFORM", "xcb");
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // The name includes the parameter, as in
        // "Replies/UpdateCheckBadReply.EndsWithTheFailureInWordsAndBoundedMemory/HugeBody", so the
        // child runs just this case.
        const std::string name = std::string(info->test_suite_name()) + "." + info->name();
        zbtest::runInMountNamespace(name.c_str());
        qputenv("QT_QPA_PLATFORM", platform);
        return;
    }
    // Makes sure the child really runs on the X display, as painting is part of what is measured.
    ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"));
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    ASSERT_NO_FATAL_FAILURE(trustThroughSystemStore(dir));
    const QString page = dir.filePath(QStringLiteral("za2update.xml"));
    {
        QFile f(page);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("<CurrentVersion>" + UpdateWindow::LocalVersion().toUtf8() + "</CurrentVersion>\n");
    }
    QStringList alerts;
    platform::MessageDialog::SetPresenter([&](const platform::AlertSpec& a) { alerts << a.message; });
    // Runs one check and calls meanwhile on every turn of the wait. True means that the check
    // ended in time and its window was closed; a window still showing "No update available" gives
    // false.
    const auto check = [&](int port, const std::function<void()>& meanwhile) {
        UpdateWindow::ServerOverride = QStringLiteral("https://127.0.0.1:%1").arg(port);
        UpdateWindow::ShowModal();
        QPointer<UpdateWindow> window = &UpdateWindow::Instance();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(window.data()));
        const bool ended = QTest::qWaitFor(
            [&] {
                meanwhile();
                return !window || !window->isVisible() || window->StaticText1.text() == QLatin1String("No update available");
            },
            UpdateWindow::kMaxWaitMs + 20000);
        // Has to be read before the next line closes the window.
        const bool open = window && window->isVisible();
        if (window) window->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return ended && !open;
    };

    // The first check of the process loads the TLS library and the system's certificates,
    // and shows that the store trusts the good server: only the second is measured.
    {
        BadServer good;
        ASSERT_TRUE(good.start(dir.filePath(QStringLiteral("cert.pem")), dir.filePath(QStringLiteral("key.pem")),
                               QStringLiteral("serve"), page));
        EXPECT_FALSE(check(good.port, [] {})) << "the good server's reply says there is no update";
        ASSERT_TRUE(alerts.isEmpty()) << alerts.join(QLatin1Char('|')).toStdString();
    }

    BadServer server;
    const QString cert = dir.filePath(QLatin1String(c.stranger ? "stranger.pem" : "cert.pem"));
    const QString key = dir.filePath(QLatin1String(c.stranger ? "stranger.key" : "key.pem"));
    ASSERT_TRUE(server.start(cert, key, QLatin1String(c.mode)));
    const qint64 pid = QCoreApplication::applicationPid();
    // Taken after the good check, so what the process loads once is already in the baseline.
    const qint64 before = zbtest::residentKb(pid);
    const qint64 ticksBefore = zbtest::cpuTicks(pid);
    ASSERT_GT(before, 0);
    qint64 peak = before;
    QElapsedTimer took;
    took.start();
    // A check that keeps what it is sent would take the machine's memory: stopped early.
    const qint64 stopAt = 512 * 1024;
    const bool closed = check(server.port, [&] {
        peak = std::max(peak, zbtest::residentKb(pid));
        server.count();
        // Closing the window is one of the conditions the wait looks for, so the check ends on the
        // next turn.
        if (peak - before > stopAt)
            if (QWidget* w = &UpdateWindow::Instance()) w->close();
    });
    const qint64 elapsed = took.elapsed();
    const qint64 ticks = zbtest::cpuTicks(pid) - ticksBefore;
    // Picks up requests printed after the last turn of the wait.
    server.count();
    platform::MessageDialog::SetPresenter({});
    UpdateWindow::ServerOverride.clear();
    EXPECT_TRUE(closed) << "the window closes after the message";
#ifdef ZB_SANITIZED_BUILD
    // The sanitizer keeps what was freed in quarantine and its own books beside it.
    const qint64 fewMb = 128 * 1024;
#else
    // 16 MB in KB: far above the 256 KB a reply may have, far below what a server that keeps
    // sending would fill.
    const qint64 fewMb = 16 * 1024;
#endif
    EXPECT_LT(peak - before, fewMb) << "KB taken by the reply";
    ASSERT_EQ(alerts.size(), 1) << alerts.join(QLatin1Char('|')).toStdString();
    // The code is filled in before the words are added, so a percent sign in the words could not
    // be taken for a placeholder.
    EXPECT_EQ(alerts[0], QStringLiteral("Error while communicating with the website. Please try again later.\r\r(Error code: %1)\r\r")
                                 .arg(c.code) +
                             QString::fromUtf8(c.words));
    if (c.byTime) {
        EXPECT_GE(elapsed, UpdateWindow::kMaxWaitMs) << "given up before its time";
        // Waiting for the server costs next to nothing (the busy bar's few frames): a tenth
        // of the wait at most, four times that in the sanitizer build, far below a spin.
#ifdef ZB_SANITIZED_BUILD
        const qint64 share = 4;
#else
        const qint64 share = 1;
#endif
        const qint64 hz = ::sysconf(_SC_CLK_TCK);
        // The clock ticks are turned into a share of the wait: 10,000 ms at 100 ticks a second
        // would be 1,000 ticks of full load, so 100 are allowed, or 400 in the sanitizer build.
        EXPECT_LT(ticks, share * elapsed * hz / 1000 / 10) << "clock ticks used over " << elapsed << " ms of waiting";
    } else {
        // Half the limit leaves room for a slow machine and still tells an immediate failure from
        // a time-out.
        EXPECT_LT(elapsed, UpdateWindow::kMaxWaitMs / 2) << "ended at once, not by the time limit";
    }
    if (QLatin1String(c.mode) == QLatin1String("redirect")) {
        // With five redirects followed, the server sees six requests: the loop must be cut off
        // there, neither sooner nor later.
        EXPECT_EQ(server.requests, platform::HttpsGet::MaxRedirects + 1) << "the first request and its redirects";
    }
}

// The untrusted case uses the ordinary serving mode, so the certificate alone is at fault there.
// Silence and Drip share one code and differ in their words: nothing came, or not all of it. The
// names become part of the test names and must stay plain letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Replies, UpdateCheckBadReply,
    ::testing::Values(
        BadReply{"HugeBody", "huge", false, false, platform::HttpsGet::TooLarge,
                 "The website's reply is larger than the 256 KB it may be."},
        BadReply{"EndlessHeaders", "headers", false, false, 399,
                 "The website's reply is not HTTP: its headers run on for more than 64 KB or 100 lines."},
        BadReply{"Silence", "silent", false, true, platform::HttpsGet::TimedOut, "The website did not answer."},
        BadReply{"Drip", "drip", false, true, platform::HttpsGet::TimedOut,
                 "The website's reply did not come whole in time."},
        BadReply{"UntrustedCertificate", "serve", true, false, 6, "The website's certificate is not trusted: The certificate is self-signed, and untrusted."},
        BadReply{"RedirectLoop", "redirect", false, false, 10, "The website sent too many redirects (more than 5)."}),
    [](const auto& info) { return std::string(info.param.name); });

// The value runs from the first opening marker to the closing marker after it, and is returned as
// it stands, with inner tags and a leading space. A missing marker and an empty value both give an
// empty string.
TEST(UpdateReplyReading, ValuesBetweenMarkers)
{
    using UpdateReply::returnValue;
    EXPECT_EQ(returnValue(QStringLiteral("<A>1</A><A>2</A>"), QStringLiteral("A")), QStringLiteral("1"));
    EXPECT_EQ(returnValue(QStringLiteral("<A> x<B>y</B></A>"), QStringLiteral("A")), QStringLiteral(" x<B>y</B>"));
    EXPECT_EQ(returnValue(QStringLiteral("</A>x<A>y"), QStringLiteral("A")), QString()) << "no closing marker after";
    EXPECT_EQ(returnValue(QStringLiteral("x</A>"), QStringLiteral("A")), QString()) << "no opening marker";
    EXPECT_EQ(returnValue(QStringLiteral("<A></A>"), QStringLiteral("A")), QString());
}

TEST(UpdateReplyReading, VersionsCompareFieldByFieldAsNumbers)
{
    struct Row {
        const char* local;
        const char* offered;
        bool newer;
    };
    const Row rows[] = {
        {"2.0.9", "2.0.10", true},  {"2.0.10", "2.0.9", false}, {"2.1.0.0", "2.1", false},
        {"2.1", "2.1.0.1", true},   {"2.0.0.0", "2.0.0.0", false}, {"2.0.0.0", " 9.0.0.0", true},
        {"2.0.0.0", "", false},     {"2.0.0.0", "  ", false},  {"2.0.0.0", "2.0.0.0b", true},
        {"2.0.0.0", "2.0.0.01", true}, {"2.0.0.0", "002.0", false}, {"2.0.0.0", "99999999999999999999", true},
        {"3.0", "2.99", false},
    };
    for (const Row& r : rows)
        EXPECT_EQ(UpdateReply::IsNewer(QString::fromLatin1(r.local), QString::fromLatin1(r.offered)), r.newer)
            << r.local << " vs " << r.offered;
}

}  // namespace
