// The SMTP client against a real mail server on 127.0.0.1 (aiosmtpd), each test with a
// server of its own: what reaches the server, what it refuses, and what the client never
// sends to a server it cannot trust.

#include "platform/SmtpSocket.h"

#include <gtest/gtest.h>

#include "platform/EmailMessage.h"
#include "support/SmtpServer.h"
#include "support/TestEnv.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QJsonArray>
#include <QMap>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <cstring>

namespace {

using platform::EmailAttachment;
using platform::EmailMessage;
using platform::SmtpSocket;
using zbtest::SmtpServer;

const QString kUser = QStringLiteral("voice@x.example");
// The accented letter takes two bytes in UTF-8 and the space could be taken for a separator, so a
// login that treats the password as plain ASCII words would not give the server this string back.
const QString kPassword = QStringLiteral("s3cr\u00e9t pass");
// Long enough that its parameter goes in pieces.
const QString kFileName = QStringLiteral("001 Nachricht \u00e9t\u00e9 \u2013 eine l\u00e4ngere \u00dcberschrift f\u00fcr die Probe_.mov");

// What the client reported, in order.
struct Events {
    // Callback names in the order they fired. The lists below hold the arguments of the callbacks
    // that carry some, so a test can check the order first and the details after it.
    QStringList seen;
    QList<int> refusedCodes;
    QStringList refusedTexts;
    QList<SmtpSocket::Insecurity> insecure;
    QStringList unsendable;
    // Tells the waiting loops that the send is over. A ServerError alone is no end, because the
    // queue goes on and MailSent still follows. The tests compare the whole of seen right after
    // this turns true, SendComplete(false) included, so they count on that call coming in the same
    // turn of the event loop as MailSent.
    bool finished() const
    {
        return seen.contains(QLatin1String("MailSent")) || seen.contains(QLatin1String("Error")) ||
               seen.contains(QLatin1String("Insecure")) || seen.contains(QLatin1String("SendComplete(true)"));
    }
};

// Names as the tests' own lookup knows them: no name server is ever asked.
void lookUpWithoutDns(const QMap<QString, QList<QHostAddress>>& names)
{
    // The answer is queued, not given inside the call, so the client gets it in a later turn of
    // the loop as it would from a real lookup; if the context object is gone by then, Qt drops the
    // call. The map is copied into the function, which outlives the caller's. A name that is not
    // in it yields an empty list, and that alone makes the error text.
    SmtpSocket::SetLookup([names](const QString& name, QObject* context, auto done) {
        QMetaObject::invokeMethod(
            context, [done, found = names.value(name)] { done(found, found.isEmpty() ? QStringLiteral("Host not found") : QString()); },
            Qt::QueuedConnection);
    });
}

class SmtpClientTest : public ::testing::Test {
protected:
    // The lookup is static and so shared by all sockets of the process; without this the next test
    // would start with this one's names.
    void TearDown() override { SmtpSocket::SetLookup({}); }
    void SetUp() override
    {
        lookUpWithoutDns({});
        ASSERT_TRUE(mDir.isValid());
        // Random bytes will hold zeros, lone CRs and LFs and values above 127, so any handling of
        // the attachment as text shows in the byte-for-byte compare. In base64 the 150000 bytes
        // become 200000 characters, before line breaks.
        mFileBytes.resize(150000);
        for (auto& b : mFileBytes) b = char(QRandomGenerator::global()->bounded(256));
        mFile = mDir.filePath(kFileName);
        // The local QFile is flushed and closed when SetUp returns, which must come before
        // message() reads the file by its path.
        QFile f(mFile);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(mFileBytes);
    }

    // Builds a new message on each call, so a test can add a recipient or replace the attachment's
    // data without touching another send. It reads mFile, so SetUp must have run.
    std::shared_ptr<EmailMessage> message() const
    {
        auto m = std::make_shared<EmailMessage>();
        m->FromAddress = QStringLiteral("me@x.example");
        m->AddRecipient(QStringLiteral("a@x.example"));
        m->AddRecipient(QStringLiteral("b@x.example"));
        m->Subject = QStringLiteral("Gr\u00fc\u00dfe, you have audio mail \u20ac");
        // Each part is a trap for the transfer: bare CRs as line ends, an empty line, a line that
        // opens with a dot, letters beyond ASCII and a space at the very end.
        m->BodyPlainText = QStringLiteral("Click the attachment.\r\r.a line with a dot\r  \u00e4\u00f6\u00fc \u20ac done ");
        EmailAttachment a;
        a.LoadFromFile(mFile);
        a.MIMEType = QStringLiteral("video/quicktime");
        m->Attachments << a;
        return m;
    }

    // Replaces the socket's handlers with ones that record into mEvents. A test with its own Error
    // or ServerError handler must therefore set it after this call, and cannot go through send(),
    // which calls this again. SendProgress is left alone, so a handler set before send() stays.
    // The lambdas hold the fixture's pointer, so the socket must not outlive the test.
    void hook(SmtpSocket& s)
    {
        s.ConnectionEstablished = [this](const QString&) { mEvents.seen << QStringLiteral("ConnectionEstablished"); };
        s.MessageSent = [this](const EmailMessage&) { mEvents.seen << QStringLiteral("MessageSent"); };
        s.MailSent = [this] { mEvents.seen << QStringLiteral("MailSent"); };
        s.ServerError = [this](int code, const QString& text, const EmailMessage&) {
            mEvents.seen << QStringLiteral("ServerError");
            mEvents.refusedCodes << code;
            mEvents.refusedTexts << text;
        };
        s.Error = [this] { mEvents.seen << QStringLiteral("Error"); };
        s.SendComplete = [this](bool aborted) {
            mEvents.seen << (aborted ? QStringLiteral("SendComplete(true)") : QStringLiteral("SendComplete(false)"));
        };
        s.InsecureServer = [this](SmtpSocket::Insecurity why) {
            mEvents.seen << QStringLiteral("Insecure");
            mEvents.insecure << why;
        };
        s.UnsendableAddress = [this](const QString& address, const EmailMessage&) {
            mEvents.seen << QStringLiteral("UnsendableAddress");
            mEvents.unsendable << address;
        };
    }

    // Points the client at the server (trusting its certificate unless told otherwise) and
    // sends one message; true when the send ended.
    bool send(SmtpSocket& s, SmtpServer& server, const QString& user = {}, bool trust = true,
              std::shared_ptr<EmailMessage> mail = {})
    {
        hook(s);
        s.Address = QStringLiteral("127.0.0.1");
        s.Port = server.port();
        s.Username = user;
        // An empty user means a send without login, and the password stays empty with it.
        s.Password = user.isEmpty() ? QString() : kPassword;
        // Leaving the certificate out is how a test gets a server the client has no reason to
        // trust. value(0) gives a null certificate if the file holds none, where an index would
        // run past the end of the list.
        if (trust && !server.certificate().cert.isEmpty())
            s.AddTrustedCertificate(QSslCertificate::fromPath(server.certificate().cert).value(0));
        // Appends to the queue and does not empty it, so a second send on the same socket has to
        // clear Messages first or the old ones may go again.
        s.Messages << (mail ? mail : message());
        s.SendMail();
        // SendMail only starts the work; the dialogue runs in the event loop that this wait keeps
        // turning. False means that no end came within 15 seconds, so callers assert on it before
        // they look at the events.
        return QTest::qWaitFor([&] { return mEvents.finished(); }, 15000);
    }

    // Holds the attachment, and the certificates made by the certificate tests; the directory goes
    // with the fixture.
    QTemporaryDir mDir;
    QString mFile;
    QByteArray mFileBytes;
    // A test that sends more than once must reset this before each round. Otherwise finished() is
    // true at once from the round before and the wait does not wait.
    Events mEvents;
};

// ---- Deliveries

struct Delivery {
    // One server setup with the dialogue it must lead to. The last two members have defaults, so a
    // row names them only where the server refuses something or the addresses go in the clear.
    const char* name;
    const char* tls;
    const char* auth;
    // Whether the client is given a user name, whatever the server offers.
    bool login;
    QStringList commands;     // the server's view, up to MAIL
    const char* mechanism;    // "" when no AUTH is expected
    const char* refuse = "";  // the server's
    bool encrypted = true;    // the addresses went over TLS
};

// GoogleTest finds this function by the argument's type and prints the row's name in its messages
// instead of the bytes of the struct.
void PrintTo(const Delivery& d, std::ostream* os) { *os << d.name; }

// The fixture already derives from ::testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class SmtpDeliveryTest : public SmtpClientTest, public ::testing::WithParamInterface<Delivery> {};

TEST_P(SmtpDeliveryTest, TheMessageArrivesWholeWithItsAttachmentByteForByte)
{
    const Delivery& d = GetParam();
    SmtpServer::Options o;
    o.tls = QLatin1String(d.tls);
    o.auth = QLatin1String(d.auth);
    o.refuse = QLatin1String(d.refuse);
    SmtpServer server(o);
    ZB_REQUIRE(server.start());
    SmtpSocket s;
    // The client begins with TLS, before any greeting, on the port named here. The server's port
    // is known only once it runs, so this comes after start(); send() then gives Port the same
    // value.
    if (o.tls == QLatin1String("implicit")) s.ImplicitTlsPort = server.port();
    ASSERT_TRUE(send(s, server, d.login ? kUser : QString()));

    EXPECT_EQ(mEvents.seen, (QStringList{"ConnectionEstablished", "MessageSent", "MailSent", "SendComplete(false)"}));
    // The client can report MailSent before the server has logged the QUIT, so the command list is
    // read only once that is in it.
    ASSERT_TRUE(QTest::qWaitFor([&] { return server.commands().contains(QLatin1String("QUIT")); }, 5000));
    QStringList commands = server.commands();
    // Cuts the list at the first MAIL, which belongs to both halves. For EHLO, MAIL, RCPT, RCPT,
    // DATA, QUIT the index is 1, so mid(0, 2) gives EHLO, MAIL and the next check starts at MAIL
    // again. Without a MAIL the index is -1, the first half is empty and the compare fails.
    EXPECT_EQ(commands.mid(0, commands.indexOf(QLatin1String("MAIL")) + 1), d.commands);
    EXPECT_EQ(commands.mid(commands.indexOf(QLatin1String("MAIL"))),
              (QStringList{"MAIL", "RCPT", "RCPT", "DATA", "QUIT"}));
    // Looks at AUTH entries where there are some. That one was sent, or none, is already settled
    // by the command lists above, so a row without login passes here with nothing checked.
    for (const QJsonObject& o : server.dialogue()) {
        if (o.value("cmd") != QLatin1String("AUTH")) continue;
        EXPECT_EQ(o.value("mechanism").toString(), QLatin1String(d.mechanism));
        EXPECT_EQ(o.value("login").toString(), kUser);
        EXPECT_EQ(o.value("password").toString(), kPassword);
        EXPECT_TRUE(o.value("tls").toBool());
    }
    // The addresses first go out with MAIL, so its entry tells whether they went over TLS. The two
    // rows where the server refuses EHLO or STARTTLS, and the one without TLS, expect false.
    for (const QJsonObject& o : server.dialogue()) {
        if (o.value("cmd") == QLatin1String("MAIL")) {
            EXPECT_EQ(o.value("tls").toBool(), d.encrypted);
        }
    }

    ASSERT_EQ(server.messageCount(), 1);
    // Messages are numbered from 1, here and in attachment() and raw().
    const QJsonObject m = server.message(1);
    EXPECT_EQ(m.value("mail_from").toString(), QStringLiteral("me@x.example"));
    EXPECT_EQ(m.value("rcpt_tos").toArray(), (QJsonArray{"a@x.example", "b@x.example"}));
    const QJsonObject h = m.value("headers").toObject();
    EXPECT_EQ(h.value("To").toString(), QStringLiteral("a@x.example, b@x.example"));
    EXPECT_EQ(h.value("From").toString(), QStringLiteral("me@x.example"));
    EXPECT_EQ(h.value("Subject").toString(), QStringLiteral("Gr\u00fc\u00dfe, you have audio mail \u20ac"));
    EXPECT_EQ(h.value("MIME-Version").toString(), QStringLiteral("1.0"));
    EXPECT_FALSE(h.value("Date").toString().isEmpty());
    EXPECT_TRUE(h.value("Message-ID").toString().endsWith(QLatin1String("@x.example>")));
    EXPECT_EQ(m.value("content_type").toString(), QStringLiteral("multipart/mixed"));
    // CRLF is folded to a plain line feed before the compare. Each bare CR of the body has become
    // a line end, the leading dot is single again because the receiver takes off the one added for
    // the wire, the last space has survived, and one line end has been added after it.
    EXPECT_EQ(m.value("text").toString().replace(QLatin1String("\r\n"), QLatin1String("\n")),
              QStringLiteral("Click the attachment.\n\n.a line with a dot\n  \u00e4\u00f6\u00fc \u20ac done \n"));
    EXPECT_EQ(m.value("text_charset").toString(), QStringLiteral("utf-8"));
    EXPECT_EQ(m.value("text_encoding").toString(), QStringLiteral("quoted-printable"));
    const QJsonArray atts = m.value("attachments").toArray();
    ASSERT_EQ(atts.size(), 1);
    EXPECT_EQ(atts[0].toObject().value("content_type").toString(), QStringLiteral("video/quicktime"));
    // The long name travels in several encoded pieces; equality shows that they were cut and
    // numbered so that a standard parser joins them again.
    EXPECT_EQ(atts[0].toObject().value("filename").toString(), kFileName);
    EXPECT_EQ(atts[0].toObject().value("encoding").toString(), QStringLiteral("base64"));
    EXPECT_EQ(server.attachment(1), mFileBytes);

    // Every line of what arrived ends in CRLF and stays within the line limits.
    const QByteArray raw = server.raw(1);
    int bare = 0;
    QByteArray longest;
    // Splitting at the line feed leaves the CR on each piece. The bytes "a\r\nb\nc" would give
    // "a\r", "b" and "c" and so a count of 2: one for the lone line feed, one for the tail that no
    // line end follows.
    for (const QByteArray& line : raw.split('\n')) {
        if (!line.isEmpty() && !line.endsWith('\r')) ++bare;
        if (line.size() > longest.size()) longest = line;
    }
    EXPECT_LE(bare, 1);   // the split's last piece
    // The longest piece still carries its CR, which the 1 takes off: a piece of 79 bytes is a line
    // of 78 characters.
    EXPECT_LE(longest.size() - 1, 78) << longest.toStdString();
}

// EHLO comes twice because what the server said before the TLS handshake no longer counts; its
// capabilities, AUTH among them, have to be asked for again over the encrypted connection.
const QStringList kStartTls{"EHLO", "STARTTLS", "EHLO", "AUTH", "MAIL"};

// With both mechanisms on offer LOGIN is taken before PLAIN. The rows without login show that TLS
// is used whenever it is offered, but is not insisted on: a refused EHLO falls back to HELO, and a
// refused STARTTLS goes straight to MAIL with no second EHLO. The same two refusals end the send
// when there is a login, as the next suite shows.
INSTANTIATE_TEST_SUITE_P(
    Variants, SmtpDeliveryTest,
    ::testing::Values(Delivery{"NoTlsNoLoginGoesPlain", "none", "none", false, {"EHLO", "MAIL"}, "", "", false},
                      Delivery{"StartTlsOfferingBothUsesLogin", "starttls", "both", true, kStartTls, "LOGIN"},
                      Delivery{"StartTlsPlainOnly", "starttls", "plain", true, kStartTls, "PLAIN"},
                      Delivery{"StartTlsLoginOnly", "starttls", "login", true, kStartTls, "LOGIN"},
                      Delivery{"ImplicitTlsWithLogin", "implicit", "both", true, {"EHLO", "AUTH", "MAIL"}, "LOGIN"},
                      Delivery{"ImplicitTlsWithoutLogin", "implicit", "none", false, {"EHLO", "MAIL"}, ""},
                      Delivery{"NoLoginOnAStartTlsServerStillTakesTls", "starttls", "both", false,
                               {"EHLO", "STARTTLS", "EHLO", "MAIL"}, ""},
                      Delivery{"NoLoginAndEhloRefusedFallsBackToHelo", "none", "none", false, {"EHLO", "HELO", "MAIL"},
                               "", "ehlo", false},
                      Delivery{"NoLoginAndStartTlsRefusedGoesPlain", "starttls", "none", false,
                               {"EHLO", "STARTTLS", "MAIL"}, "", "starttls", false}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- Servers the login is never sent to

struct Insecure {
    const char* name;
    const char* tls;
    const char* refuse;
    SmtpSocket::Insecurity why;
    // The whole dialogue to its QUIT, unlike the list in Delivery, which stops at MAIL.
    QStringList commands;
};

void PrintTo(const Insecure& i, std::ostream* os) { *os << i.name; }

class SmtpInsecureTest : public SmtpClientTest, public ::testing::WithParamInterface<Insecure> {};

TEST_P(SmtpInsecureTest, ALoginIsNeverSentWithoutTlsAndNoMailFollows)
{
    const Insecure& i = GetParam();
    SmtpServer::Options o;
    o.tls = QLatin1String(i.tls);
    o.auth = QStringLiteral("both");
    // The server takes a login in the clear as well, so it is the client's own rule that is tested
    // and not the lack of an offer.
    o.authWithoutTls = true;
    o.refuse = QLatin1String(i.refuse);
    SmtpServer server(o);
    ZB_REQUIRE(server.start());
    SmtpSocket s;
    ASSERT_TRUE(send(s, server, kUser));
    // Insecure is an end of its own: neither Error nor MailSent comes with it, which is why
    // finished() has to know it.
    EXPECT_EQ(mEvents.seen, (QStringList{"ConnectionEstablished", "Insecure"}));
    // Asserted, because the next line reads the first element.
    ASSERT_EQ(mEvents.insecure.size(), 1);
    EXPECT_EQ(mEvents.insecure[0], i.why);
    ASSERT_TRUE(QTest::qWaitFor([&] { return server.commands().contains(QLatin1String("QUIT")); }, 5000));
    // The complete list holds neither AUTH nor MAIL, so neither the password nor an address has
    // left the client.
    EXPECT_EQ(server.commands(), i.commands);
    EXPECT_EQ(server.messageCount(), 0);
}

// One row for each reason the client can give here. After a refused EHLO a send without login
// would go on with HELO, but HELO announces no STARTTLS, so with a login there is no way left to
// TLS and the client quits.
INSTANTIATE_TEST_SUITE_P(
    Variants, SmtpInsecureTest,
    ::testing::Values(Insecure{"AuthOfferedWithoutTls", "none", "", SmtpSocket::Insecurity::NoTls, {"EHLO", "QUIT"}},
                      Insecure{"EhloRefused", "starttls", "ehlo", SmtpSocket::Insecurity::EhloRefused, {"EHLO", "QUIT"}},
                      Insecure{"StartTlsRefused", "starttls", "starttls", SmtpSocket::Insecurity::StartTlsRefused,
                               {"EHLO", "STARTTLS", "QUIT"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SmtpClientTest, BytesThatCameWithTheStartTlsReplyAreDropped)
{
    SmtpServer::Options o;
    o.tls = QStringLiteral("starttls");
    o.auth = QStringLiteral("both");
    // The server adds bytes to its STARTTLS reply, still unencrypted. A client that kept them in
    // its read buffer would take them for the answer to the EHLO it sends after the handshake.
    o.injectAfterStartTls = true;
    SmtpServer server(o);
    ZB_REQUIRE(server.start());
    SmtpSocket s;
    ASSERT_TRUE(send(s, server, kUser));
    EXPECT_TRUE(mEvents.seen.contains(QLatin1String("MessageSent"))) << mEvents.seen.join(' ').toStdString();
    // The login follows the real capabilities (LOGIN offered), not the forged ones.
    QStringList mechanisms;
    for (const QJsonObject& d : server.dialogue())
        if (d.value("cmd") == QLatin1String("AUTH")) mechanisms << d.value("mechanism").toString();
    // Comparing the whole list also shows that the login was tried exactly once.
    EXPECT_EQ(mechanisms, QStringList{"LOGIN"});
    EXPECT_EQ(server.messageCount(), 1);
}

struct BadCertificate {
    const char* name;
    const char* tls;
    const char* san;
    // Whether the client is told to trust this certificate. Each row has one thing wrong, either
    // the name or the trust, so a rejection can be put down to that.
    bool trusted;
    QStringList commands;
};

void PrintTo(const BadCertificate& b, std::ostream* os) { *os << b.name; }

class SmtpCertificateTest : public SmtpClientTest, public ::testing::WithParamInterface<BadCertificate> {};

TEST_P(SmtpCertificateTest, ACertificateThatDoesNotVerifyEndsTheSendBeforeAnyLogin)
{
    const BadCertificate& b = GetParam();
    SmtpServer::Options o;
    o.tls = QLatin1String(b.tls);
    o.auth = QStringLiteral("both");
    o.certificate = zbtest::makeCertificate(mDir.path(), QLatin1String(b.san));
    // A certificate that could not be made stops the test here, before a send that would fail for
    // another reason.
    ASSERT_FALSE(o.certificate.cert.isEmpty());
    SmtpServer server(o);
    ZB_REQUIRE(server.start());
    SmtpSocket s;
    if (o.tls == QLatin1String("implicit")) s.ImplicitTlsPort = server.port();
    ASSERT_TRUE(send(s, server, kUser, b.trusted));
    // Only the last event is compared; the events before it are left open, since the handshake
    // comes at a different point in the two TLS modes.
    EXPECT_EQ(mEvents.seen.last(), QStringLiteral("Error"));
    EXPECT_EQ(s.LastErrorCode(), SmtpSocket::CertificateRejected);
    // No QUIT is expected after a failed handshake, so there is no command to wait for. The pause
    // gives a stray one time to show up.
    QTest::qWait(200);
    EXPECT_EQ(server.commands(), b.commands);
    EXPECT_EQ(server.messageCount(), 0);
}

// With STARTTLS the dialogue stops where the second EHLO would come. With implicit TLS the
// handshake precedes everything, so the server sees no command at all.
INSTANTIATE_TEST_SUITE_P(
    Variants, SmtpCertificateTest,
    ::testing::Values(BadCertificate{"StartTlsOtherName", "starttls", "DNS:mail.other.example", true, {"EHLO", "STARTTLS"}},
                      BadCertificate{"StartTlsUntrusted", "starttls", "IP:127.0.0.1", false, {"EHLO", "STARTTLS"}},
                      BadCertificate{"ImplicitOtherName", "implicit", "DNS:mail.other.example", true, {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SmtpClientTest, ACertificateFileNamedInTheEnvironmentAddsTrust)
{
    SmtpServer::Options o;
    o.tls = QStringLiteral("starttls");
    o.auth = QStringLiteral("both");
    SmtpServer server(o);
    ZB_REQUIRE(server.start());
    // The variable must be in place before the socket is made and used. send() is told not to add
    // the certificate itself, so the delivery can only succeed through this file.
    qputenv("ZB_SMTP_CA_FILE", server.certificate().cert.toLocal8Bit());
    SmtpSocket s;
    const bool ended = send(s, server, kUser, false);
    // Taken back before the assertion, which would leave the test on failure and pass the variable
    // on to the tests that follow.
    qunsetenv("ZB_SMTP_CA_FILE");
    ASSERT_TRUE(ended);
    EXPECT_TRUE(mEvents.seen.contains(QLatin1String("MessageSent"))) << mEvents.seen.join(' ').toStdString();
    EXPECT_EQ(server.messageCount(), 1);
}

// ---- Refusals

struct Refusal {
    const char* name;
    const char* refuse;
    const char* tls;
    int code;
    // A part of the server's text; the test looks for it inside the reported one.
    const char* text;
    // The commands from MAIL to the end. Empty means that the refusal comes before any MAIL.
    QStringList commandsAfterMail;
};

void PrintTo(const Refusal& r, std::ostream* os) { *os << r.name; }

class SmtpRefusalTest : public SmtpClientTest, public ::testing::WithParamInterface<Refusal> {};

TEST_P(SmtpRefusalTest, ARefusalIsReportedWithItsCodeAndTextAndNothingIsDelivered)
{
    const Refusal& r = GetParam();
    SmtpServer::Options o;
    o.refuse = QLatin1String(r.refuse);
    o.tls = QLatin1String(r.tls);
    // A login needs TLS, or the send would end as Insecure before the refusal is reached. So the
    // rows without TLS send no login, and the one that refuses the login runs over STARTTLS.
    o.auth = o.tls == QLatin1String("none") ? QStringLiteral("none") : QStringLiteral("both");
    SmtpServer server(o);
    ZB_REQUIRE(server.start());
    SmtpSocket s;
    ASSERT_TRUE(send(s, server, o.tls == QLatin1String("none") ? QString() : kUser));
    // A refused message does not stop the queue. MailSent and SendComplete(false) say that the
    // queue was worked through, not that anything was accepted; only the missing MessageSent and
    // the ServerError tell the two apart.
    EXPECT_EQ(mEvents.seen, (QStringList{"ConnectionEstablished", "ServerError", "MailSent", "SendComplete(false)"}));
    ASSERT_EQ(mEvents.refusedCodes.size(), 1);
    EXPECT_EQ(mEvents.refusedCodes[0], r.code);
    EXPECT_TRUE(mEvents.refusedTexts[0].contains(QLatin1String(r.text))) << mEvents.refusedTexts[0].toStdString();
    ASSERT_TRUE(QTest::qWaitFor([&] { return server.commands().contains(QLatin1String("QUIT")); }, 5000));
    const QStringList commands = server.commands();
    const qsizetype mail = commands.indexOf(QLatin1String("MAIL"));
    // For a refused login indexOf gives -1, which must not reach mid() below; the absence of MAIL
    // is the check itself.
    if (r.commandsAfterMail.isEmpty()) {
        EXPECT_EQ(mail, -1) << commands.join(' ').toStdString();
        EXPECT_EQ(commands.last(), QStringLiteral("QUIT"));
    } else {
        EXPECT_EQ(commands.mid(mail), r.commandsAfterMail);
    }
    EXPECT_EQ(server.messageCount(), 0);
}

// RSET clears the half-made transaction before QUIT. In the first row the second RCPT is missing:
// one refused recipient gives up the message for both.
INSTANTIATE_TEST_SUITE_P(
    Variants, SmtpRefusalTest,
    ::testing::Values(Refusal{"Recipient", "rcpt", "none", 550, "No such user here", {"MAIL", "RCPT", "RSET", "QUIT"}},
                      Refusal{"Data", "data", "none", 552, "Message too large", {"MAIL", "RCPT", "RCPT", "DATA", "RSET", "QUIT"}},
                      Refusal{"Sender", "mail", "none", 553, "Sender refused", {"MAIL", "RSET", "QUIT"}},
                      Refusal{"Login", "auth", "starttls", 535, "credentials invalid", {}}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- Connection failures

TEST_F(SmtpClientTest, AClosedPortAnUnknownNameAndAnInvalidPortEachGiveTheirErrorCode)
{
    QTcpServer closed;
    ASSERT_TRUE(closed.listen(QHostAddress::LocalHost));
    // The system picks a free port and the listener is closed again, which leaves a port where a
    // connection is refused. The number is read before close(), since a server that no longer
    // listens reports 0.
    const int closedPort = closed.serverPort();
    closed.close();
    // The name fails because the fixture's lookup knows none. A port is a 16-bit number, so 70000
    // lies above its range of 65535 and -1 below it.
    struct Case {
        QString address;
        int port;
        int code;
    } cases[] = {
        {QStringLiteral("127.0.0.1"), closedPort, SmtpSocket::ConnectionRefused},
        {QStringLiteral("mail.unknown.example"), 25, SmtpSocket::HostNotFound},
        {QStringLiteral("127.0.0.1"), 70000, SmtpSocket::InvalidPort},
        {QStringLiteral("127.0.0.1"), -1, SmtpSocket::InvalidPort},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.address.toStdString() + ":" + std::to_string(c.port));
        mEvents = {};
        SmtpSocket s;
        hook(s);
        s.Address = c.address;
        s.Port = c.port;
        s.Messages << message();
        s.SendMail();
        // This holds for the invalid ports too, though they could be rejected without the network.
        // A caller can thus rely on its handlers not running inside SendMail.
        EXPECT_TRUE(mEvents.seen.isEmpty());   // SendMail returns before any event
        ASSERT_TRUE(QTest::qWaitFor([&] { return mEvents.finished(); }, 15000));
        EXPECT_EQ(mEvents.seen, QStringList{"Error"});
        EXPECT_EQ(s.LastErrorCode(), c.code);
        // The reason in words, never a bare number.
        EXPECT_TRUE(s.LastErrorText().contains(QRegularExpression(QStringLiteral("[a-z]{3} [a-z]"))))
            << s.LastErrorText().toStdString();
    }
}

// A name goes through the lookup, and its addresses are tried in turn until one answers.
TEST_F(SmtpClientTest, ANameIsLookedUpAndItsAddressesAreTriedInTurn)
{
    SmtpServer server;
    ZB_REQUIRE(server.start());
    // Nothing listens on 127.0.0.2: refused, so the next address.
    lookUpWithoutDns({{QStringLiteral("mail.test.example"),
                       {QHostAddress(QStringLiteral("127.0.0.2")), QHostAddress(QHostAddress::LocalHost)}}});
    SmtpSocket s;
    hook(s);
    s.Address = QStringLiteral("mail.test.example");
    s.Port = server.port();
    s.Messages << message();
    s.SendMail();
    ASSERT_TRUE(QTest::qWaitFor([&] { return mEvents.finished(); }, 15000));
    // The refused first address leaves no trace here: an address that fails is no Error while
    // another is left to try.
    EXPECT_EQ(mEvents.seen, (QStringList{"ConnectionEstablished", "MessageSent", "MailSent", "SendComplete(false)"}));
    EXPECT_EQ(server.messageCount(), 1);
}

TEST_F(SmtpClientTest, AServerClosingBeforeItsGreetingIsAClosedConnection)
{
    SmtpServer::Options o;
    o.behaviour = QStringLiteral("close");
    SmtpServer server(o);
    ZB_REQUIRE(server.start());
    SmtpSocket s;
    ASSERT_TRUE(send(s, server));
    // ConnectionEstablished is missing although the TCP connection was made: the event waits for
    // the server's greeting.
    EXPECT_EQ(mEvents.seen, QStringList{"Error"});
    EXPECT_EQ(s.LastErrorCode(), SmtpSocket::ConnectionClosed);
}

TEST_F(SmtpClientTest, NoGreetingOrNoReplyToTheFinalDotWithinTheLimitIsATimeout)
{
    for (const char* behaviour : {"silent", "slow-data"}) {
        SCOPED_TRACE(behaviour);
        mEvents = {};
        SmtpServer::Options o;
        o.behaviour = QLatin1String(behaviour);
        SmtpServer server(o);
        ZB_REQUIRE(server.start());
        SmtpSocket s;
        const bool silent = o.behaviour == QLatin1String("silent");
        // The first limit is for the greeting and the third for the reply to the final dot. Only
        // the one under test is short: the silent server runs into the first 400 ms, while the
        // slow one gets 10 seconds to greet and meets the 400 ms at the end of the message.
        s.SetTimeouts(silent ? 400 : 10000, 10000, 400);
        ASSERT_TRUE(send(s, server));
        EXPECT_EQ(mEvents.seen.last(), QStringLiteral("Error"));
        EXPECT_EQ(s.LastErrorCode(), SmtpSocket::TimedOut);
        EXPECT_TRUE(s.LastErrorText().contains(QLatin1String("did not answer"))) << s.LastErrorText().toStdString();
        // Shows that the two timeouts fell at different points: the silent server before the
        // greeting, the other after it.
        EXPECT_EQ(mEvents.seen.contains(QLatin1String("ConnectionEstablished")), !silent);
        EXPECT_FALSE(mEvents.seen.contains(QLatin1String("MessageSent")));
    }
}

// This process's resident memory in KB.
qint64 residentKb() { return zbtest::residentKb(QCoreApplication::applicationPid()); }

struct NotSmtp {
    const char* behaviour;
    // Empty where the sentence stops there, with no further reason.
    const char* reason;   // after "The mail server's reply is not SMTP"
};
void PrintTo(const NotSmtp& n, std::ostream* os) { *os << n.behaviour; }

class SmtpNotSmtpTest : public SmtpClientTest, public ::testing::WithParamInterface<NotSmtp> {};

// A greeting that is no SMTP reply, one of continuation lines without end, or one whose line
// never ends: the connection ends as not SMTP as soon as it is seen, with the reason in words,
// long before the greeting's time is up, and the flood takes no memory.
TEST_P(SmtpNotSmtpTest, AGreetingThatIsNoSmtpEndsTheConnectionAtOnceWithItsReason)
{
    SmtpServer::Options o;
    o.behaviour = QLatin1String(GetParam().behaviour);
    SmtpServer server(o);
    ZB_REQUIRE(server.start());
    // Long on purpose: the test wants the end in under half of it, 10 seconds, so an end by the
    // time limit cannot pass for an early one.
    const int greetingMs = 20000;
    // The first connection of the process loads the TLS library and the system's
    // certificates: only the second is measured.
    for (int round = 1; round <= 2; ++round) {
        SCOPED_TRACE(round);
        mEvents = {};
        SmtpSocket s;
        s.SetTimeouts(greetingMs, greetingMs, greetingMs);
        hook(s);
        s.Address = QStringLiteral("127.0.0.1");
        s.Port = server.port();
        s.Messages << message();
        const qint64 before = residentKb();
        // A reading of 0 would be no baseline, and the growth computed from it would mean nothing.
        ASSERT_GT(before, 0);
        qint64 peak = before;
        QElapsedTimer took;
        took.start();
        s.SendMail();
        // A client that keeps what it is sent would take the machine's memory: stopped early.
        const bool ended = QTest::qWaitFor(
            [&] {
                // Sampled each time the wait looks, so this is the highest value seen between
                // turns of the loop.
                peak = std::max(peak, residentKb());
                // The values are in KB, so this stops at 256 MB of growth. Close() raises no
                // event, so finished() would stay false after it; the second half of the condition
                // below is what ends the wait then.
                if (peak - before > 256 * 1024) s.Close();
                return mEvents.finished() || peak - before > 256 * 1024;
            },
            greetingMs + 5000);
        ASSERT_TRUE(ended);
        EXPECT_LT(took.elapsed(), greetingMs / 2) << "ended by its time limit";
        if (round == 2) {
#ifdef ZB_SANITIZED_BUILD
            // The sanitizer keeps what was freed in quarantine and its own books beside
            // it: only a client that keeps the flood passes this.
            const qint64 fewMb = 128 * 1024;
#else
            // 4 MB, enough for the ordinary work of one connection but far less than a kept flood.
            const qint64 fewMb = 4 * 1024;
#endif
            EXPECT_LT(peak - before, fewMb) << "KB taken by the flood";
        }
        EXPECT_EQ(mEvents.seen, QStringList{"Error"});
        EXPECT_EQ(s.LastErrorCode(), SmtpSocket::OtherError);
        EXPECT_EQ(s.LastErrorText(),
                  QStringLiteral("The mail server's reply is not SMTP") + QLatin1String(GetParam().reason));
    }
    // HELO is the fallback after a refused EHLO; seeing it here would mean that the client had
    // gone on past the greeting.
    EXPECT_FALSE(server.commands().contains(QLatin1String("HELO")));
}

// The expected texts carry the client's own limits, 200 lines and 4096 bytes, so a change of
// either limit has to be made here as well.
INSTANTIATE_TEST_SUITE_P(
    Greetings, SmtpNotSmtpTest,
    ::testing::Values(NotSmtp{"garbage", ""}, NotSmtp{"nul", ""},
                      NotSmtp{"mixed-codes", ": the lines of one reply carry different codes"},
                      NotSmtp{"flood-lines", ": its reply runs on for more than 200 lines"},
                      NotSmtp{"flood-endless-line", ": a line of its reply is longer than 4096 bytes"}),
    [](const auto& info) {
        // GoogleTest allows only letters, digits and underscores in these names, so the hyphens
        // are taken out: flood-endless-line becomes floodendlessline.
        std::string name = info.param.behaviour;
        name.erase(std::remove(name.begin(), name.end(), '-'), name.end());
        return name;
    });

// Lines that keep coming do not put the time limit off: a greeting must be whole within it.
TEST_F(SmtpClientTest, AGreetingThatDripsOnStillEndsAtItsTimeLimit)
{
    // Ten bytes, used below to turn the server's byte count into lines. The hyphen after the code
    // marks a line that is not the last, so a greeting made of these is never whole.
    const qsizetype lineBytes = qsizetype(strlen("220-drip\r\n"));
    // The pace at which the server drips; the sums below hold only while the two agree.
    const double linesPerSecond = 10;
    // Were the limit put off by each line, the lines' own limit would end it: 200 lines, 20 s.
    const int lineLimit = 200;
    // The limit runs from the connection's start: on a busy machine the connection may take
    // most of it, leaving too little to show the lines. Then again, with a longer one.
    for (int limitMs = 1000; limitMs <= 8000; limitMs *= 2) {
        SCOPED_TRACE(limitMs);
        mEvents = {};
        SmtpServer::Options o;
        o.behaviour = QStringLiteral("drip-lines");
        SmtpServer server(o);
        ZB_REQUIRE(server.start());
        SmtpSocket s;
        // The other limits are a minute long, so a TimedOut can only come from the greeting's.
        s.SetTimeouts(limitMs, 60000, 60000);
        ASSERT_TRUE(send(s, server));
        EXPECT_EQ(mEvents.seen, QStringList{"Error"});
        ASSERT_EQ(s.LastErrorCode(), SmtpSocket::TimedOut) << s.LastErrorText().toStdString();
        // CONNECT and GONE are the server's own log entries, not commands the client sent. GONE
        // carries the byte count, so the numbers are read only after it is there.
        ASSERT_TRUE(QTest::qWaitFor([&] { return server.commands().contains(QLatin1String("GONE")); }, 10000));
        // The server's own times: from the connection to the client's going.
        double connected = -1, gone = -1;
        qint64 lines = 0;
        for (const QJsonObject& d : server.dialogue()) {
            if (d.value("cmd") == QLatin1String("CONNECT")) connected = d.value("t").toDouble();
            if (d.value("cmd") == QLatin1String("GONE")) {
                gone = d.value("t").toDouble();
                // Whole lines only: 95 bytes count as 9.
                lines = d.value("bytes").toInteger() / lineBytes;
            }
        }
        ASSERT_GE(connected, 0);
        ASSERT_GE(gone, connected);
        // How many lines fit into the time the connection lasted. One second gives 10, so at least
        // 5 lines must have come; fewer than 100 lines and less than 10 seconds then show that the
        // 200-line limit played no part. With 0.3 seconds only 3 fit, which proves nothing, and
        // the next round doubles the limit.
        const double fit = (gone - connected) * linesPerSecond;
        if (fit < 4) continue;   // too short to show the drip
        // The lines did come all along, and the end came by the time limit, not the lines'.
        EXPECT_GE(double(lines), fit / 2) << gone - connected << " s";
        EXPECT_LT(lines, lineLimit / 2);
        EXPECT_LT(gone - connected, 0.5 * lineLimit / linesPerSecond);
        // One telling round is enough. The failure below is reached only when all four limits,
        // from 1000 to 8000 ms, left too little time.
        return;
    }
    ADD_FAILURE() << "no connection lasted long enough to show its lines";
}

// ---- Abandoning and sending again

TEST_F(SmtpClientTest, AnsweringTrueToAProgressReportAbandonsTheWriteAndAResendDeliversOnce)
{
    SmtpServer server;
    ZB_REQUIRE(server.start());
    SmtpSocket s;
    // Captured by reference, so the same handler abandons the first send and lets the second run
    // through.
    bool abandon = true;
    QList<qint64> reports;
    s.SendProgress = [&](qint64 sent, qint64 left) {
        // The sum is the size of the whole write; the test itself uses only the number of reports.
        reports << sent + left;
        return abandon;
    };
    ASSERT_TRUE(send(s, server));
    EXPECT_EQ(mEvents.seen, (QStringList{"ConnectionEstablished", "SendComplete(true)"}));
    // A single report: the first true stops the writing, so the handler is not asked again.
    EXPECT_EQ(reports.size(), 1);
    EXPECT_FALSE(s.Writing());
    // Time for the server to take in what was already sent. Without the final dot it must not
    // count as a message.
    QTest::qWait(300);
    EXPECT_EQ(server.messageCount(), 0);

    abandon = false;
    mEvents = {};
    // Empties the queue so that only the large message goes out; otherwise the final count of 1
    // could be missed.
    s.Messages.clear();
    // Large enough to go in many writes however the machine is loaded.
    auto large = message();
    large->Attachments[0].Data = QByteArray(2 * 1024 * 1024, 'a');
    s.Messages << large;
    reports.clear();
    // Called directly, because send() would queue one more message. Address, port and handlers are
    // still set from the first send.
    s.SendMail();
    ASSERT_TRUE(QTest::qWaitFor([&] { return mEvents.finished(); }, 15000));
    EXPECT_EQ(mEvents.seen, (QStringList{"ConnectionEstablished", "MessageSent", "MailSent", "SendComplete(false)"}));
    EXPECT_GT(reports.size(), 3);   // the attachment goes in several writes, each reported
    QTest::qWait(200);
    EXPECT_EQ(server.messageCount(), 1);
}

TEST_F(SmtpClientTest, CloseDuringTheWriteEndsTheConnectionAtOnceWithoutEvents)
{
    SmtpServer server;
    ZB_REQUIRE(server.start());
    SmtpSocket s;
    bool wasWriting = false;
    s.SendProgress = [&](qint64, qint64) {
        // Close() is called from inside the socket's own callback and answers whether a write was
        // under way. The false returned after it means carry on, so the client must notice by
        // itself that its connection has gone.
        wasWriting = s.Close();
        return false;
    };
    hook(s);
    s.Address = QStringLiteral("127.0.0.1");
    s.Port = server.port();
    s.Messages << message();
    s.SendMail();
    // Waits on the flag, since a closed send raises none of the events that finished() looks for.
    ASSERT_TRUE(QTest::qWaitFor([&] { return wasWriting; }, 10000));
    QTest::qWait(300);
    EXPECT_EQ(mEvents.seen, QStringList{"ConnectionEstablished"});
    EXPECT_EQ(server.messageCount(), 0);
}

// A server that closes the connection in the middle of the message: an error with the
// connection's reason, and the message still queued, never reported as sent.
TEST_F(SmtpClientTest, AConnectionLostDuringTheMessageIsAnErrorAndTheMessageStaysUnsent)
{
    SmtpServer::Options o;
    o.behaviour = QStringLiteral("drop-data");
    SmtpServer server(o);
    ZB_REQUIRE(server.start());
    SmtpSocket s;
    ASSERT_TRUE(send(s, server));
    EXPECT_EQ(mEvents.seen, (QStringList{"ConnectionEstablished", "Error"}));
    // A connection dropped while data is on its way can show up as an orderly close or as a reset,
    // depending on timing, so either code is accepted.
    EXPECT_TRUE(s.LastErrorCode() == SmtpSocket::ConnectionClosed || s.LastErrorCode() == SmtpSocket::OtherError)
        << s.LastErrorCode();
    EXPECT_FALSE(s.LastErrorText().isEmpty());
    EXPECT_EQ(s.Messages.size(), 1);
    // DROP is the server's note that it did cut the connection, so the error did not come from
    // something earlier.
    EXPECT_TRUE(server.commands().contains(QLatin1String("DROP")));
    EXPECT_EQ(server.messageCount(), 0);
}

// A handler that opens a modal dialog runs a nested loop, in which the server's close
// arrives; the connection's socket must outlive the handler that is still on the stack.
TEST_F(SmtpClientTest, AHandlerRunningANestedLoopWhileTheServerClosesOutlivesTheSocket)
{
    SmtpServer::Options o;
    o.refuse = QStringLiteral("mail-close");
    SmtpServer server(o);
    ZB_REQUIRE(server.start());
    SmtpSocket s;
    hook(s);
    // The path tested: ServerError opens this loop, the server's close arrives inside it and
    // raises Error, the timer started there ends the loop 300 ms later, and only then does control
    // return through ServerError into the socket's code.
    QEventLoop dialog;
    s.Error = [&] {
        mEvents.seen << QStringLiteral("Error");
        // The user reads on a little before pressing OK, while the loop's turns delete
        // what was left for deletion.
        QTimer::singleShot(300, &dialog, [&] {
            // Carries out the pending deletions outright while the ServerError handler is still on
            // the stack. A connection object deleted here would be dead when that handler returns
            // into it.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            dialog.quit();
        });
    };
    s.ServerError = [&](int code, const QString& text, const EmailMessage&) {
        mEvents.seen << QStringLiteral("ServerError");
        mEvents.refusedCodes << code;
        mEvents.refusedTexts << text;
        // A dialog's own loop, until the connection has ended under it.
        QTimer::singleShot(5000, &dialog, &QEventLoop::quit);
        dialog.exec();
    };
    s.Address = QStringLiteral("127.0.0.1");
    s.Port = server.port();
    s.Messages << message();
    s.SendMail();
    ASSERT_TRUE(QTest::qWaitFor([&] { return mEvents.seen.contains(QLatin1String("Error")); }, 15000));
    QTest::qWait(100);
    EXPECT_EQ(mEvents.refusedCodes, QList<int>{421});
    // Nothing follows Error: once the handler returns, the client must see that the send has
    // already ended and not go on to MailSent.
    EXPECT_EQ(mEvents.seen, (QStringList{"ConnectionEstablished", "ServerError", "Error"}));
    EXPECT_EQ(s.LastErrorCode(), SmtpSocket::ConnectionClosed);
}

// An address beyond ASCII goes out with SMTPUTF8 when the server offers it, raw in the
// envelope and the headers; otherwise the message is dropped before its MAIL FROM.
TEST_F(SmtpClientTest, AnAddressBeyondAsciiNeedsSmtpUtf8)
{
    // Both the part before the @ and the domain go beyond ASCII, so handling just one of them is
    // not enough.
    const QString wide = QStringLiteral("jürgen@exämple.de");
    for (const bool offered : {true, false})
        for (const bool asSender : {false, true}) {
            SCOPED_TRACE(std::string(offered ? "offered" : "not offered") + (asSender ? ", sender" : ", recipient"));
            mEvents = {};
            SmtpServer::Options o;
            o.smtputf8 = offered;
            SmtpServer server(o);
            ZB_REQUIRE(server.start());
            // As recipient the address joins two plain ones, so the case without SMTPUTF8 also
            // shows that one such address holds the message back from all three.
            auto m = message();
            if (asSender)
                m->FromAddress = wide;
            else
                m->AddRecipient(wide);
            SmtpSocket s;
            ASSERT_TRUE(send(s, server, {}, true, m));
            ASSERT_TRUE(QTest::qWaitFor([&] { return server.commands().contains(QLatin1String("QUIT")); }, 5000));
            const QStringList commands = server.commands();
            EXPECT_EQ(commands.first(), QStringLiteral("EHLO")) << "HELO offers nothing";
            if (!offered) {
                EXPECT_EQ(mEvents.seen, (QStringList{"ConnectionEstablished", "UnsendableAddress", "MailSent",
                                                     "SendComplete(false)"}));
                EXPECT_EQ(mEvents.unsendable, QStringList{wide});
                // No MAIL and no RSET: the message was dropped before a transaction was opened.
                EXPECT_EQ(commands, (QStringList{"EHLO", "QUIT"}));
                continue;
            }
            EXPECT_EQ(mEvents.seen,
                      (QStringList{"ConnectionEstablished", "MessageSent", "MailSent", "SendComplete(false)"}));
            ASSERT_EQ(server.messageCount(), 1);
            const QJsonObject got = server.message(1);
            EXPECT_TRUE(got.value("smtputf8").toBool());
            EXPECT_EQ(got.value("mail_from").toString(), asSender ? wide : QStringLiteral("me@x.example"));
            if (!asSender) {
                EXPECT_TRUE(got.value("rcpt_tos").toArray().contains(wide));
            }
            const QJsonObject headers = got.value("headers").toObject();
            EXPECT_TRUE(headers.value(asSender ? "From" : "To").toString().contains(wide));
            // The address itself is never an encoded word.
            const QByteArray raw = server.raw(1);
            // The leading line feed ties the match to the start of a header line, so "To: " is not
            // found inside a longer header name. The match stands one before the line, hence at +
            // 1: with at 10 and the CRLF at 40, mid(11, 29) takes bytes 11 to 39.
            const qsizetype at = raw.indexOf(asSender ? "\nFrom: " : "\nTo: ");
            const QByteArray line = raw.mid(at + 1, raw.indexOf("\r\n", at + 1) - at - 1);
            // "=?" opens an encoded word, the form headers use for other text beyond ASCII.
            EXPECT_FALSE(line.contains("=?")) << line.toStdString();
            EXPECT_TRUE(line.contains(wide.toUtf8())) << line.toStdString();
        }
}

TEST_F(SmtpClientTest, AnAddressOrSubjectWithALineBreakIsRefusedBeforeItReachesTheWire)
{
    SmtpServer server;
    ZB_REQUIRE(server.start());
    SmtpSocket s;
    auto bad = message();
    // Written out unchanged, this would close the angle bracket early and put a second RCPT TO on
    // a line of its own, which the server would obey as a command.
    bad->AddRecipient(QStringLiteral("c@x.example>\r\nRCPT TO:<evil@x.example"));
    ASSERT_TRUE(send(s, server, {}, true, bad));
    // The client's own refusal comes through ServerError, like one from the server, and the queue
    // still runs to its end. The dialogue below shows that the server was not asked.
    EXPECT_EQ(mEvents.seen, (QStringList{"ConnectionEstablished", "ServerError", "MailSent", "SendComplete(false)"}));
    ASSERT_TRUE(QTest::qWaitFor([&] { return server.commands().contains(QLatin1String("QUIT")); }, 5000));
    EXPECT_EQ(server.commands(), (QStringList{"EHLO", "QUIT"}));
}

}  // namespace

namespace {

TEST_F(SmtpClientTest, LongLinesQuotesAndLongHeadersArriveAsWritten)
{
    SmtpServer server;
    ZB_REQUIRE(server.start());
    SmtpSocket s;
    auto m = std::make_shared<EmailMessage>();
    m->FromAddress = QStringLiteral("me@x.example");
    m->AddRecipient(QStringLiteral("a@x.example"));
    // In UTF-8 these are 80 and 120 bytes around the word between, too long for one encoded word
    // of at most 75 characters. The cuts must fall between characters, or the subject would not
    // decode to the same text.
    m->Subject = QString(40, QChar(0x00e9)) + QStringLiteral(" and ") + QString(40, QChar(0x20ac));
    const QString longLine = QString(150, QLatin1Char('=')) + QStringLiteral(" x") + QString(150, QChar(0x00fc)) +
                             QStringLiteral("   ");
    // A line with a lone dot would end the message on the wire, and one with two could lose a dot,
    // unless the client doubles the leading dot of both.
    m->BodyPlainText = longLine + QStringLiteral("\n..\n.");
    EmailAttachment a;
    // The quotes and the backslash have to be escaped in a quoted parameter, and a cut between
    // pieces must not separate an escape from its character.
    a.Name = QStringLiteral("a \"quoted\" \\ name that is long enough to be cut in pieces here.mov");
    a.MIMEType = QStringLiteral("video/quicktime");
    // Nothing but zero bytes: code that took the data for a C string would send an empty
    // attachment. It is set directly, without a file.
    a.Data = QByteArray(1000, '\0');
    m->Attachments << a;
    ASSERT_TRUE(send(s, server, {}, true, m));
    ASSERT_EQ(server.messageCount(), 1);
    const QJsonObject got = server.message(1);
    EXPECT_EQ(got.value("headers").toObject().value("Subject").toString(), m->Subject);
    EXPECT_EQ(got.value("text").toString().replace(QLatin1String("\r\n"), QLatin1String("\n")),
              longLine + QStringLiteral("\n..\n.\n"));
    EXPECT_EQ(got.value("attachments").toArray().at(0).toObject().value("filename").toString(), a.Name);
    EXPECT_EQ(server.attachment(1), a.Data);
    // Each piece still has its CR, so 79 bytes are a line of 78 characters, the same limit as in
    // the delivery test.
    for (const QByteArray& line : server.raw(1).split('\n')) EXPECT_LE(line.size(), 79) << line.toStdString();
}

}  // namespace
