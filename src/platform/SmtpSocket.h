#pragma once
// The framework's SMTP client, on QSslSocket: a queue of e-mails sent over one connection
// by SendMail, which returns at once; the course of the send arrives as events on the
// event loop.
//
// Safety: with a user name set, the client greets with EHLO and authenticates only over
// TLS (STARTTLS when offered, or implicit TLS on port 465); a server that offers no TLS
// or refuses EHLO gets neither AUTH nor MAIL but QUIT, and InsecureServer says why.
// Certificates are verified against the system's trusted ones, plus any added through
// AddTrustedCertificate or the PEM file named by ZB_SMTP_CA_FILE; verification is never
// turned off. Without a user name the client greets with HELO (TLS only on port 465).
// The password never reaches a trace or an error text.
//
// An address other than plain ASCII goes out only to a server whose EHLO offers SMTPUTF8
// (the client then greets with EHLO even without a user name); otherwise the message is
// dropped before its MAIL FROM and UnsendableAddress names the address.
//
// Host names are resolved through Lookup, which a test may replace so that it asks no
// name server. A socket of the connection lives until no handler of this client is
// running any more, so an event handler may open a modal dialog.

#include <QByteArray>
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
    // True between the server's 354 and the moment the message's last byte was written.
    bool Writing() const { return mState == State::Data; }
    // True once the whole message was written, until the server's reply to it.
    bool AwaitingFinalReply() const { return mState == State::DataEnd; }
    int LastErrorCode() const { return mLastError; }
    // The reason of the last Error event in words (the connection's own error text).
    QString LastErrorText() const { return mLastErrorText; }

    // Limits in milliseconds: for the greeting, for each reply, for the reply to the final dot.
    void SetTimeouts(int greetingMs, int replyMs, int finalReplyMs);
    void AddTrustedCertificate(const QSslCertificate& certificate) { mExtraTrust << certificate; }

    // Events, in the order a send meets them.
    std::function<void(const QString& greeting)> ConnectionEstablished;
    // Bytes of the message written to the connection and left to write; true abandons the send.
    std::function<bool(qint64 sent, qint64 left)> SendProgress;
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
    QTimer mTimeout;
    int mGreetingMs = 30000;
    int mReplyMs = 5 * 60 * 1000;
    int mFinalReplyMs = 10 * 60 * 1000;
    QList<QSslCertificate> mExtraTrust;
    bool mSslErrorsSeen = false;
    bool mImplicitTls = false;
    bool mAuthDone = false;
    bool mQuitSent = false;
    QStringList mPendingRecipients;
    QByteArray mData;
    qint64 mDataHanded = 0;     // given to the socket
    qint64 mDataWritten = 0;    // written by it
    qint64 mWrittenBefore = 0;  // queued before the message, still to be written
    quint64 mGeneration = 0;   // grows with every connection, so stale callbacks stop
};

}  // namespace platform
