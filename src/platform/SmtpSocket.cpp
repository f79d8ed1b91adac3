#include "platform/SmtpSocket.h"

#include "platform/EmailMessage.h"

#include <QHostAddress>
#include <QSslConfiguration>
#include <QSslSocket>

namespace platform {

namespace {
constexpr int kDefaultPort = 25;
constexpr qint64 kChunk = 16 * 1024;
constexpr qint64 kHighWater = 64 * 1024;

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

QList<QSslCertificate> trustFromEnvironment()
{
    const QString file = qEnvironmentVariable("ZB_SMTP_CA_FILE");
    if (file.isEmpty()) return {};
    return QSslCertificate::fromPath(file, QSsl::Pem, QSslCertificate::PatternSyntax::FixedString);
}

bool offers(const QStringList& capabilities, const QString& keyword)
{
    for (const QString& c : capabilities)
        if (c.section(QLatin1Char(' '), 0, 0).compare(keyword, Qt::CaseInsensitive) == 0) return true;
    return false;
}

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

SmtpSocket::SmtpSocket(QObject* parent) : QObject(parent)
{
    mTimeout.setSingleShot(true);
    QObject::connect(&mTimeout, &QTimer::timeout, this, [this] { fail(TimedOut); });
}

SmtpSocket::~SmtpSocket() { dropConnection(); }

void SmtpSocket::SetTimeouts(int greetingMs, int replyMs, int finalReplyMs)
{
    mGreetingMs = greetingMs;
    mReplyMs = replyMs;
    mFinalReplyMs = finalReplyMs;
}

void SmtpSocket::SendMail()
{
    dropConnection();
    mLastError = NoError;
    mAuthDone = mQuitSent = mSslErrorsSeen = false;
    mBuffer.clear();
    mReplyLines.clear();
    const int port = Port == 0 ? kDefaultPort : Port;
    if (port < 1 || port > 65535) {
        // Reported as an event, like every other outcome, after SendMail has returned.
        const quint64 gen = mGeneration;
        QTimer::singleShot(0, this, [this, gen] {
            if (gen == mGeneration) fail(InvalidPort);
        });
        return;
    }

    mSocket = std::make_unique<QSslSocket>();
    QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
    tls.setCaCertificates(QSslConfiguration::systemCaCertificates() + mExtraTrust + trustFromEnvironment());
    tls.setPeerVerifyMode(QSslSocket::VerifyPeer);
    tls.setProtocol(QSsl::SecureProtocols);
    mSocket->setSslConfiguration(tls);
    mSocket->setPeerVerifyName(Address);
    QSslSocket* s = mSocket.get();
    QObject::connect(s, &QSslSocket::readyRead, this, &SmtpSocket::readReplies);
    QObject::connect(s, &QSslSocket::errorOccurred, this, &SmtpSocket::socketError);
    QObject::connect(s, &QSslSocket::sslErrors, this, [this] { mSslErrorsSeen = true; });
    QObject::connect(s, &QSslSocket::encrypted, this, [this] {
        if (mState != State::TlsHandshake) return;
        sayHello();
    });
    QObject::connect(s, &QSslSocket::bytesWritten, this, &SmtpSocket::writeMore);
    QObject::connect(s, &QSslSocket::encryptedBytesWritten, this, &SmtpSocket::writeMore);

    mState = State::Greeting;
    mTimeout.start(mGreetingMs);
    mImplicitTls = port == ImplicitTlsPort;
    if (mImplicitTls)
        s->connectToHostEncrypted(Address, quint16(port));
    else
        s->connectToHost(Address, quint16(port));
}

bool SmtpSocket::Close()
{
    const bool writing = Writing();
    dropConnection();
    mState = State::Idle;
    return writing;
}

void SmtpSocket::dropConnection()
{
    ++mGeneration;
    mTimeout.stop();
    if (!mSocket) return;
    mSocket->disconnect(this);
    mSocket->abort();
    mSocket.release()->deleteLater();
}

bool SmtpSocket::tlsDone() const { return mSocket && mSocket->isEncrypted(); }

void SmtpSocket::command(const QByteArray& line, int timeoutMs)
{
    mSocket->write(line + "\r\n");
    mTimeout.start(timeoutMs < 0 ? mReplyMs : timeoutMs);
}

void SmtpSocket::readReplies()
{
    const quint64 gen = mGeneration;
    mBuffer += mSocket->readAll();
    qsizetype end;
    while (mSocket && (end = mBuffer.indexOf('\n')) >= 0) {
        QByteArray line = mBuffer.left(end);
        mBuffer.remove(0, end + 1);
        if (line.endsWith('\r')) line.chop(1);
        bool ok = false;
        const int code = line.left(3).toInt(&ok);
        if (!ok || line.size() < 3) {
            fail(OtherError);
            return;
        }
        mReplyLines << QString::fromUtf8(line.mid(4));
        if (line.size() > 3 && line.at(3) == '-') continue;
        const QStringList lines = std::exchange(mReplyLines, {});
        reply(code, lines);
        // A new connection, or TLS starting: what is left belongs to no reply of ours.
        if (gen != mGeneration || mState == State::TlsHandshake) return;
    }
}

void SmtpSocket::reply(int code, const QStringList& lines)
{
    mTimeout.stop();
    const QString text = lines.join(QLatin1Char(' '));
    switch (mState) {
    case State::Greeting: {
        if (code != 220) return refused(code, text);
        const quint64 gen = mGeneration;
        if (ConnectionEstablished) ConnectionEstablished(text);
        if (gen == mGeneration) sayHello();
        return;
    }
    case State::Hello: {
        if (Username.isEmpty()) {
            if (code != 250) return refused(code, text);
            return startMessage();
        }
        if (code == 500 || code == 502) return insecure(Insecurity::EhloRefused);
        if (code != 250) return refused(code, text);
        const QStringList capabilities = lines.mid(1);
        if (tlsDone()) return authenticate(capabilities);
        if (!offers(capabilities, QStringLiteral("STARTTLS"))) return insecure(Insecurity::NoTls);
        mState = State::StartTls;
        return command("STARTTLS");
    }
    case State::StartTls:
        if (code != 220) return insecure(Insecurity::StartTlsRefused);
        // Bytes that came along with the reply were not protected: they are dropped.
        mBuffer.clear();
        mSocket->readAll();
        mState = State::TlsHandshake;
        mTimeout.start(mReplyMs);
        mSocket->startClientEncryption();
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
        mPendingRecipients = Messages.first()->Recipients();
        return nextRecipient();
    case State::RcptTo:
        if (code != 250 && code != 251) return refused(code, text);
        return nextRecipient();
    case State::DataStart:
        if (code != 354) return refused(code, text);
        mData = Mime::DotStuffed(Messages.first()->Source()) + ".\r\n";
        mDataWritten = 0;
        mState = State::Data;
        return writeMore();
    case State::Data:
    case State::DataEnd: {
        if (code != 250) return refused(code, text);
        const std::shared_ptr<EmailMessage> sent = Messages.takeFirst();
        mData.clear();
        const quint64 gen = mGeneration;
        if (MessageSent) MessageSent(*sent);
        if (gen == mGeneration) startMessage();
        return;
    }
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

void SmtpSocket::sayHello()
{
    const QHostAddress local = mSocket->localAddress();
    const QByteArray literal = local.protocol() == QAbstractSocket::IPv6Protocol
                                   ? "[IPv6:" + local.toString().toLatin1() + ']'
                                   : '[' + local.toString().toLatin1() + ']';
    mState = State::Hello;
    command((Username.isEmpty() ? "HELO " : "EHLO ") + literal);
}

void SmtpSocket::authenticate(const QStringList& capabilities)
{
    if (authMechanisms(capabilities).contains(QLatin1String("LOGIN"))) {
        mState = State::AuthLogin;
        return command("AUTH LOGIN");
    }
    mState = State::AuthPlain;
    const QByteArray credentials = '\0' + Username.toUtf8() + '\0' + Password.toUtf8();
    command("AUTH PLAIN " + credentials.toBase64());
}

void SmtpSocket::startMessage()
{
    while (!Messages.isEmpty() && Messages.first()->HasLineBreakInHeaders()) {
        const std::shared_ptr<EmailMessage> bad = Messages.takeFirst();
        const quint64 gen = mGeneration;
        if (ServerError) ServerError(501, QStringLiteral("A line break in an address or the subject"), *bad);
        if (gen != mGeneration) return;
    }
    if (Messages.isEmpty()) return finishQueue();
    mState = State::MailFrom;
    command("MAIL FROM:<" + Messages.first()->FromAddress.toUtf8() + '>');
}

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
    const quint64 gen = mGeneration;
    while (mDataWritten < mData.size() && mSocket->bytesToWrite() < kHighWater) {
        const qint64 n = std::min(kChunk, qint64(mData.size()) - mDataWritten);
        mSocket->write(mData.constData() + mDataWritten, n);
        mDataWritten += n;
        const bool abandon = SendProgress && SendProgress(mDataWritten, qint64(mData.size()) - mDataWritten);
        if (gen != mGeneration) return;
        if (abandon) {
            dropConnection();
            mState = State::Idle;
            if (SendComplete) SendComplete(true);
            return;
        }
    }
    if (mDataWritten >= mData.size()) {
        mState = State::DataEnd;
        mTimeout.start(mFinalReplyMs);
    }
}

void SmtpSocket::refused(int code, const QString& text)
{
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
    mState = State::Quit;
    mQuitSent = true;
    command("QUIT");
    if (InsecureServer) InsecureServer(why);
}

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
    const QAbstractSocket::SocketError e = mSocket->error();
    int code = OtherError;
    for (const ErrorMap& m : kErrors)
        if (m.qt == e) code = m.code;
    if (code == TlsHandshakeFailed && mSslErrorsSeen) code = CertificateRejected;
    fail(code);
}

void SmtpSocket::fail(int code)
{
    mLastError = code;
    dropConnection();
    mState = State::Idle;
    if (Error) Error();
}

}  // namespace platform
