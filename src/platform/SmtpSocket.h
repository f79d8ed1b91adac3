#pragma once
// The framework's SMTP client, on QSslSocket: a queue of e-mails sent over one connection
// by SendMail, which returns at once; the course of the send arrives as events on the
// event loop.
//
// Safety: the client greets with EHLO and takes STARTTLS whenever the server offers it (or
// speaks TLS from the first byte on port 465), so that addresses and message are not sent
// in the clear to a server that could protect them. With a user name set it authenticates
// only over TLS: a server that offers no TLS or refuses EHLO gets neither AUTH nor MAIL but
// QUIT, and InsecureServer says why. Without a user name, a server refusing EHLO is
// greeted with HELO and one without TLS gets the message in the clear, never a login.
// Certificates are verified against the system's trusted ones, plus any added through
// AddTrustedCertificate or the PEM file named by ZB_SMTP_CA_FILE; verification is never
// turned off. The password never reaches a trace or an error text.
//
// An address other than plain ASCII goes out only to a server whose EHLO offers SMTPUTF8;
// otherwise the message is dropped before its MAIL FROM and UnsendableAddress names the
// address.
//
// The message counts as sent by the bytes the server's side has taken (written less what
// the system still holds unacknowledged), and the data phase ends when the server stops
// taking bytes for the data-block limit; a reply before the message's final "." is a
// refusal of it.
//
// Host names are resolved through Lookup, which a test may replace so that it asks no
// name server. A socket of the connection lives until no handler of this client is
// running any more, so an event handler may open a modal dialog.

#include <QByteArray>
#include <QElapsedTimer>
#include <QHostAddress>
#include <QList>
#include <QObject>
#include <QSslCertificate>
#include <QString>
#include <QStringList>
#include <QTimer>

#include <functional>
#include <memory>

class QSslSocket;

namespace platform {

class EmailMessage;

class SmtpSocket : public QObject {
public:
    // Error codes (LastErrorCode) of the Error event.
    enum ErrorCode {
        NoError = 0,
        OtherError = 100,
        ConnectionClosed = 102,
        HostNotFound = 103,
        ConnectionRefused = 104,
        TimedOut = 105,
        InvalidPort = 107,
        TlsHandshakeFailed = 110,
        CertificateRejected = 111,
    };
    // Why InsecureServer was raised.
    enum class Insecurity { NoTls, EhloRefused, StartTlsRefused };
    // What the client waits for, as Waiting reports it.
    enum class Wait {
        Replies,      // the server's replies to commands, after the secure connection began
        Tls,          // the server's side of the TLS handshake
        Message,      // the server taking the message's bytes
        Stalled,      // the same, while it has taken nothing for a few seconds
        FinalReply,   // the server's reply once it has the whole message
    };

    // Resolves name and calls done once, on the event loop, with its addresses (none when it
    // failed, with the reason in words); nothing after context is gone.
    using Lookup = std::function<void(const QString& name, QObject* context,
                                      std::function<void(const QList<QHostAddress>&, const QString& error)> done)>;
    // Replaces the system's lookup for every client; an empty one restores it.
    static void SetLookup(Lookup lookup);

    explicit SmtpSocket(QObject* parent = nullptr);
    ~SmtpSocket() override;

    QString Address;
    int Port = 0;          // 0 means 25
    int ImplicitTlsPort = 465;   // the port whose connection is TLS from its first byte
    QString Username;      // empty: no login
    QString Password;
    QList<std::shared_ptr<EmailMessage>> Messages;

    // Connects and sends every queued e-mail in turn, on a new connection (an earlier one
    // is closed without events).
    void SendMail();
    // Closes the connection at once; no event follows. True when the message was being
    // written at that moment.
    bool Close();
    // True between the server's 354 and the moment the server's side took the last byte.
    bool Writing() const { return mState == State::Data; }
    // True once the server's side took the whole message, until its reply to it.
    bool AwaitingFinalReply() const { return mState == State::DataEnd; }
    int LastErrorCode() const { return mLastError; }
    // The reason of the last Error event in words (the connection's own error text).
    QString LastErrorText() const { return mLastErrorText; }

    // Limits in milliseconds: for the greeting, for each reply, for the reply to the final
    // dot, and for the server taking more of the message (restarted whenever it does).
    void SetTimeouts(int greetingMs, int replyMs, int finalReplyMs, int dataBlockMs = 3 * 60 * 1000);
    void AddTrustedCertificate(const QSslCertificate& certificate) { mExtraTrust << certificate; }

    // Events, in the order a send meets them.
    std::function<void(const QString& greeting)> ConnectionEstablished;
    // Bytes of the message the server's side has taken and those it has not; true abandons
    // the send.
    std::function<bool(qint64 sent, qint64 left)> SendProgress;
    // What the client waits for from now on.
    std::function<void(Wait what)> Waiting;
    std::function<void(const EmailMessage&)> MessageSent;
    std::function<void()> MailSent;
    std::function<void(int code, const QString& text, const EmailMessage&)> ServerError;
    std::function<void()> Error;
    std::function<void(bool userAborted)> SendComplete;
    std::function<void(Insecurity why)> InsecureServer;
    // The message was dropped unsent: the server does not take this address as it is.
    std::function<void(const QString& address, const EmailMessage&)> UnsendableAddress;

private:
    enum class State {
        Idle, Greeting, Hello, StartTls, TlsHandshake, AuthLogin, AuthUser,
        AuthPassword, AuthPlain, MailFrom, RcptTo, DataStart, Data, DataEnd, Reset, Quit
    };
    void connectTo(const QList<QHostAddress>& addresses);
    void connectNext();
    void readReplies();
    void notSmtp(const QString& why);
    void reply(int code, const QStringList& lines);
    void sayHello();
    QByteArray hostLiteral() const;
    void authenticate(const QStringList& capabilities);
    void startMessage();
    void nextRecipient();
    void writeMore();
    void written(qint64 bytes);
    // Takes note of the bytes the server's side took since the last time.
    void progress();
    qint64 takenBytes() const;
    bool wholeMessageOut() const;
    void earlyReply(int code, const QString& text);
    void waiting(Wait what);
    void refused(int code, const QString& text);
    void insecure(Insecurity why);
    void finishQueue();
    void fail(int code, const QString& text);
    void socketError();
    void command(const QByteArray& line, int timeoutMs = -1);
    void dropConnection();
    // Lets the connection's socket go: destroyed from the event loop once no handler runs.
    void retireSocket();
    void destroyRetired();
    bool tlsDone() const;
    // Counts the handlers of ours running, so that no socket is destroyed under one.
    class Running;
    friend class Running;

    std::unique_ptr<QSslSocket> mSocket;
    State mState = State::Idle;
    int mLastError = NoError;
    QString mLastErrorText;
    int mRunning = 0;
    QList<QObject*> mRetired;   // sockets done with, destroyed once no handler runs
    QList<QHostAddress> mAddresses;   // the ones left to try
    quint16 mPort = 0;
    bool mUtf8 = false;         // the server offers SMTPUTF8
    bool mExtended = false;     // the greeting was EHLO
    QByteArray mBuffer;
    qsizetype mScanned = 0;     // mBuffer holds no line end before this
    QStringList mReplyLines;
    int mReplyCode = 0;         // of the reply's first line
    QTimer mTimeout;
    QTimer mPoll;               // looks at the bytes taken while the message goes out
    int mGreetingMs = 30000;
    int mReplyMs = 5 * 60 * 1000;
    int mFinalReplyMs = 10 * 60 * 1000;
    int mDataBlockMs = 3 * 60 * 1000;
    QList<QSslCertificate> mExtraTrust;
    bool mSslErrorsSeen = false;
    bool mImplicitTls = false;
    bool mAuthDone = false;
    bool mQuitSent = false;
    QStringList mPendingRecipients;
    QByteArray mData;
    qint64 mDataHanded = 0;     // given to the socket
    qint64 mDataWritten = 0;    // written by it
    qint64 mDataTaken = 0;      // taken by the server's side
    QElapsedTimer mLastTaken;   // since the server's side last took more
    bool mStalled = false;
    qint64 mWrittenBefore = 0;  // queued before the message, still to be written
    quint64 mGeneration = 0;   // grows with every connection, so stale callbacks stop
};

}  // namespace platform
