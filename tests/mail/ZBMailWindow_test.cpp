// The voice e-mail composer: its forms, the checks made at Send, and each course of a send
// against a real mail server on 127.0.0.1.

#include "MailFixture.h"

#include "core/GlobalModule.h"
#include "platform/Fonts.h"
#include "platform/SecretStore.h"
#include "platform/Windows.h"
#include "preferences/PreferencesWindow.h"
#include "recording/RecordingModule.h"
#include "texts/LocalizationModule.h"
#include "texts/TextsTest.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDirIterator>
#include <QFile>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QLocalServer>
#include <QMessageBox>
#include <QRegularExpression>
#include <QScreen>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

namespace {

using mailtest::ComposerTest;
using zbtest::SmtpServer;

// The tests compare the status line with this whole English sentence. kFailed further down holds
// the same words as a plain character pointer, so that the parameter tables can use it; a change
// of wording has to be made in both.
const QString kSendError = QStringLiteral("Send error. The message cannot be delivered.");

// A numbered message as the box shows it: title | explanation, then the extra text.
QString msg(int number, const QString& extra = {})
{
    // An entry holds its title and its explanation in one string, parted by an underscore:
    // "Title_Some text" with the extra "0" becomes "Title|Some text", three carriage returns and
    // "0". Just the second section is taken as the explanation, so words after a further
    // underscore would be missing from the result.
    const QString e = LocalizationModule::mZB_ERROR[number];
    const QString title = e.section(QLatin1Char('_'), 0, 0);
    const QString text = e.section(QLatin1Char('_'), 1, 1);
    // An empty extra adds neither text nor the carriage returns, so a message without an addition
    // must end right after its explanation to compare equal.
    return title + QLatin1Char('|') + text + (extra.isEmpty() ? QString() : QStringLiteral("\r\r\r") + extra);
}

TEST_F(ComposerTest, OpensComposingWithTheFixedSubjectAndSendDisabledUntilToHoldsAnAt)
{
    ZBMailWindow& w = compose({});
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Zembrolt Mail"));
    // A fresh window opens at 299, while one led back from a send stands at 300, as later tests
    // check. The height therefore tells which way the composer was reached, and the two numbers
    // must not be merged into one constant.
    EXPECT_EQ(w.height(), 299);
    EXPECT_EQ(w.width(), 484);
    EXPECT_EQ(w.SubjectField.Text(), QStringLiteral("You have Zembrolt audio mail"));
    EXPECT_TRUE(w.SubjectField.ReadOnly());
    EXPECT_EQ(w.ToSubjectText.Text(), QStringLiteral("To:\r\rSubject:"));
    EXPECT_FALSE(w.OutlookAddressLookup.isVisible());
    EXPECT_TRUE(w.ClipCanvas.isVisible());
    EXPECT_EQ(w.ClipCanvas.Backdrop, platform::Picture::Project(QStringLiteral("Paperclip")));
    // The comparison above could also hold between two missing pictures, so this line makes sure
    // that the paperclip was really found.
    EXPECT_FALSE(w.ClipCanvas.Backdrop.IsNull());
    EXPECT_FALSE(w.ChasingArrows1.isVisible());
    EXPECT_EQ(w.SendMailButton.Caption(), QStringLiteral("Send"));
    // The presence of an @ is what counts, not a well-formed address: "@" alone enables Send and
    // "x.example" does not. The order makes the button go on and off again, since "ab" follows
    // "a@b" and must disable it.
    const struct {
        const char* to;
        bool enabled;
    } steps[] = {{"", false}, {"someone", false}, {"@", true}, {"a@b", true}, {"ab", false}, {"x.example", false}};
    // One window takes all the steps in turn, so this also proves that the button follows later
    // changes of the text and is not set just once at opening.
    for (const auto& s : steps) {
        w.ToField.SetText(QLatin1String(s.to));
        EXPECT_EQ(w.SendMailButton.Enabled(), s.enabled) << s.to;
    }
}

TEST_F(ComposerTest, TheBodyNamesThePlayerForMovAndCafOnly)
{
    for (const char* name : {"00120261226101010_.mov", "00120261226101011_.wav"}) {
        SCOPED_TRACE(name);
        // The current message is chosen before the window opens, because the body is read straight
        // after opening and depends on the extension of that message's file.
        makeCurrentMessage(QLatin1String(name));
        ZBMailWindow& w = compose({});
        const QString first = QStringLiteral("Click the attachment to listen to your QuickTime audio message.");
        if (QByteArray(name).endsWith(".mov"))
            EXPECT_EQ(w.BodyField.Text(), first + QStringLiteral("\n\nIf you have difficulty playing this audio message "
                                                                 "download the free QuickTime Player here:\n\n  "
                                                                 "https://player.example/"));
        else
            EXPECT_EQ(w.BodyField.Text(), first);
        w.close();
        QTest::qWait(0);
        // A closed window goes through a deferred deletion, which is delivered here by force.
        // Without it the second round could reach the window of the first, whose body was written
        // for the other kind of file.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// The missing sender is found at the press, before the form changes: the height stays 299, the
// button still reads Send and the address field stays enabled, so the user can fill in the
// preferences and press again.
TEST_F(ComposerTest, AnEmptySenderBeepsShowsMessage186AndOpensThePreferencesOnTheVoiceEmailTab)
{
    GlobalModule::POPEmailAddress.clear();
    ZBMailWindow& w = compose(QStringLiteral("a@x.example"));
    w.SendMailButton.Push();
    // Beeps and boxes are counted apart: the trace records a beep under "alert", while the alerts
    // list holds the texts of the boxes shown. The next test relies on the difference, with one
    // beep traced and no box.
    EXPECT_EQ(traced(QStringLiteral("alert")).size(), 1);
    EXPECT_EQ(alerts, QStringList{msg(186)});
    ASSERT_TRUE(PreferencesWindow::Instance());
    EXPECT_TRUE(PreferencesWindow::Instance()->isVisible());
    EXPECT_EQ(PreferencesWindow::Instance()->PrefsPanel.Value(), PreferencesWindow::VoiceEmailPage);
    EXPECT_EQ(w.height(), 299);
    EXPECT_EQ(w.SendMailButton.Caption(), QStringLiteral("Send"));
    EXPECT_TRUE(w.ToField.Enabled());
}

TEST_F(ComposerTest, NoAddressLeftAfterSkippingEmptyEntriesOnlyBeeps)
{
    ZBMailWindow& w = compose(QStringLiteral(" , ,@"));
    // The window is opened with an @ in the field, then the field gets a list without one: " ,  ,
    // " splits into three entries that are all blank. That disables the button, so the action is
    // called directly instead of through a press.
    w.ToField.SetText(QStringLiteral(" ,  , "));
    w.SendMailButton_Action();
    EXPECT_EQ(traced(QStringLiteral("alert")).size(), 1);
    EXPECT_TRUE(alerts.isEmpty());
    EXPECT_EQ(w.height(), 299);
}

TEST_F(ComposerTest, ALineBreakInTheSenderOrARecipientBlocksSendWithAnAlert)
{
    SmtpServer server;
    ZB_REQUIRE(server.start());
    useServer(server);
    // In SMTP a line break ends a command. Put whole into MAIL FROM, this sender would make two
    // lines, the second reading as a RCPT TO command of its own, so the composer has to stop
    // before it connects.
    GlobalModule::POPEmailAddress = QStringLiteral("me@x.example\r\nRCPT TO:<evil@x.example>");
    ZBMailWindow& w = compose(QStringLiteral("a@x.example"));
    w.SendMailButton.Push();
    ASSERT_EQ(alerts.size(), 1);
    EXPECT_TRUE(alerts[0].contains(QLatin1String("line break")));
    EXPECT_EQ(w.height(), 299);
    // The server's record is empty at the moment of the press in either case. The pause gives a
    // connection started by mistake the time to appear there, so that the check below means
    // something.
    QTest::qWait(200);
    EXPECT_TRUE(server.commands().isEmpty());
}

TEST_F(ComposerTest, NoCurrentMessageOrItsFileGoneShowsMessage143AndSendsNothing)
{
    SmtpServer server;
    ZB_REQUIRE(server.start());
    useServer(server);
    ZBMailWindow& w = compose(QStringLiteral("a@x.example"));
    // The name is read while the message is still current, since the alert is expected to carry it
    // after the file has been deleted.
    const QString name = RecordingModule::ActiveRecordingFile.Name();
    ASSERT_TRUE(QFile::remove(messagePath));
    w.SendMailButton.Push();
    EXPECT_EQ(alerts, QStringList{msg(143, name)});
    // The second case has no current message at all. There is no file name to show, so the alert
    // carries the recording number instead, here "0". The list is cleared in between so that the
    // comparison sees the second alert alone.
    RecordingModule::ActiveRecordingFile = platform::FolderItem();
    RecordingModule::RecordingNumber = 0;
    alerts.clear();
    w.SendMailButton.Push();
    EXPECT_EQ(alerts, QStringList{msg(143, QStringLiteral("0"))});
    EXPECT_EQ(w.height(), 299);
    QTest::qWait(200);
    EXPECT_TRUE(server.commands().isEmpty());
}

TEST_F(ComposerTest, ASendWithoutLoginDeliversToEveryRecipientAndEndsInTheSentForm)
{
    SmtpServer server;
    ZB_REQUIRE(server.start());
    useServer(server);
    ZBMailWindow& w = compose(QStringLiteral(" a@x.example , b@x.example,,"));
    // Two things are tried at once: a bare carriage return has to become a line break, and a line
    // that begins with a dot has to arrive unchanged. SMTP ends a message with a lone dot, so a
    // leading dot is doubled on the way and must be single again at the server.
    w.BodyField.SetText(QStringLiteral("Listen.\r.dotted line"));
    sendAndSettle(w);
    EXPECT_EQ(status(w), QStringLiteral("Message sent."));
    EXPECT_TRUE(alerts.isEmpty()) << alerts.join('\n').toStdString();
    EXPECT_EQ(w.SendMailButton.Caption(), QStringLiteral("OK"));
    EXPECT_TRUE(w.SendMailButton.Enabled());
    EXPECT_FALSE(w.ToField.Enabled());
    EXPECT_FALSE(w.SubjectField.Enabled());
    EXPECT_FALSE(w.ClipCanvas.isVisible());
    EXPECT_FALSE(w.MessageAttachedText.isVisible());
    EXPECT_EQ(w.height(), 125);
    EXPECT_EQ(w.theBytesSent.Text(), QString());

    ASSERT_EQ(server.messageCount(), 1);
    const QJsonObject m = server.message(1);
    EXPECT_EQ(m.value("rcpt_tos").toArray(), (QJsonArray{"a@x.example", "b@x.example"}));
    EXPECT_EQ(m.value("headers").toObject().value("To").toString(), QStringLiteral("a@x.example, b@x.example"));
    EXPECT_EQ(m.value("headers").toObject().value("Subject").toString(), QStringLiteral("You have Zembrolt audio mail"));
    // The line ends are brought to one form before comparing, so the check is about the text and
    // its number of lines. The expected text closes with a line break that the body itself did not
    // have.
    EXPECT_EQ(m.value("text").toString().replace(QLatin1String("\r\n"), QLatin1String("\n")),
              QStringLiteral("Listen.\n.dotted line\n"));
    const QJsonObject a = m.value("attachments").toArray().at(0).toObject();
    EXPECT_EQ(a.value("content_type").toString(), QStringLiteral("video/quicktime"));
    EXPECT_EQ(a.value("filename").toString(), QStringLiteral("00120261226101010_.mov"));
    // The attachment is compared byte for byte with the recording's file, which would show damage
    // from the encoding that the content type and file name above cannot show.
    EXPECT_EQ(server.attachment(1), fileBytes());
    EXPECT_EQ(server.commands().first(), QStringLiteral("EHLO"));

    // The player let go of its movie; the current message is open again.
    EXPECT_EQ(releases, 1);
    EXPECT_EQ(RecordingModule::ActiveRecordingFile.NativePath(), messagePath);
    EXPECT_TRUE(RecordingModule::ActiveRecording != nullptr);

    // Reached again, the finished window comes to the front unchanged; OK closes it.
    EXPECT_EQ(&platform::Implicit<ZBMailWindow>(), &w);
    // After a delivery the same button reads OK and closes the window. Once the deferred deletion
    // has been delivered the guarded pointer is null, and from then on w refers to a destroyed
    // window and must not be touched; the test goes on with fresh.
    w.SendMailButton.Push();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(window.isNull());
    ZBMailWindow& fresh = compose({});
    EXPECT_EQ(fresh.SendMailButton.Caption(), QStringLiteral("Send"));
    EXPECT_EQ(fresh.height(), 299);
}

TEST_F(ComposerTest, AStartTlsLoginUsesThePasswordTheKeyringGaveAtStartAndLeavesItNowhereElse)
{
    ZB_REQUIRE(zbtest::needKeyring());
    SmtpServer::Options o;
    o.tls = QStringLiteral("starttls");
    o.auth = QStringLiteral("both");
    SmtpServer server(o);
    ZB_REQUIRE(server.start());
    // This variable names the certificate file that the client is to trust. It has to be set
    // before the connection is made, and it is unset after the send so that later tests in the
    // same process do not inherit the trust.
    qputenv("ZB_SMTP_CA_FILE", server.certificate().cert.toLocal8Bit());

    // The keyring entry has one fixed name, so the lock is held until the end of the test. The
    // process id in the password tells this run's value from one left by another, and the space
    // and the letter outside ASCII show that the text survives the store and the login.
    const auto keyringLock = mailtest::lockKeyringEntry();
    ASSERT_TRUE(keyringLock);
    const QString password = QStringLiteral("k3yring p\u00e4ss %1").arg(QCoreApplication::applicationPid());
    platform::SecretStore store(QStringLiteral("Zembrolt"));
    ASSERT_EQ(store.Write(QStringLiteral("POPSMTPServerPassword"), password), platform::SecretStore::Result::Ok);
    // The field is emptied first, so that a password seen by the server can have come only through
    // the store.
    GlobalModule::POPSMTPServerPassword.clear();
    GlobalModule::GetPrefs();   // as the program's start reads it, without waiting for the answer
    RecordingModule::Calls().ReleasePlayerMovie = [this] { ++releases; };
    LocalizationModule::LoadErrorMessages();
    // These settings are filled in after GetPrefs, which reads the stored ones and could replace
    // what was set before it. The password is the one value left alone here, as it is the subject
    // of the test.
    GlobalModule::POPEmailAddress = QStringLiteral("me@x.example");
    GlobalModule::POPSMTPServer = QStringLiteral("127.0.0.1");
    GlobalModule::POPSMTPServerPort = server.port();
    GlobalModule::POPSMTPServerUsername = QStringLiteral("voice@x.example");
    // The send waits for the store's answer: the password is the keyring's.

    ZBMailWindow& w = compose(QStringLiteral("a@x.example"));
    sendAndSettle(w);
    qunsetenv("ZB_SMTP_CA_FILE");
    EXPECT_EQ(status(w), QStringLiteral("Message sent.")) << alerts.join('\n').toStdString();
    ASSERT_EQ(server.messageCount(), 1);
    QStringList commands = server.commands();
    // The second EHLO is part of the standard: what the server said before TLS no longer counts
    // once the connection is encrypted. The order shows that the login comes after the encryption
    // and after a fresh greeting.
    EXPECT_EQ(commands.mid(0, 4), (QStringList{"EHLO", "STARTTLS", "EHLO", "AUTH"}));
    // The logins are counted because the password check sits inside the loop and would pass unseen
    // if no AUTH had been recorded. The count also rules out a second attempt.
    int logins = 0;
    for (const QJsonObject& d : server.dialogue()) {
        if (d.value("cmd") != QLatin1String("AUTH")) continue;
        ++logins;
        EXPECT_EQ(d.value("password").toString(), password);
    }
    EXPECT_EQ(logins, 1);
    store.Remove(QStringLiteral("POPSMTPServerPassword"));

    // Not in a file of the test's home (the keyring's own folder aside), nor in the trace.
    const QByteArray secret = password.toUtf8();
    // Hidden files are included because settings are commonly kept in files and folders whose
    // names begin with a dot. The search runs after the send, when whatever the program writes in
    // its course is already there.
    QDirIterator it(zbtest::home(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        if (path.contains(QLatin1String("/keyrings/"))) continue;
        QFile f(path);
        if (f.open(QIODevice::ReadOnly)) {
            EXPECT_FALSE(f.readAll().contains(secret)) << path.toStdString();
        }
    }
    QFile t(trace);
    if (t.open(QIODevice::ReadOnly)) {
        EXPECT_FALSE(t.readAll().contains(secret));
    }
}

TEST_F(ComposerTest, ARefusedRecipientShowsTheServersReplyAndNeverSent)
{
    SmtpServer::Options o;
    o.refuse = QStringLiteral("rcpt");
    SmtpServer server(o);
    ZB_REQUIRE(server.start());
    useServer(server);
    ZBMailWindow& w = compose(QStringLiteral("nobody@x.example"));
    sendAndSettle(w);
    // The window can settle before the server's side has recorded the end of the dialogue, so the
    // test waits for QUIT.
    ASSERT_TRUE(QTest::qWaitFor([&] { return server.commands().contains(QLatin1String("QUIT")); }, 5000));
    // The list of alerts is compared as a whole. The pause lets the closing of the connection
    // after QUIT be handled, so that a second alert caused by it would be caught.
    QTest::qWait(100);
    // A refusal is shown as the reply code in brackets directly followed by the server's own
    // words, with none of the numbered messages around it.
    EXPECT_EQ(alerts, QStringList{"(550)No such user here"});
    EXPECT_EQ(status(w), kSendError);
    EXPECT_EQ(w.SendMailButton.Caption(), QStringLiteral("Back"));
    EXPECT_EQ(w.height(), 125);

    // Back leads to composing, at 300 with the subject still disabled.
    w.SendMailButton.Push();
    EXPECT_EQ(w.height(), 300);
    EXPECT_EQ(w.SendMailButton.Caption(), QStringLiteral("Send"));
    EXPECT_TRUE(w.ToField.Enabled());
    EXPECT_TRUE(w.ToSubjectText.Enabled());
    EXPECT_FALSE(w.SubjectField.Enabled());
    EXPECT_EQ(status(w), QString());
}

const char* const kFailed = "Send error. The message cannot be delivered.";

// One way for a connection to fail and what the composer must show for it. Message 189 is expected
// in all cases and has no field; the two flags tell whether 187 or 188 comes before it.
struct Failure {
    const char* name;
    const char* behaviour;   // "" for no server: the address and port below
    const char* address;
    // Used when behaviour is empty. The value -2 is a marker, replaced in the test by a port that
    // was free a moment before. The cases with a server leave 0 here, as useServer sets the port.
    int port;
    int code;
    // The text "<server>" in it is replaced by host and port when the test runs, because a started
    // server's port is not known when the table is written.
    const char* status;
    bool message187;
    bool message188;
};
// GoogleTest finds this function by its name and prints the case with it. Without it a failing
// case would be printed as the raw bytes of the struct.
void PrintTo(const Failure& f, std::ostream* os) { *os << f.name; }

class ComposerFailureTest : public ComposerTest, public ::testing::WithParamInterface<Failure> {};

TEST_P(ComposerFailureTest, AConnectionFailureShowsItsMessagesInOrderAndLeadsBack)
{
    const Failure& f = GetParam();
    SmtpServer::Options o;
    o.behaviour = QLatin1String(f.behaviour);
    SmtpServer server(o);
    // The server object exists in all cases but is started only for those with a behaviour. The
    // others point the settings straight at an address where no test server runs.
    if (*f.behaviour) {
        ZB_REQUIRE(server.start());
        useServer(server);
    } else {
        GlobalModule::POPSMTPServer = QLatin1String(f.address);
        GlobalModule::POPSMTPServerPort = f.port;
        if (f.port == -2) {   // a port where nothing listens
            // Listening makes the system hand out a free port. The listener is destroyed at the
            // end of this block, before Send connects, so the connection then meets a port that
            // refuses it.
            QTcpServer closed;
            ASSERT_TRUE(closed.listen(QHostAddress::LocalHost));
            GlobalModule::POPSMTPServerPort = closed.serverPort();
        }
    }
    ZBMailWindow& w = compose(QStringLiteral("a@x.example"));
    // The first limit covers the wait for the greeting and is cut to 400 ms for the case that
    // expects a time-out. The other cases keep the normal limits, so that a time-out cannot come
    // before the error they are about.
    if (f.code == platform::SmtpSocket::TimedOut) w.theSMTPSocket.SetTimeouts(400, 5000, 5000);
    sendAndSettle(w);
    EXPECT_EQ(w.theSMTPSocket.LastErrorCode(), f.code);
    // The reason in words, as the connection gave it.
    const QString error = w.theSMTPSocket.LastErrorText();
    EXPECT_FALSE(error.isEmpty());
    // The error must be told in words; a text that merely repeats the code, such as one holding
    // "104" for the closed port, fails here.
    EXPECT_FALSE(error.contains(QString::number(f.code))) << error.toStdString();
    // The list is built in the order in which the boxes must appear. The unknown name gives 187
    // with "Port 25" and then 189; the closed port gives 188 and then 189; a close before the
    // greeting gives 189 alone.
    QStringList expected;
    if (f.message187) expected << msg(187, QStringLiteral("Port ") + QString::number(GlobalModule::POPSMTPServerPort));
    if (f.message188) expected << msg(188, error);
    expected << msg(189, error);
    EXPECT_EQ(alerts, expected);
    // Never left saying that it connects.
    QString want = QString::fromUtf8(f.status);
    want.replace(QLatin1String("<server>"), GlobalModule::POPSMTPServer + QLatin1Char(':') +
                                                QString::number(GlobalModule::POPSMTPServerPort));
    EXPECT_EQ(status(w), want);
    EXPECT_EQ(w.SendMailButton.Caption(), QStringLiteral("Back"));
    // In none of these courses does the server get as far as a valid greeting, so the flag stays
    // false. The test of a connection lost during the message expects it true, and there message
    // 188 appears without 189.
    EXPECT_FALSE(w.ConnectionEstablished);
}

// The name of a case becomes part of the test's name, for which GoogleTest accepts letters, digits
// and underscores, without spaces or hyphens.
INSTANTIATE_TEST_SUITE_P(
    Courses, ComposerFailureTest,
    ::testing::Values(
        Failure{"ClosedPort", "", "127.0.0.1", -2, 104, kFailed, false, true},
        Failure{"UnknownName", "", "mail.unknown.example", 25, 103, kFailed, true, false},
        Failure{"PortOutOfRange", "", "127.0.0.1", 70000, 107, kFailed, false, true},
        Failure{"CloseBeforeGreeting", "close", "", 0, 102, "Disconnected from <server>", false, false},
        Failure{"NoGreeting", "silent", "", 0, 105, kFailed, false, true},
        Failure{"GreetingNotSmtp", "garbage", "", 0, 100, kFailed, false, true},
        Failure{"GreetingOfNulBytes", "nul", "", 0, 100, kFailed, false, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ComposerTest, CancelDuringTheWriteEndsTheSendAtOnceAsCancelled)
{
    // Longer than the buffers: the server's side cannot have taken it all at once.
    makeCurrentMessage(QStringLiteral("00120261226101010_.mov"), 60);
    SmtpServer server;
    ZB_REQUIRE(server.start());
    useServer(server);
    ZBMailWindow& w = compose(QStringLiteral("a@x.example"));
    // The user presses Cancel between two writes of the message.
    auto progress = w.theSMTPSocket.SendProgress;
    // The window's own handler is kept and still called first, so its counter goes on working. It
    // is captured by value, since the member it came from is overwritten by this very assignment.
    // The caption is checked because the button reads OK after the cancel, and another press would
    // close the window.
    w.theSMTPSocket.SendProgress = [&, progress](qint64 sent, qint64 left) {
        const bool answer = progress(sent, left);
        if (w.SendMailButton.Caption() == QLatin1String("Cancel")) w.SendMailButton.Push();
        return answer;
    };
    sendAndSettle(w);
    // A cancel in the middle of the write ends in a closing form: the address is emptied and
    // disabled and the button reads OK. A cancel before the write, in the next test, leads back to
    // composing instead.
    EXPECT_EQ(status(w), QStringLiteral("Send cancelled."));
    EXPECT_EQ(w.ToField.Text(), QString());
    EXPECT_FALSE(w.ToField.Enabled());
    EXPECT_EQ(w.SendMailButton.Caption(), QStringLiteral("OK"));
    EXPECT_FALSE(w.ClipCanvas.isVisible());
    // The server could still be working through what it had received, so it gets a moment before
    // the test states that it kept no message.
    QTest::qWait(300);
    EXPECT_EQ(server.messageCount(), 0);
}

TEST_F(ComposerTest, CancelBeforeTheWriteAndSendAgainDeliversTheMessageOnce)
{
    SmtpServer server;
    ZB_REQUIRE(server.start());
    useServer(server);
    ZBMailWindow& w = compose(QStringLiteral("a@x.example"));
    w.SendMailButton.Push();
    ASSERT_EQ(w.SendMailButton.Caption(), QStringLiteral("Cancel"));
    EXPECT_EQ(w.SendMailButton.Top(), 125 - 30);   // anchored to the bottom edge
    // The body gives up what the window loses: from 300 to 125 the height falls by 175, which is
    // the body's whole height in the large form, so nothing of it is left. The button keeps its 30
    // from the bottom edge, at 95 here and at 270 below.
    EXPECT_EQ(w.BodyField.Height(), 0);
    w.SendMailButton.Push();   // at once: the connection is not even greeted
    EXPECT_EQ(w.height(), 300);
    EXPECT_EQ(w.SendMailButton.Top(), 270);
    EXPECT_EQ(w.ClipCanvas.y(), 274);
    EXPECT_EQ(w.MessageAttachedText.Top(), 275);
    EXPECT_EQ(w.BodyField.Height(), 175);
    EXPECT_EQ(w.Rectangle1.Height(), 175);
    EXPECT_EQ(w.ToField.Top(), 12);
    // The flag stays set after the cancel and is cleared by the next send, as the check after
    // sendAndSettle shows. If it were left set, the second send would still count as cancelled.
    EXPECT_TRUE(w.CancelSend);
    sendAndSettle(w);
    EXPECT_FALSE(w.CancelSend);
    EXPECT_EQ(status(w), QStringLiteral("Message sent."));
    QTest::qWait(300);
    // Two connections were begun but exactly one message may arrive. The pause gives the abandoned
    // first one time to deliver, if it were still alive.
    EXPECT_EQ(server.messageCount(), 1);
}

TEST_F(ComposerTest, ALoginIsNeverSentWithoutTlsNorToAServerWhoseCertificateFails)
{
    {
        // This server offers a login but no encryption. The client has to notice this from the
        // answer to EHLO and leave with QUIT, so that neither the user name nor the password
        // crosses the connection. The block ends this server and its window before the second half
        // begins.
        SmtpServer::Options o;
        o.auth = QStringLiteral("both");
        o.authWithoutTls = true;
        SmtpServer server(o);
        ZB_REQUIRE(server.start());
        useServer(server, QStringLiteral("voice@x.example"), QStringLiteral("pw"));
        ZBMailWindow& w = compose(QStringLiteral("a@x.example"));
        sendAndSettle(w);
        ASSERT_EQ(alerts.size(), 1);
        EXPECT_TRUE(alerts[0].contains(QLatin1String("TLS"))) << alerts[0].toStdString();
        EXPECT_EQ(status(w), kSendError);
        ASSERT_TRUE(QTest::qWaitFor([&] { return server.commands().contains(QLatin1String("QUIT")); }, 5000));
        EXPECT_EQ(server.commands(), (QStringList{"EHLO", "QUIT"}));
        w.close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    alerts.clear();
    SmtpServer::Options o;
    o.tls = QStringLiteral("starttls");
    o.auth = QStringLiteral("both");
    // The certificate is made out to another name and its file is also named as trusted below. The
    // issuer is thereby accepted, and the only thing left to fail is the comparison with
    // 127.0.0.1.
    o.certificate = zbtest::makeCertificate(dir.path(), QStringLiteral("DNS:mail.other.example"));
    SmtpServer server(o);
    ZB_REQUIRE(server.start());
    qputenv("ZB_SMTP_CA_FILE", o.certificate.cert.toLocal8Bit());
    useServer(server, QStringLiteral("voice@x.example"), QStringLiteral("pw"));
    ZBMailWindow& w = compose(QStringLiteral("a@x.example"));
    sendAndSettle(w);
    qunsetenv("ZB_SMTP_CA_FILE");
    ASSERT_EQ(alerts.size(), 1);
    EXPECT_TRUE(alerts[0].startsWith(QLatin1String("The certificate of the mail server 127.0.0.1 could not be verified")))
        << alerts[0].toStdString();
    EXPECT_EQ(status(w), kSendError);
    QTest::qWait(200);
    // The dialogue stops at STARTTLS: after the failed check there is no second EHLO, no AUTH and
    // not even a QUIT on this connection.
    EXPECT_EQ(server.commands(), (QStringList{"EHLO", "STARTTLS"}));
}

// A certificate that fails verification is named as the cause, with the server, in the
// program's language; a self-signed one fails as one made out to another name does.
TEST_F(ComposerTest, ACertificateThatFailsIsReportedAsSuchWithTheServerInEachLanguage)
{
    struct Case {
        const char* language;   // "" for English
        const char* san;        // the certificate's names; empty: self-signed for the right one
        const char* begins;
    } cases[] = {
        {"", "DNS:mail.other.example", "The certificate of the mail server 127.0.0.1 could not be verified, so the message "
                                       "was not sent."},
        {"", "", "The certificate of the mail server 127.0.0.1 could not be verified"},
        {"fr", "DNS:mail.other.example", "Le certificat du serveur de courrier 127.0.0.1 n'a pas pu être vérifié"},
        {"de", "DNS:mail.other.example", "Das Zertifikat des Mailservers 127.0.0.1 konnte nicht überprüft werden"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.language) + " " + c.san);
        // The translator lives for one round. It is installed before the window is made, so that
        // the texts come out in its language, and it goes at the end of the round, after the
        // window has been closed and deleted.
        std::unique_ptr<textstest::ScopedTranslator> installed;
        if (*c.language) {
            installed = textstest::ProgramLanguage(c.language);
            ASSERT_TRUE(installed);
        }
        alerts.clear();
        SmtpServer::Options o;
        o.tls = QStringLiteral("starttls");
        o.auth = QStringLiteral("both");
        // A folder of its own for each round keeps the certificates of different cases apart. It
        // is declared before the server, so it is destroyed after it and the files last as long as
        // the server may need them.
        QTemporaryDir certDir;
        // An empty entry stands for a certificate with the right name, the address that the client
        // connects to. As its file is not put into the environment for that case, the missing
        // trust is the sole reason for it to fail.
        o.certificate = zbtest::makeCertificate(certDir.path(), *c.san ? QLatin1String(c.san) : QStringLiteral("IP:127.0.0.1"));
        SmtpServer server(o);
        ZB_REQUIRE(server.start());
        // One made out to another name is trusted, so that only its name fails; the self-signed
        // one for the right name is trusted nowhere.
        if (*c.san) qputenv("ZB_SMTP_CA_FILE", o.certificate.cert.toLocal8Bit());
        useServer(server, QStringLiteral("voice@x.example"), QStringLiteral("pw"));
        ZBMailWindow& w = compose(QStringLiteral("a@x.example"));
        sendAndSettle(w);
        qunsetenv("ZB_SMTP_CA_FILE");
        ASSERT_EQ(alerts.size(), 1);
        EXPECT_TRUE(alerts[0].startsWith(QString::fromUtf8(c.begins))) << alerts[0].toStdString();
        EXPECT_FALSE(alerts[0].contains(QLatin1String("111"))) << alerts[0].toStdString();
        EXPECT_EQ(status(w), kSendError);
        w.close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// "<", ">" or a space in an address would close its "<...>" early and add to the SMTP command
// (RCPT TO:<a@b.example> NOTIFY=NEVER>): such an address is refused before connecting.
TEST_F(ComposerTest, AnAddressWithAnAngleBracketOrASpaceBlocksSendWithAnAlert)
{
    SmtpServer server;
    ZB_REQUIRE(server.start());
    struct Case {
        QString sender;
        QString to;
        QString named;   // the address the alert names
    } cases[] = {
        {"me@x.example", "a@b.example> NOTIFY=NEVER", "a@b.example> NOTIFY=NEVER"},
        {"me@x.example", "ok@x.example, <a@b.example", "<a@b.example"},
        {"me@x.example", "a b@x.example", "a b@x.example"},
        {"me@x.example\tx", "a@x.example", "me@x.example\tx"},
        {"me@x.example> SIZE=1", "a@x.example", "me@x.example> SIZE=1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.to.toStdString());
        alerts.clear();
        useServer(server);
        // The sender is set after useServer, so that the value of this case is the one in force
        // whatever useServer puts into the settings.
        GlobalModule::POPEmailAddress = c.sender;
        ZBMailWindow& w = compose(c.to);
        w.SendMailButton.Push();
        ASSERT_EQ(alerts.size(), 1);
        EXPECT_EQ(alerts[0], QStringLiteral("The address “%1” holds “<”, “>” or a space, which an e-mail address cannot "
                                            "hold. Please correct it before sending.")
                                 .arg(c.named));
        EXPECT_EQ(w.height(), 299);
        w.close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // One server serves all the cases, so a single wait and a single look at its record at the end
    // prove that none of them connected.
    QTest::qWait(200);
    EXPECT_TRUE(server.commands().isEmpty());
}

TEST_F(ComposerTest, ClosingTheWindowEndsItsSendAndTheNextReachStartsAfresh)
{
    SmtpServer::Options o;
    // This server accepts the connection and never greets, which keeps the send pending for as
    // long as the test needs to close the window in the middle of it.
    o.behaviour = QStringLiteral("silent");
    SmtpServer server(o);
    ZB_REQUIRE(server.start());
    useServer(server);
    ZBMailWindow& w = compose(QStringLiteral("a@x.example"));
    w.SendMailButton.Push();
    ASSERT_EQ(w.SendMailButton.Caption(), QStringLiteral("Cancel"));
    w.close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(window.isNull());
    // Anything the closed window had left running, such as a timer or a signal of its connection,
    // gets time to fire here. An alert in this period would mean that the send outlived its
    // window.
    QTest::qWait(600);
    EXPECT_TRUE(alerts.isEmpty());
    ZBMailWindow& fresh = compose({});
    EXPECT_EQ(fresh.height(), 299);
    EXPECT_FALSE(fresh.CancelSend);
    EXPECT_EQ(fresh.StaticNoticeText.Text(), QStringLiteral(" - "));
}

// ---- A connection that ends while its alert is open

// The alert is the real one, answered from inside its own loop once the connection has
// ended under it, as a user reading it before pressing OK.
struct EndUnderTheAlert {
    const char* name;
    const char* refuse;    // the server's
    bool login;            // with a user name, to a server without TLS: the insecure-server alert
    bool closeWindow;      // the composer closes while the alert shows, as the quit sequence closes every window
    const char* alert;     // how the one alert begins
};
void PrintTo(const EndUnderTheAlert& c, std::ostream* os) { *os << c.name; }

class ComposerEndTest : public ComposerTest, public ::testing::WithParamInterface<EndUnderTheAlert> {};

// The alert runs an event loop of its own, so the server's close, or the window's deletion, can be
// handled while the code that opened the alert is still waiting on the stack. The composer must
// notice on return what has changed, show no second alert for the close and keep its status line.
TEST_P(ComposerEndTest, AServerThatClosesWhileItsAlertIsOpenLeavesTheComposerWhole)
{
    const EndUnderTheAlert& c = GetParam();
    SmtpServer::Options o;
    o.refuse = QLatin1String(c.refuse);
    if (c.login) {
        o.auth = QStringLiteral("both");
        o.authWithoutTls = true;
    }
    SmtpServer server(o);
    ZB_REQUIRE(server.start());
    useServer(server, c.login ? QStringLiteral("voice@x.example") : QString(), c.login ? QStringLiteral("pw") : QString());
    QPointer<QWidget> box;
    ZBMailWindow& w = compose(QStringLiteral("a@x.example"));
    // This replaces the fixture's way of recording alerts, so the lambda adds the text to the list
    // itself. It also refers to locals of this test by reference, among them box and server, and
    // so must not be called after the test returns.
    platform::MessageDialog::SetPresenter([&](const platform::AlertSpec& s) {
        alerts << s.message;
        box = QApplication::activeModalWidget();
        // The connection ends while the alert's loop runs: its close is handled, and what
        // was left for deletion goes, as the loop's own turns do.
        EXPECT_TRUE(QTest::qWaitFor([&] { return server.commands().contains(QLatin1String("QUIT")) ||
                                                 !window || w.theSMTPSocket.LastErrorCode() != 0; }, 5000));
        // QUIT may be recorded before the client has seen the connection close, so the pause lets
        // that close arrive while the alert is still open.
        QTest::qWait(300);
        if (c.closeWindow && window) window->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    });
    w.SendMailButton.Push();
    // In this case w is already destroyed. The branch looks at the guarded pointer and the list of
    // alerts only, and returns before the checks below that use w.
    if (c.closeWindow) {
        ASSERT_TRUE(QTest::qWaitFor([&] { return window.isNull() && !alerts.isEmpty(); }, 10000));
        QTest::qWait(300);
        EXPECT_TRUE(alerts[0].startsWith(QLatin1String(c.alert))) << alerts[0].toStdString();
        return;
    }
    // Two separate ends are awaited: the arrows vanish when the send is over, and the modal box
    // goes when its loop returns. The pause after them leaves room for a wrongly added second
    // alert.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !w.ChasingArrows1.isVisible(); }, 15000));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !alerts.isEmpty() && !QApplication::activeModalWidget(); }, 10000));
    QTest::qWait(300);
    ASSERT_EQ(alerts.size(), 1) << alerts.join('\n').toStdString();
    EXPECT_TRUE(alerts[0].startsWith(QLatin1String(c.alert))) << alerts[0].toStdString();
    EXPECT_TRUE(qobject_cast<QMessageBox*>(box.data()) || box.isNull()) << "answered inside the real alert";
    EXPECT_EQ(status(w), kSendError);
    EXPECT_EQ(server.messageCount(), 0);
    // The composer goes on: Back leads to composing.
    EXPECT_EQ(w.SendMailButton.Caption(), QStringLiteral("Back"));
    w.SendMailButton.Push();
    EXPECT_EQ(w.SendMailButton.Caption(), QStringLiteral("Send"));
}

// The first and last cases use the same server and differ in whether the window is closed under
// the alert. The second has the client itself give up, since a user name is set and the server
// offers no TLS.
INSTANTIATE_TEST_SUITE_P(
    Servers, ComposerEndTest,
    ::testing::Values(EndUnderTheAlert{"RefusesAndCloses", "mail-close", false, false, "(421)4.7.0 Too many errors, closing"},
                      EndUnderTheAlert{"Insecure", "", true, false, "The mail server offers no encrypted connection (TLS)"},
                      EndUnderTheAlert{"WindowClosedUnderTheAlert", "mail-close", false, true, "(421)4.7.0 Too many errors"}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- Addresses beyond ASCII

TEST_F(ComposerTest, AnAddressBeyondAsciiGoesWithSmtpUtf8OrIsRefusedNamingIt)
{
    // Letters outside ASCII stand both before and after the @, so encoding the domain alone would
    // not be enough to make this address fit a server without SMTPUTF8.
    const QString wide = QStringLiteral("j\u00fcrgen@ex\u00e4mple.de");
    for (const bool offered : {false, true}) {
        SCOPED_TRACE(offered ? "offered" : "not offered");
        alerts.clear();
        SmtpServer::Options o;
        o.smtputf8 = offered;
        SmtpServer server(o);
        ZB_REQUIRE(server.start());
        useServer(server);
        // The plain address comes first, so the refusal has to pick out the second one by name,
        // and the accepted message has to carry the wide one as its last recipient.
        ZBMailWindow& w = compose(QStringLiteral("a@x.example, ") + wide);
        sendAndSettle(w);
        ASSERT_TRUE(QTest::qWaitFor([&] { return server.commands().contains(QLatin1String("QUIT")); }, 5000));
        if (offered) {
            EXPECT_EQ(alerts, QStringList());
            EXPECT_EQ(status(w), QStringLiteral("Message sent."));
            ASSERT_EQ(server.messageCount(), 1);
            EXPECT_EQ(server.message(1).value("rcpt_tos").toArray().last().toString(), wide);
            EXPECT_TRUE(server.message(1).value("smtputf8").toBool());
        } else {
            ASSERT_EQ(alerts.size(), 1);
            EXPECT_EQ(alerts[0], QStringLiteral("The address “%1” holds letters beyond plain ASCII, which the mail server "
                                                "does not accept (it offers no SMTPUTF8), so the message was not sent.")
                                     .arg(wide));
            EXPECT_EQ(status(w), kSendError);
            EXPECT_EQ(server.commands(), (QStringList{"EHLO", "QUIT"})) << "refused before MAIL FROM";
        }
        w.close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // The next round gets a current message set up anew, so it does not depend on what the
        // send just finished left behind.
        makeCurrentMessage(QStringLiteral("00120261226101010_.mov"));
    }
}

// ---- A connection lost in the middle of the message

TEST_F(ComposerTest, AConnectionLostDuringTheMessageIsReportedAsNotSentWithItsReason)
{
    SmtpServer::Options o;
    o.behaviour = QStringLiteral("drop-data");
    SmtpServer server(o);
    ZB_REQUIRE(server.start());
    useServer(server);
    ZBMailWindow& w = compose(QStringLiteral("a@x.example"));
    sendAndSettle(w);
    ASSERT_TRUE(w.ConnectionEstablished);
    const QString reason = w.theSMTPSocket.LastErrorText();
    EXPECT_FALSE(reason.isEmpty());
    // The connection had been established, so message 188 with the reason stands alone here. A
    // failure before that point, in the table of connection failures, ends with message 189 as
    // well.
    EXPECT_EQ(alerts, QStringList{msg(188, reason)});
    // A fallback text such as "Error 12" would tell the user nothing; the pattern is anchored at
    // both ends, so it rejects just a reason that consists of nothing else.
    EXPECT_FALSE(reason.contains(QRegularExpression(QStringLiteral("^Error \\d+$")))) << reason.toStdString();
    EXPECT_EQ(status(w), kSendError);
    EXPECT_EQ(w.SendMailButton.Caption(), QStringLiteral("Back"));
    EXPECT_EQ(server.messageCount(), 0);
}

}  // namespace

namespace {

using mailtest::ComposerTest;
using zbtest::SmtpServer;

// Every byte of the message is out and the server has not answered yet: Cancel goes back to
// composing, and says in the user's language, within the status line, that the server may
// have the message all the same.
TEST_F(ComposerTest, CancelAfterTheWholeMessageWasWrittenSaysTheServerMayAlreadyHaveIt)
{
    const struct {
        const char* language;   // "" for English
        const char* says;
    } cases[] = {{"", "Cancelled. The server may already have the message."},
                 {"fr", "Annulé. Le serveur a peut-être déjà reçu le message."},
                 {"de", "Abgebrochen, doch vielleicht schon zugestellt."}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.language);
        std::unique_ptr<textstest::ScopedTranslator> installed;
        if (*c.language) {
            installed = textstest::ProgramLanguage(c.language);
            ASSERT_TRUE(installed);
        }
        SmtpServer::Options o;
        o.behaviour = QStringLiteral("slow-data");   // answers the final dot only after a minute
        SmtpServer server(o);
        ZB_REQUIRE(server.start());
        useServer(server);
        ZBMailWindow& w = compose(QStringLiteral("a@x.example"));
        w.SendMailButton.Push();
        // The press has to fall between the last byte written and the server's answer. The wait
        // finds the start of that span, and the server's delay of a minute keeps it open; an
        // earlier press would be a cancel during the write, which ends differently.
        ASSERT_TRUE(QTest::qWaitFor([&] { return w.theSMTPSocket.AwaitingFinalReply(); }, 15000)) << status(w).toStdString();
        const QString counter = w.theBytesSent.Text();
        // The counter reads sent/left, so a text ending in "/0" confirms from the window's side
        // that nothing remained to be written.
        EXPECT_TRUE(counter.endsWith(QLatin1String("/0"))) << counter.toStdString();
        w.SendMailButton.Push();
        EXPECT_EQ(status(w), QString::fromUtf8(c.says));
        // The width is measured in the label's own font, because a translation can be correct and
        // still be cut off on the screen. A new wording in a language has to pass this too.
        EXPECT_LE(platform::Fonts::TextWidth(status(w), w.StaticNoticeText.font()), w.StaticNoticeText.width());
        // The caption is asked of the localization module, since in the French and German rounds
        // the button does not have to read "Send".
        EXPECT_EQ(w.SendMailButton.Caption(), LocalizationModule::kbSend());
        EXPECT_TRUE(w.ToField.Enabled());
        EXPECT_EQ(w.ToField.Text(), QStringLiteral("a@x.example"));
        QTest::qWait(300);
        EXPECT_TRUE(alerts.isEmpty()) << alerts.join('\n').toStdString();
        w.close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// A refusal of many long lines, within the limits of a reply: the alert shows the start of
// the server's words, fits the screen and can be answered.
TEST_F(ComposerTest, ALongRefusalIsCutInItsAlertWhichFitsTheScreen)
{
    SmtpServer::Options o;
    o.refuse = QStringLiteral("rcpt-long");
    SmtpServer server(o);
    ZB_REQUIRE(server.start());
    useServer(server);
    QRect box, ok, screen;
    // The presenter is called while the real box is up, which is the moment to measure it. The
    // frame is included and compared with the available area, so title bar and panels count; the
    // button is turned into screen coordinates for the same comparison.
    platform::MessageDialog::SetPresenter([&](const platform::AlertSpec& s) {
        alerts << s.message;
        if (QWidget* shown = QApplication::activeModalWidget()) {
            box = shown->frameGeometry();
            screen = shown->screen()->availableGeometry();
            for (QAbstractButton* b : shown->findChildren<QAbstractButton*>())
                if (b->isVisible()) ok = QRect(b->mapToGlobal(QPoint(0, 0)), b->size());
        }
    });
    ZBMailWindow& w = compose(QStringLiteral("a@x.example"));
    sendAndSettle(w);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !alerts.isEmpty(); }, 15000));
    ASSERT_EQ(alerts.size(), 1);
    const QString alert = alerts[0];
    EXPECT_TRUE(alert.startsWith(QLatin1String("(550)line 001 "))) << alert.left(80).toStdString();
    // The closing character is an ellipsis, which marks the cut. The limits below keep the alert
    // between 200 and 400 characters: short enough for the screen, long enough for the server's
    // reason to be read.
    EXPECT_TRUE(alert.endsWith(QChar(0x2026))) << alert.right(40).toStdString();
    EXPECT_LE(alert.size(), 400);
    EXPECT_GE(alert.size(), 200);
    ASSERT_FALSE(box.isEmpty()) << "shown as the real alert";
    EXPECT_TRUE(screen.contains(box)) << box.width() << "x" << box.height();
    EXPECT_TRUE(screen.contains(ok)) << "its button on the screen";
    EXPECT_EQ(status(w), kSendError);
    EXPECT_EQ(server.messageCount(), 0);
}

// A server that answers STARTTLS and then leaves the handshake hanging: the status line
// says that the connection is being secured, until the limit ends the send.
TEST_F(ComposerTest, AStalledTlsHandshakeSaysWhatTheSendWaitsForUntilItsLimit)
{
    SmtpServer::Options o;
    o.behaviour = QStringLiteral("stall-tls");
    SmtpServer server(o);
    ZB_REQUIRE(server.start());
    useServer(server);
    ZBMailWindow& w = compose(QStringLiteral("a@x.example"));
    // The second limit is the short one, 3 seconds. The waits below allow 15 seconds, less than
    // the other two limits of 30, so it must be this limit that ends the stalled handshake.
    w.theSMTPSocket.SetTimeouts(30000, 3000, 30000);
    w.SendMailButton.Push();
    ASSERT_TRUE(QTest::qWaitFor([&] { return status(w) == QLatin1String("Securing the connection..."); }, 15000))
        << status(w).toStdString();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !w.ChasingArrows1.isVisible(); }, 15000)) << status(w).toStdString();
    // The arrows can vanish before the alert has been delivered, so pending events are handled
    // before the list is compared.
    QCoreApplication::processEvents();
    EXPECT_EQ(w.theSMTPSocket.LastErrorCode(), platform::SmtpSocket::TimedOut);
    EXPECT_EQ(alerts, QStringList{msg(188, w.theSMTPSocket.LastErrorText())});
    EXPECT_EQ(status(w), kSendError);
    EXPECT_EQ(server.commands(), (QStringList{"CONNECT", "EHLO", "STARTTLS"})) << "no address in the clear";
}

// ---- Servers that misbehave while the message goes out

// The message's bytes the server's side holds, by its own last account: read, and waiting
// in the system ("HAS" lines, or the "has" of its DROP line).
qint64 serverHas(const SmtpServer& server)
{
    // The value -1 means that the server has given no account yet, which differs from an account
    // of zero bytes. Later entries replace earlier ones, so the result is the last figure in the
    // dialogue.
    qint64 has = -1;
    for (const QJsonObject& d : server.dialogue()) {
        if (d.value("cmd") == QLatin1String("HAS")) has = d.value("bytes").toInteger();
        if (d.value("cmd") == QLatin1String("DROP")) has = d.value("has").toInteger();
    }
    return has;
}

// One way for a server to fail while the message is on its way. An empty waitedFor skips the check
// of that status line, while an empty alert does not mean silence but message 188 with the
// connection's reason.
struct DataPhase {
    const char* name;
    const char* behaviour;
    const char* waitedFor;   // a status line shown while the server takes no more; "" for none
    const char* alert;       // "" for message 188 with the connection's reason
    bool counts;             // the server takes enough for the counter to move
};
void PrintTo(const DataPhase& d, std::ostream* os) { *os << d.name; }

class ComposerDataPhaseTest : public ComposerTest, public ::testing::WithParamInterface<DataPhase> {};

// A message far larger than the buffers between client and server: a reply before its end,
// a server that stops taking it, one that closes the connection under it. None is a
// delivery; the counter never shows more than the server's side holds, and fits its field.
TEST_P(ComposerDataPhaseTest, AServerThatFailsDuringTheMessageIsNoDeliveryAndTheCounterShowsWhatItTook)
{
    const DataPhase& c = GetParam();
    makeCurrentMessage(QStringLiteral("00120261226101010_.mov"), 300);
    SmtpServer::Options o;
    o.behaviour = QLatin1String(c.behaviour);
    SmtpServer server(o);
    ZB_REQUIRE(server.start());
    useServer(server);
    ZBMailWindow& w = compose(QStringLiteral("a@x.example"));
    const int dataBlockMs = 6000;
    // The fourth limit is set to 6 seconds, so that the server that stops reading is given up well
    // within the 60 seconds the test waits. The other three stay at 30 seconds.
    w.theSMTPSocket.SetTimeouts(30000, 30000, 30000, dataBlockMs);
    w.SendMailButton.Push();
    QStringList statuses;
    qint64 mostShown = 0;
    bool counterFits = true;
    // The condition also serves as a sampler: on each call it notes a changed status line and
    // reads the counter. A counter of "1200/3400" gives 1200 sent. The largest value is kept
    // because the field may be emptied when the send ends.
    const bool settled = QTest::qWaitFor(
        [&] {
            if (statuses.isEmpty() || statuses.last() != status(w)) statuses << status(w);
            const QString counter = w.theBytesSent.Text();
            if (counter.contains(QLatin1Char('/'))) {
                mostShown = std::max(mostShown, counter.section(QLatin1Char('/'), 0, 0).toLongLong());
                counterFits = counterFits &&
                              platform::Fonts::TextWidth(counter, w.theBytesSent.font()) <= w.theBytesSent.width();
            }
            return !w.ChasingArrows1.isVisible();
        },
        60000);
    ASSERT_TRUE(settled) << statuses.join(" | ").toStdString();
    QCoreApplication::processEvents();
    QTest::qWait(300);   // the server's last account of what it holds

    EXPECT_EQ(status(w), kSendError) << statuses.join(" | ").toStdString();
    EXPECT_FALSE(statuses.contains(QStringLiteral("Message sent.")));
    EXPECT_TRUE(statuses.contains(QStringLiteral("Sending the message..."))) << statuses.join(" | ").toStdString();
    if (*c.waitedFor) {
        EXPECT_TRUE(statuses.contains(QLatin1String(c.waitedFor))) << statuses.join(" | ").toStdString();
    }
    if (*c.alert)
        EXPECT_EQ(alerts, QStringList{QLatin1String(c.alert)});
    else
        EXPECT_EQ(alerts, QStringList{msg(188, w.theSMTPSocket.LastErrorText())});
    EXPECT_EQ(server.messageCount(), 0);
    const qint64 has = serverHas(server);
    // Without a figure from the server the comparison below would prove nothing, so the test stops
    // here if there is none.
    ASSERT_GT(has, 0);
    if (c.counts) {
        EXPECT_GT(mostShown, 0);
    }
    // Bytes handed to the client's own buffers are not yet with the server. A counter that counted
    // them would run ahead of the server's figure and fail here.
    EXPECT_LE(mostShown, has);
    EXPECT_TRUE(counterFits);
    // The button says where it leads: back to composing.
    EXPECT_EQ(w.SendMailButton.Caption(), QStringLiteral("Back"));
    w.SendMailButton.Push();
    EXPECT_EQ(w.SendMailButton.Caption(), QStringLiteral("Send"));
    EXPECT_TRUE(w.ToField.Enabled());
    EXPECT_EQ(w.height(), 300);
}

INSTANTIATE_TEST_SUITE_P(
    Servers, ComposerDataPhaseTest,
    ::testing::Values(DataPhase{"RepliesBeforeTheEnd", "early-reply", "", "(250)2.0.0 Early ok", false},
                      DataPhase{"StopsReading", "stall-data", "Waiting for the server to take more...", "", true},
                      DataPhase{"ClosesTheConnection", "drop-data", "", "", true}),
    [](const auto& info) { return std::string(info.param.name); });

// A server that stops reading with a long limit: the send waits, says what for, and the
// counter stands at what the server's side holds.
TEST_F(ComposerTest, WhileTheServerTakesNoMoreTheStatusLineSaysSoAndTheCounterStandsAtWhatItHolds)
{
    makeCurrentMessage(QStringLiteral("00120261226101010_.mov"), 300);
    SmtpServer::Options o;
    o.behaviour = QStringLiteral("stall-data");
    SmtpServer server(o);
    ZB_REQUIRE(server.start());
    useServer(server);
    ZBMailWindow& w = compose(QStringLiteral("a@x.example"));
    w.SendMailButton.Push();
    const QString waiting = QStringLiteral("Waiting for the server to take more...");
    ASSERT_TRUE(QTest::qWaitFor([&] { return status(w) == waiting; }, 30000)) << status(w).toStdString();
    // Both figures can be compared for equality because nothing moves any more: the server takes
    // no further bytes and the client waits. While bytes were still flowing, the two readings
    // would be taken at different moments.
    const QString counter = w.theBytesSent.Text();
    const qint64 shown = counter.section(QLatin1Char('/'), 0, 0).toLongLong();
    const qint64 left = counter.section(QLatin1Char('/'), 1, 1).toLongLong();
    EXPECT_GT(left, 0) << counter.toStdString();
    EXPECT_EQ(shown, serverHas(server)) << counter.toStdString();
    EXPECT_TRUE(w.theSMTPSocket.Writing());
    EXPECT_EQ(w.SendMailButton.Caption(), QStringLiteral("Cancel"));
    // Cancel now: the server never had the message's end.
    w.SendMailButton.Push();
    // The message was cut short before its closing dot, so the plain wording is right here. The
    // warning that the server may already have the message belongs to a cancel after the last
    // byte.
    EXPECT_EQ(status(w), QStringLiteral("Send cancelled."));
}

// The store still reads the password when Send is pressed (its bus takes the connection and
// never answers): the send waits for it without a loop of its own. The window closed
// meanwhile, as by its close box, ends it with nothing sent; left open, it sends once the
// store's time is up. (One course per process: a store that timed out stays unreachable.)
class ComposerStoreTest : public ComposerTest, public ::testing::WithParamInterface<bool> {};

// The press must return at once and leave the send waiting in the background. A nested event loop
// inside the press would let the window be deleted under the function still running in it, which
// is the case that closes the window here.
TEST_P(ComposerStoreTest, TheSendWaitsForTheStoreWithoutALoopTheWindowCanCloseUnder)
{
    if (!zbtest::inOwnProcess()) return zbtest::runInOwnProcess();
    const bool closeIt = GetParam();
    SmtpServer server;
    ZB_REQUIRE(server.start());
    useServer(server);
    GlobalModule::PutPrefs();   // a file to read, written without the store
    QLocalServer silent;
    ASSERT_TRUE(silent.listen(zbtest::home() + QStringLiteral("/silent-bus")));
    // The order matters: the settings are written while the usual bus is still in force, and the
    // silent one must be in place before GetPrefs asks for the password. The listener accepts
    // nothing in this test, so the store's question stays open until its time is up.
    qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=" + QFile::encodeName(silent.fullServerName()));
    const platform::FolderItem folder = RecordingModule::RecordingsFolder;
    GlobalModule::GetPrefs();
    RecordingModule::RecordingsFolder = folder;   // the settings name the default one

    ZBMailWindow& w = compose(QStringLiteral("a@x.example"));
    // The window is passed as the context of the timer, so Qt drops the call if the window is gone
    // by then. At 200 ms the close falls inside the wait for the store.
    if (closeIt) QTimer::singleShot(200, &w, [&w] { w.close(); });
    QElapsedTimer pressed;
    pressed.start();
    w.SendMailButton.Push();
    EXPECT_LT(pressed.elapsed(), 1000) << "the press waited for the store";
    EXPECT_EQ(status(w), QStringLiteral("Compiling message...")) << alerts.join('\n').toStdString();
    if (closeIt) {
        ASSERT_TRUE(QTest::qWaitFor([&] { return window.isNull(); }, 5000));
        // The store gives up during this pause, and its late result finds no window. Had the send
        // survived, it would connect now and appear in the server's record.
        QTest::qWait(2500);   // past the store's time bound
        EXPECT_TRUE(server.commands().isEmpty()) << server.commands().join(' ').toStdString();
    } else {
        ASSERT_TRUE(QTest::qWaitFor([&] { return status(w) == QLatin1String("Message sent."); }, 15000))
            << status(w).toStdString();
        // The lower bound proves that the send really waited for the store and did not go ahead
        // without its answer; the check of under 1000 ms above proves that the waiting was not
        // done inside the press.
        EXPECT_GE(pressed.elapsed(), 1500) << "sent before the store answered";
        EXPECT_EQ(server.messageCount(), 1);
    }
    EXPECT_TRUE(alerts.isEmpty()) << alerts.join('\n').toStdString();
}

// A bool has no telling name of its own, so the generator gives each value one: true closes the
// window during the wait and false leaves it open.
INSTANTIATE_TEST_SUITE_P(Window, ComposerStoreTest, ::testing::Values(true, false),
                         [](const auto& i) { return std::string(i.param ? "ClosedMeanwhile" : "LeftOpen"); });

}  // namespace
