/*
 * Sends the queued messages over SMTP as a state machine driven by socket signals and two timers.
 * SendMail finds the host, connectNext tries its addresses, and readReplies cuts the incoming
 * bytes into whole replies for reply(), which picks the next command by mState. While a message
 * goes out, writeMore, written and progress feed it in pieces and follow how much the server's
 * side has taken. dropConnection raises mGeneration; code that goes on after a callback compares
 * it first, since the callback may have closed or restarted the client.
 */
#include "platform/SmtpSocket.h"

#include "platform/EmailMessage.h"

#include <QHostAddress>
#include <QHostInfo>
#include <QSslConfiguration>
#include <QSslSocket>

#include <algorithm>

#include <sys/ioctl.h>
#include <termios.h>

namespace platform {

namespace {
constexpr int kDefaultPort = 25;
// The message is handed to the socket in pieces of 16 KiB while fewer than 64 KiB wait there, so
// about 80 KiB at most sit in the socket, however large the message.
constexpr qint64 kChunk = 16 * 1024;
constexpr qint64 kHighWater = 64 * 1024;
// A reply line may be 512 bytes with its CRLF; real servers run a little longer.
constexpr qsizetype kMaxLineBytes = 4096;
// Far more than any EHLO lists.
constexpr qsizetype kMaxReplyLines = 200;
// Read from the connection at a time: far more than any reply of ours needs.
constexpr qint64 kReadBufferBytes = 64 * 1024;
// How often the bytes the server's side took are looked at while the message goes out.
constexpr int kPollMs = 250;
// Taking nothing for this long is reported as a stall.
constexpr qint64 kStallMs = 3000;

// Qt's socket errors as the client's codes; anything unlisted is OtherError.
struct ErrorMap {
    QAbstractSocket::SocketError qt;
    int code;
};
constexpr ErrorMap kErrors[] = {
    {QAbstractSocket::RemoteHostClosedError, SmtpSocket::ConnectionClosed},
    {QAbstractSocket::HostNotFoundError, SmtpSocket::HostNotFound},
    {QAbstractSocket::ConnectionRefusedError, SmtpSocket::ConnectionRefused},
    {QAbstractSocket::SocketTimeoutError, SmtpSocket::TimedOut},
    {QAbstractSocket::SslHandshakeFailedError, SmtpSocket::TlsHandshakeFailed},
    {QAbstractSocket::SslInternalError, SmtpSocket::TlsHandshakeFailed},
    {QAbstractSocket::SslInvalidUserDataError, SmtpSocket::TlsHandshakeFailed},
};

// Read anew for each connection attempt. The path is taken literally, so a star or bracket in it
// is no pattern; an unset variable adds no certificates.
QList<QSslCertificate> trustFromEnvironment()
{
    const QString file = qEnvironmentVariable("ZB_SMTP_CA_FILE");
    if (file.isEmpty()) return {};
    return QSslCertificate::fromPath(file, QSsl::Pem, QSslCertificate::PatternSyntax::FixedString);
}

// Compares only the first word of each line, in any case: "size 1000" offers SIZE, while
// "STARTTLSX" does not offer STARTTLS.
bool offers(const QStringList& capabilities, const QString& keyword)
{
    for (const QString& c : capabilities)
        if (c.section(QLatin1Char(' '), 0, 0).compare(keyword, Qt::CaseInsensitive) == 0) return true;
    return false;
}

bool ascii(const QString& s)
{
    for (const QChar c : s)
        if (c.unicode() > 0x7F) return false;
    return true;
}

// The first address of the message that is not plain ASCII; empty when there is none.
QString wideAddress(const EmailMessage& m)
{
    if (!ascii(m.FromAddress)) return m.FromAddress;
    for (const QString& r : m.Recipients())
        if (!ascii(r)) return r;
    return {};
}

// The default lookup. An error and an answer without addresses both give an empty list with a
// text, so the caller need only test the list. Nothing is reported once context is gone.
void systemLookup(const QString& name, QObject* context,
                  std::function<void(const QList<QHostAddress>&, const QString&)> done)
{
    QHostInfo::lookupHost(name, context, [done = std::move(done)](const QHostInfo& info) {
        if (info.error() != QHostInfo::NoError || info.addresses().isEmpty())
            done({}, info.error() != QHostInfo::NoError ? info.errorString() : QStringLiteral("Host not found"));
        else
            done(info.addresses(), {});
    });
}

// One lookup for the whole process, shared by all clients; SetLookup with an empty function puts
// the system's back.
SmtpSocket::Lookup& lookup()
{
    static SmtpSocket::Lookup l = systemLookup;
    return l;
}

// Both prefixes are five characters long, so "AUTH PLAIN LOGIN" and "auth=login" together give
// PLAIN, LOGIN, LOGIN. Duplicates do no harm, as the list is only searched.
QStringList authMechanisms(const QStringList& capabilities)
{
    QStringList out;
    for (const QString& c : capabilities) {
        const QString upper = c.toUpper();
        if (upper.startsWith(QLatin1String("AUTH ")) || upper.startsWith(QLatin1String("AUTH=")))
            out << upper.mid(5).split(QLatin1Char(' '), Qt::SkipEmptyParts);
    }
    return out;
}
}  // namespace

// While one lives, a handler of this client runs: sockets done with wait in mRetired.
class SmtpSocket::Running {
public:
    // Counted rather than flagged, because handlers nest: a callback that runs an event loop lets
    // another handler start inside the first. Only the outermost one releases the sockets.
    explicit Running(SmtpSocket& s) : mS(s) { ++mS.mRunning; }
    ~Running()
    {
        if (--mS.mRunning == 0) mS.destroyRetired();
    }
    Running(const Running&) = delete;
    Running& operator=(const Running&) = delete;

private:
    SmtpSocket& mS;
};

void SmtpSocket::SetLookup(Lookup l) { lookup() = l ? std::move(l) : Lookup(systemLookup); }

SmtpSocket::SmtpSocket(QObject* parent) : QObject(parent)
{
    // One timer serves as the deadline of whatever is awaited now; each command restarts it with
    // its own length.
    mTimeout.setSingleShot(true);
    QObject::connect(&mTimeout, &QTimer::timeout, this, [this] {
        Running running(*this);
        // Dividing by 1000.0 keeps fractions: 1500 ms reads as 1.5, 30000 ms as 30.
        const QString seconds = QString::number(mTimeout.interval() / 1000.0);
        if (mState == State::Data)
            return fail(TimedOut, QStringLiteral("The mail server took none of the message for %1 seconds").arg(seconds));
        fail(TimedOut, QStringLiteral("The mail server did not answer within %1 seconds").arg(seconds));
    });
    QObject::connect(&mPoll, &QTimer::timeout, this, [this] {
        Running running(*this);
        progress();
    });
}

SmtpSocket::~SmtpSocket()
{
    dropConnection();
    destroyRetired();
}

// Takes the socket out of use without deleting it, since one of its own signals may be on the call
// stack. The signals are cut before abort, which could otherwise call back into the handlers, and
// release passes ownership to mRetired.
void SmtpSocket::retireSocket()
{
    if (!mSocket) return;
    mSocket->disconnect(this);
    mSocket->abort();
    mRetired << mSocket.release();
    if (mRunning == 0) destroyRetired();
}

void SmtpSocket::destroyRetired()
{
    // Destroyed once the handler that let them go is back in the event loop, never under one.
    for (QObject* o : std::exchange(mRetired, {})) o->deleteLater();
}

// Takes effect from the next wait on; a deadline already running keeps its length.
void SmtpSocket::SetTimeouts(int greetingMs, int replyMs, int finalReplyMs, int dataBlockMs)
{
    mGreetingMs = greetingMs;
    mReplyMs = replyMs;
    mFinalReplyMs = finalReplyMs;
    mDataBlockMs = dataBlockMs;
}

// Starts afresh with whatever is in Messages. An earlier connection is dropped first, and the
// outcome is reported through the callbacks, not by a return value.
void SmtpSocket::SendMail()
{
    dropConnection();
    mLastError = NoError;
    mLastErrorText.clear();
    mAuthDone = mQuitSent = mSslErrorsSeen = mUtf8 = false;
    mBuffer.clear();
    mScanned = 0;
    mReplyLines.clear();
    const int port = Port == 0 ? kDefaultPort : Port;
    // Read after dropConnection has raised it, so a lookup or queued call left from an earlier
    // SendMail carries an older number and is ignored.
    const quint64 gen = mGeneration;
    if (port < 1 || port > 65535) {
        // Reported as an event, like every other outcome, after SendMail has returned.
        QMetaObject::invokeMethod(
            this,
            [this, gen, port] {
                Running running(*this);
                if (gen == mGeneration) fail(InvalidPort, QStringLiteral("%1 is not a port number").arg(port));
            },
            Qt::QueuedConnection);
        return;
    }
    mPort = quint16(port);
    mImplicitTls = port == ImplicitTlsPort;
    mState = State::Greeting;
    // This one deadline covers the lookup, the tries of all addresses, the connection and the
    // greeting: nothing restarts it in between.
    mTimeout.start(mGreetingMs);
    QHostAddress literal;
    // An address given in numbers needs no lookup.
    if (literal.setAddress(Address)) {
        connectTo({literal});
        return;
    }
    lookup()(Address, this, [this, gen](const QList<QHostAddress>& found, const QString& error) {
        if (gen != mGeneration) return;
        Running running(*this);
        if (found.isEmpty()) return fail(HostNotFound, error);
        connectTo(found);
    });
}

void SmtpSocket::connectTo(const QList<QHostAddress>& addresses)
{
    mAddresses = addresses;
    connectNext();
}

// Takes the next address off the list, which must not be empty: SendMail and socketError check
// that before they come here.
void SmtpSocket::connectNext()
{
    retireSocket();
    const QHostAddress address = mAddresses.takeFirst();
    mSocket = std::make_unique<QSslSocket>();
    QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
    // The system's certificates stay in force; the extra ones are added to them.
    tls.setCaCertificates(QSslConfiguration::systemCaCertificates() + mExtraTrust + trustFromEnvironment());
    tls.setPeerVerifyMode(QSslSocket::VerifyPeer);
    tls.setProtocol(QSsl::SecureProtocols);
    mSocket->setSslConfiguration(tls);
    // The connection is made to a numeric address, but the certificate has to match the name the
    // user gave.
    mSocket->setPeerVerifyName(Address);
    // What a flooding server sends waits in the system's buffers, not in ours.
    mSocket->setReadBufferSize(kReadBufferBytes);
    QSslSocket* s = mSocket.get();
    QObject::connect(s, &QSslSocket::readyRead, this, [this] {
        Running running(*this);
        readReplies();
    });
    QObject::connect(s, &QSslSocket::errorOccurred, this, [this] {
        Running running(*this);
        socketError();
    });
    // Only noted, for the choice of error code in socketError. The errors are not ignored, so Qt
    // ends the handshake.
    QObject::connect(s, &QSslSocket::sslErrors, this, [this] { mSslErrorsSeen = true; });
    QObject::connect(s, &QSslSocket::encrypted, this, [this] {
        Running running(*this);
        // With implicit TLS the state is still Greeting here, and the server speaks first. Only
        // after STARTTLS does the client go on by itself, with a second EHLO.
        if (mState != State::TlsHandshake) return;
        const quint64 gen = mGeneration;
        waiting(Wait::Replies);
        if (gen == mGeneration) sayHello();
    });
    // bytesWritten counts the message's own bytes as they leave, in the clear also over TLS.
    QObject::connect(s, &QSslSocket::bytesWritten, this, [this](qint64 n) {
        Running running(*this);
        written(n);
    });
    // Over TLS the encrypted bytes follow: more is handed as they leave.
    QObject::connect(s, &QSslSocket::encryptedBytesWritten, this, [this] {
        Running running(*this);
        // Zero bytes change no count; the call is made for the progress check and the refill it
        // brings.
        written(0);
    });

    if (mImplicitTls)
        s->connectToHostEncrypted(address.toString(), mPort, Address);
    else
        s->connectToHost(address, mPort);
}

// Tells whether a message was being written, which has to be asked before the connection goes. No
// callback runs, and the unsent messages stay in Messages.
bool SmtpSocket::Close()
{
    const bool writing = Writing();
    dropConnection();
    mState = State::Idle;
    return writing;
}

// Raising the generation makes lookups under way and callers further up the stack give up. mState
// is left as it is: the callers set it.
void SmtpSocket::dropConnection()
{
    ++mGeneration;
    mTimeout.stop();
    mPoll.stop();
    mAddresses.clear();
    retireSocket();
}

bool SmtpSocket::tlsDone() const { return mSocket && mSocket->isEncrypted(); }

// A negative timeoutMs stands for the usual reply time.
void SmtpSocket::command(const QByteArray& line, int timeoutMs)
{
    mSocket->write(line + "\r\n");
    mTimeout.start(timeoutMs < 0 ? mReplyMs : timeoutMs);
}

// Cuts mBuffer into lines and gathers them until one has no hyphen after its code. From "250-mx"
// and "250 SIZE 100" comes one reply, 250, with the lines "mx" and "SIZE 100". start is where the
// current line begins, mScanned where the search for its end goes on; an unfinished line waits for
// the next call.
void SmtpSocket::readReplies()
{
    const quint64 gen = mGeneration;
    mBuffer += mSocket->readAll();
    // Incoming bytes do not move the deadline: each reply must be whole within the time of
    // its command, however the server spreads it out.
    qsizetype start = 0;
    while (mSocket) {
        const qsizetype end = mBuffer.indexOf('\n', mScanned);
        if (end < 0) {
            // Remembered so that a line arriving in small pieces is not searched from its
            // beginning each time.
            mScanned = mBuffer.size();
            if (mScanned - start > kMaxLineBytes)
                return notSmtp(QStringLiteral("a line of its reply is longer than %1 bytes").arg(kMaxLineBytes));
            break;
        }
        if (end + 1 - start > kMaxLineBytes)
            return notSmtp(QStringLiteral("a line of its reply is longer than %1 bytes").arg(kMaxLineBytes));
        QByteArray line = mBuffer.mid(start, end - start);
        start = mScanned = end + 1;
        if (line.endsWith('\r')) line.chop(1);
        bool ok = false;
        const int code = line.left(3).toInt(&ok);
        // A bare "250" is a valid last line with no text; anything without a number in its first
        // three characters is not.
        if (!ok || line.size() < 3) return notSmtp({});
        if (mReplyLines.isEmpty()) mReplyCode = code;
        else if (code != mReplyCode) return notSmtp(QStringLiteral("the lines of one reply carry different codes"));
        mReplyLines << QString::fromUtf8(line.mid(4));
        if (line.size() > 3 && line.at(3) == '-') {
            if (mReplyLines.size() >= kMaxReplyLines)
                return notSmtp(QStringLiteral("its reply runs on for more than %1 lines").arg(kMaxReplyLines));
            continue;
        }
        // Emptied before reply() runs, so the next reply starts with no lines of this one.
        const QStringList lines = std::exchange(mReplyLines, {});
        reply(code, lines);
        // A new connection, or TLS starting: what is left belongs to no reply of ours.
        if (gen != mGeneration || mState == State::TlsHandshake) return;
    }
    // Drops the lines dealt with and shifts mScanned along: with 20 bytes dropped and 30 scanned,
    // the search goes on at 10.
    mBuffer.remove(0, start);
    mScanned -= start;
}

void SmtpSocket::notSmtp(const QString& why)
{
    const QString text = QStringLiteral("The mail server's reply is not SMTP");
    fail(OtherError, why.isEmpty() ? text : text + QStringLiteral(": ") + why);
}

void SmtpSocket::reply(int code, const QStringList& lines)
{
    // The awaited reply is here, so its deadline ends; the next command starts a new one. No
    // deadline runs during the callbacks below.
    mTimeout.stop();
    mPoll.stop();
    const QString text = lines.join(QLatin1Char(' '));
    switch (mState) {
    case State::Greeting: {
        if (code != 220) return refused(code, text);
        // ConnectionEstablished may close or restart the client; the greeting must then not go out
        // on another connection.
        const quint64 gen = mGeneration;
        if (ConnectionEstablished) ConnectionEstablished(text);
        if (gen == mGeneration) sayHello();
        return;
    }
    case State::Hello: {
        const bool login = !Username.isEmpty();
        // These two codes say that the command is unknown or not implemented. Other refusals of
        // EHLO are real ones and get no second try with HELO.
        if (mExtended && (code == 500 || code == 502)) {
            if (login) return insecure(Insecurity::EhloRefused);
            // A server of the old kind: the plain greeting, and the message in the clear.
            mExtended = false;
            mUtf8 = false;
            return command("HELO " + hostLiteral());
        }
        if (code != 250) return refused(code, text);
        if (!mExtended) return startMessage();
        // The first line is the server's own greeting, not a capability.
        const QStringList capabilities = lines.mid(1);
        mUtf8 = offers(capabilities, QStringLiteral("SMTPUTF8"));
        // The only call of authenticate, so a user name and password go out only over TLS. Without
        // a login, a server that offers no STARTTLS still gets the message in the clear.
        if (tlsDone()) return login ? authenticate(capabilities) : startMessage();
        if (!offers(capabilities, QStringLiteral("STARTTLS"))) return login ? insecure(Insecurity::NoTls) : startMessage();
        mState = State::StartTls;
        return command("STARTTLS");
    }
    case State::StartTls:
        // Without a login nothing is lost to a server that will not: the message goes as
        // it would to one that offers no TLS.
        if (code != 220) return Username.isEmpty() ? startMessage() : insecure(Insecurity::StartTlsRefused);
        // Bytes that came along with the reply were not protected: they are dropped.
        mBuffer.clear();
        mScanned = 0;
        mSocket->readAll();
        // Set before the handshake starts, because the encrypted handler acts only in this state.
        mState = State::TlsHandshake;
        mTimeout.start(mReplyMs);
        mSocket->startClientEncryption();
        waiting(Wait::Tls);
        return;
    case State::AuthLogin:
        if (code != 334) return refused(code, text);
        mState = State::AuthUser;
        return command(Username.toUtf8().toBase64());
    case State::AuthUser:
        if (code != 334) return refused(code, text);
        mState = State::AuthPassword;
        return command(Password.toUtf8().toBase64());
    case State::AuthPassword:
    case State::AuthPlain:
        if (code != 235) return refused(code, text);
        mAuthDone = true;
        return startMessage();
    case State::MailFrom:
        if (code != 250) return refused(code, text);
        // nextRecipient uses this list up, one address per reply.
        mPendingRecipients = Messages.first()->Recipients();
        return nextRecipient();
    case State::RcptTo:
        // 251 also accepts: the server will forward the mail. Any other code drops the whole
        // message, not just this recipient.
        if (code != 250 && code != 251) return refused(code, text);
        return nextRecipient();
    case State::DataStart: {
        if (code != 354) return refused(code, text);
        // The closing line with its single dot is part of mData, so the message counts as out only
        // when the dot is out too.
        mData = Mime::DotStuffed(Messages.first()->Source()) + ".\r\n";
        mDataHanded = mDataWritten = mDataTaken = 0;
        // Bytes of earlier commands may still be waiting; written() takes them off so that they do
        // not count as the message's.
        mWrittenBefore = mSocket->bytesToWrite();
        mStalled = false;
        mState = State::Data;
        mTimeout.start(mDataBlockMs);
        mLastTaken.start();
        // The system gives no signal when its send queue drains, so the queue is looked at on a
        // timer.
        mPoll.start(kPollMs);
        const quint64 gen = mGeneration;
        waiting(Wait::Message);
        if (gen == mGeneration) writeMore();
        return;
    }
    case State::Data:
        // A reply before the server can have had the final dot is no acceptance.
        if (!wholeMessageOut()) return earlyReply(code, text);
        // The whole message is out, but progress has not yet moved the state on: this is the final
        // reply.
        [[fallthrough]];
    case State::DataEnd: {
        if (code != 250) return refused(code, text);
        // Taken off the queue before the callback, so a SendMail called from there does not send
        // it again.
        const std::shared_ptr<EmailMessage> sent = Messages.takeFirst();
        mData.clear();
        const quint64 gen = mGeneration;
        if (MessageSent) MessageSent(*sent);
        if (gen == mGeneration) startMessage();
        return;
    }
    // Whatever the server says to RSET, the next message is tried.
    case State::Reset:
        return startMessage();
    case State::Quit:
        dropConnection();
        mState = State::Idle;
        return;
    case State::Idle:
    case State::TlsHandshake:
        return;
    }
}

// Names this computer by its own address in brackets, with the tag SMTP wants for IPv6. The socket
// must be connected, as the address comes from it.
QByteArray SmtpSocket::hostLiteral() const
{
    const QHostAddress local = mSocket->localAddress();
    return local.protocol() == QAbstractSocket::IPv6Protocol ? "[IPv6:" + local.toString().toLatin1() + ']'
                                                             : '[' + local.toString().toLatin1() + ']';
}

void SmtpSocket::sayHello()
{
    // Each hello starts out as EHLO. The one after the handshake replaces what the server listed
    // in the clear.
    mExtended = true;
    mState = State::Hello;
    command("EHLO " + hostLiteral());
}

// LOGIN is preferred when listed; otherwise PLAIN is tried, even if the server lists neither.
void SmtpSocket::authenticate(const QStringList& capabilities)
{
    if (authMechanisms(capabilities).contains(QLatin1String("LOGIN"))) {
        mState = State::AuthLogin;
        return command("AUTH LOGIN");
    }
    mState = State::AuthPlain;
    // PLAIN takes three fields parted by zero bytes; the first, the identity to act as, is left
    // empty.
    const QByteArray credentials = '\0' + Username.toUtf8() + '\0' + Password.toUtf8();
    command("AUTH PLAIN " + credentials.toBase64());
}

// Begins the next message that can be sent, dropping and reporting the unsendable ones before it.
// With none left it ends the session.
void SmtpSocket::startMessage()
{
    while (!Messages.isEmpty()) {
        // A server with SMTPUTF8 takes any address, so the test is needed only without it.
        const QString wide = mUtf8 ? QString() : wideAddress(*Messages.first());
        if (!Messages.first()->HasLineBreakInHeaders() && wide.isEmpty()) break;
        const std::shared_ptr<EmailMessage> bad = Messages.takeFirst();
        const quint64 gen = mGeneration;
        if (bad->HasLineBreakInHeaders()) {
            // The code 501 is made here; the server has not seen the message.
            if (ServerError) ServerError(501, QStringLiteral("A line break in an address or the subject"), *bad);
        } else if (UnsendableAddress) {
            UnsendableAddress(wide, *bad);
        }
        if (gen != mGeneration) return;
    }
    if (Messages.isEmpty()) return finishQueue();
    mState = State::MailFrom;
    const EmailMessage& m = *Messages.first();
    // The keyword is added only for a message that needs it. Without server support, such a
    // message has been dropped by the loop above.
    command("MAIL FROM:<" + m.FromAddress.toUtf8() + '>' + (wideAddress(m).isEmpty() ? "" : " SMTPUTF8"));
}

// Called once MAIL FROM is accepted and again after each accepted recipient; when the list is used
// up, DATA follows.
void SmtpSocket::nextRecipient()
{
    if (mPendingRecipients.isEmpty()) {
        mState = State::DataStart;
        return command("DATA");
    }
    mState = State::RcptTo;
    command("RCPT TO:<" + mPendingRecipients.takeFirst().toUtf8() + '>');
}

void SmtpSocket::writeMore()
{
    if (mState != State::Data || !mSocket) return;
    // A message of 40000 bytes goes as 16384, 16384 and 7232. When too much is waiting the loop
    // stops, and the next progress call takes it up again.
    while (mDataHanded < mData.size() && mSocket->bytesToWrite() + mSocket->encryptedBytesToWrite() < kHighWater) {
        const qint64 n = std::min(kChunk, qint64(mData.size()) - mDataHanded);
        mSocket->write(mData.constData() + mDataHanded, n);
        mDataHanded += n;
    }
}

void SmtpSocket::written(qint64 n)
{
    if (mState != State::Data || !mSocket) return;
    // Bytes still queued before the message began are not the message's.
    const qint64 before = std::min(n, mWrittenBefore);
    mWrittenBefore -= before;
    n -= before;
    mDataWritten = std::min(qint64(mData.size()), mDataWritten + n);
    progress();
}

qint64 SmtpSocket::takenBytes() const
{
    // What was written, less what still waits in our TLS layer and in the system's queue,
    // which holds every byte the other side has not acknowledged. Over TLS the queue holds
    // encrypted bytes, more than the message's: the count errs low, never high.
    int queued = 0;
    // When the system cannot tell, the last count stands.
    if (::ioctl(int(mSocket->socketDescriptor()), TIOCOUTQ, &queued) != 0) return mDataTaken;
    const qint64 taken = mDataWritten - mSocket->encryptedBytesToWrite() - queued;
    // Keeps the count from going back when the queue holds more encrypted bytes than before, and
    // from passing the message's size.
    return std::clamp(taken, mDataTaken, qint64(mData.size()));
}

// True once the bytes have left all three places: mData, the socket's buffers and the system's
// queue. If the system cannot tell, the answer is no.
bool SmtpSocket::wholeMessageOut() const
{
    if (mDataHanded < mData.size() || mSocket->bytesToWrite() + mSocket->encryptedBytesToWrite() > 0) return false;
    int queued = 0;
    return ::ioctl(int(mSocket->socketDescriptor()), TIOCOUTQ, &queued) == 0 && queued == 0;
}

// Runs on each poll and whenever bytes leave the socket. It updates the count, reports it, notices
// a stall or the end of the message, and refills the socket.
void SmtpSocket::progress()
{
    if (mState != State::Data || !mSocket) return;
    const qint64 taken = takenBytes();
    const bool more = taken > mDataTaken;
    mDataTaken = taken;
    const bool all = mDataTaken >= mData.size() && wholeMessageOut();
    const quint64 gen = mGeneration;
    if (all) {
        // The server has the whole message: nothing is left to abandon.
        mPoll.stop();
        mState = State::DataEnd;
        mTimeout.start(mFinalReplyMs);
        if (more && SendProgress) SendProgress(mDataTaken, 0);
        if (gen == mGeneration) waiting(Wait::FinalReply);
        return;
    }
    if (more) {
        // Each advance renews the deadline, so a slow transfer may take any length of time as long
        // as it moves.
        mTimeout.start(mDataBlockMs);
        mLastTaken.start();
        if (SendProgress) {
            const bool abandon = SendProgress(mDataTaken, qint64(mData.size()) - mDataTaken);
            if (gen != mGeneration) return;
            if (abandon) {
                // The abandoned message stays first in Messages. The state is Idle before
                // SendComplete runs, so the callback may start anew.
                dropConnection();
                mState = State::Idle;
                if (SendComplete) SendComplete(true);
                return;
            }
        }
    }
    const bool stalled = mLastTaken.elapsed() >= kStallMs;
    // Reported on a change only: once when the stall begins and once when bytes move again. The
    // deadline goes on running meanwhile.
    if (stalled != mStalled) {
        mStalled = stalled;
        waiting(stalled ? Wait::Stalled : Wait::Message);
        if (gen != mGeneration) return;
    }
    writeMore();
}

void SmtpSocket::earlyReply(int code, const QString& text)
{
    // The rest of the message would read as commands: the connection cannot go on.
    const std::shared_ptr<EmailMessage> dropped = Messages.takeFirst();
    dropConnection();
    mState = State::Idle;
    mData.clear();
    // Read after dropConnection, so a difference later on can come only from the callback.
    const quint64 gen = mGeneration;
    if (ServerError) ServerError(code, text, *dropped);
    if (gen != mGeneration) return;
    // The remaining messages get a connection of their own.
    if (!Messages.isEmpty()) return SendMail();
    if (MailSent) MailSent();
    if (gen != mGeneration) return;
    if (SendComplete) SendComplete(false);
}

void SmtpSocket::waiting(Wait what)
{
    if (Waiting) Waiting(what);
}

// Drops the message at hand and reports it with the server's words. Inside a mail transaction RSET
// clears the server's side and the queue goes on; before one, the queue is given up.
void SmtpSocket::refused(int code, const QString& text)
{
    // Worked out first, because the callback below may change mState.
    const bool inTransaction =
        mState == State::MailFrom || mState == State::RcptTo || mState == State::DataStart ||
        mState == State::Data || mState == State::DataEnd;
    const std::shared_ptr<EmailMessage> dropped = Messages.isEmpty() ? nullptr : Messages.takeFirst();
    mData.clear();
    const quint64 gen = mGeneration;
    if (ServerError && dropped) ServerError(code, text, *dropped);
    if (gen != mGeneration) return;
    if (inTransaction) {
        mState = State::Reset;
        return command("RSET");
    }
    // Refused before any message could start (greeting, hello, login): none of the
    // others would go either.
    Messages.clear();
    finishQueue();
}

void SmtpSocket::insecure(Insecurity why)
{
    // QUIT is sent before the callback, which may close or restart the client. The messages stay
    // in the queue.
    mState = State::Quit;
    mQuitSent = true;
    command("QUIT");
    if (InsecureServer) InsecureServer(why);
}

// Ends the session: callbacks first, QUIT last. If a callback starts a new SendMail, the
// generation differs and no QUIT goes out on the new connection.
void SmtpSocket::finishQueue()
{
    const quint64 gen = mGeneration;
    if (MailSent) MailSent();
    if (gen != mGeneration) return;
    if (SendComplete) SendComplete(false);
    if (gen != mGeneration) return;
    mState = State::Quit;
    mQuitSent = true;
    command("QUIT");
}

void SmtpSocket::socketError()
{
    if (!mSocket) return;
    if (mQuitSent) {
        // The server closing after QUIT is the expected end.
        dropConnection();
        mState = State::Idle;
        return;
    }
    // Read now, since connectNext puts another socket in place of this one.
    const QAbstractSocket::SocketError e = mSocket->error();
    // A name with several addresses: the next one, until one connects.
    if (mState == State::Greeting && !mAddresses.isEmpty() && mSocket->state() != QAbstractSocket::ConnectedState &&
        mSocket->bytesAvailable() == 0 && e != QAbstractSocket::RemoteHostClosedError)
        return connectNext();
    int code = OtherError;
    for (const ErrorMap& m : kErrors)
        if (m.qt == e) code = m.code;
    // Qt gives one error for any failed handshake; certificate errors seen on the way tell the two
    // cases apart.
    if (code == TlsHandshakeFailed && mSslErrorsSeen) code = CertificateRejected;
    fail(code, mSocket->errorString());
}

// Stores the error and goes Idle before calling Error, so the callback can read the error and
// start again. The unsent messages stay in Messages.
void SmtpSocket::fail(int code, const QString& text)
{
    mLastError = code;
    mLastErrorText = text;
    dropConnection();
    mState = State::Idle;
    if (Error) Error();
}

}  // namespace platform
