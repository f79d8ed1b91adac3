#pragma once
// A mail server of the test's own on 127.0.0.1 (scripts/smtp-test-server.py on Debian's
// aiosmtpd), and certificates made for one run with openssl. What the server saw is read
// back from its folder: the dialogue, each message's envelope, headers, text and
// attachment bytes as Python's email package decodes them.

#include <QByteArray>
#include <QJsonObject>
#include <QList>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

namespace zbtest {

struct Certificate {
    QString cert;   // PEM files
    QString key;
};
// A self-signed certificate whose subjectAltName is san ("IP:127.0.0.1", "DNS:...").
// Empty paths when openssl failed.
Certificate makeCertificate(const QString& dir, const QString& san);

class SmtpServer {
public:
    struct Options {
        QString tls = QStringLiteral("none");        // none, starttls, implicit
        QString auth = QStringLiteral("none");       // both, plain, login, none
        bool authWithoutTls = false;
        bool injectAfterStartTls = false;            // a forged reply sent along with STARTTLS's 220
        QString refuse;                              // rcpt, rcpt-long (200 lines of 4 KB), data, auth, mail, mail-close (421 and
                                                     // the connection closed), ehlo, starttls
        QString behaviour = QStringLiteral("normal");  // normal, close, silent, slow-data, garbage, nul,
                                                       // mixed-codes, flood-lines, flood-endless-line, drip-lines,
                                                       // stall-data, early-reply (250 after the first bytes of DATA),
                                                       // drop-data (closes after 20 KB of DATA),
                                                       // stall-tls (no handshake after STARTTLS's 220)
        bool smtputf8 = false;                       // EHLO offers SMTPUTF8
        Certificate certificate;                     // made for 127.0.0.1 when empty and TLS is on
    };
    explicit SmtpServer(Options options);
    SmtpServer() : SmtpServer(Options{}) {}
    ~SmtpServer();

    // Empty when the server runs, else why not.
    QString start();
    int port() const { return mPort; }
    const Certificate& certificate() const { return mOptions.certificate; }
    QString dir() const { return mDir.path(); }

    QList<QJsonObject> dialogue() const;
    QStringList commands() const;   // "EHLO", "STARTTLS", "AUTH", "MAIL", ...
    int messageCount() const;
    QJsonObject message(int n) const;                 // 1-based
    QByteArray raw(int n) const;
    QByteArray attachment(int n, int k = 1) const;

private:
    Options mOptions;
    QTemporaryDir mDir;
    QProcess mProcess;
    int mPort = 0;
};

}  // namespace zbtest
