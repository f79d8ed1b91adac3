/*
 * Runs a Python mail server as a child process and reads back what it recorded. start() makes a
 * certificate if TLS needs one, turns the options into arguments and takes the port from the
 * server's standard output. After that the test learns what happened from the folder mDir, given
 * to the server as --dir: the reading methods parse its files anew on each call, so they show the
 * state at that moment. start() has to succeed before port() means anything.
 */
#include "support/SmtpServer.h"

#include "support/TestEnv.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>

namespace zbtest {

namespace {
QString python()
{
    return QFileInfo::exists(QStringLiteral("/usr/bin/python3")) ? QStringLiteral("/usr/bin/python3")
                                                                  : QStringLiteral("python3");
}

QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}
}  // namespace

Certificate makeCertificate(const QString& dir, const QString& san)
{
    // Keeps file names apart within this process: the first call gives cert-1.pem and
    // cert-1-key.pem, the next cert-2.pem and cert-2-key.pem, so one folder can hold several
    // certificates.
    static int serial = 0;
    const QString base = dir + QStringLiteral("/cert-%1").arg(++serial);
    const Certificate c{base + QStringLiteral(".pem"), base + QStringLiteral("-key.pem")};
    const int rc = run(QStringLiteral("openssl"),
                       {QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"), QStringLiteral("ec"),
                        QStringLiteral("-pkeyopt"), QStringLiteral("ec_paramgen_curve:prime256v1"), QStringLiteral("-nodes"),
                        QStringLiteral("-keyout"), c.key, QStringLiteral("-out"), c.cert, QStringLiteral("-days"),
                        QStringLiteral("2"), QStringLiteral("-subj"), QStringLiteral("/CN=zembrolt test"),
                        QStringLiteral("-addext"), QStringLiteral("subjectAltName=") + san});
    if (rc != 0) return {};
    return c;
}

SmtpServer::SmtpServer(Options options) : mOptions(std::move(options)) {}

SmtpServer::~SmtpServer()
{
    // Runs before the members are destroyed, so the server is killed while its folder still
    // exists.
    if (mProcess.state() != QProcess::NotRunning) {
        mProcess.kill();
        mProcess.waitForFinished(3000);
    }
}

QString SmtpServer::start()
{
    if (!mDir.isValid()) return QStringLiteral("no folder for the mail server");
    // A certificate the caller set is kept, which lets a test offer one made for another name.
    if (mOptions.tls != QLatin1String("none") && mOptions.certificate.cert.isEmpty()) {
        mOptions.certificate = makeCertificate(mDir.path(), QStringLiteral("IP:127.0.0.1"));
        if (mOptions.certificate.cert.isEmpty()) return QStringLiteral("openssl could not make a certificate");
    }
    QStringList args{sourceDir() + QStringLiteral("/scripts/smtp-test-server.py"), QStringLiteral("--dir"), mDir.path(),
                     QStringLiteral("--tls"), mOptions.tls, QStringLiteral("--auth"), mOptions.auth,
                     QStringLiteral("--behaviour"), mOptions.behaviour};
    if (!mOptions.certificate.cert.isEmpty())
        args << QStringLiteral("--cert") << mOptions.certificate.cert << QStringLiteral("--key") << mOptions.certificate.key;
    if (mOptions.authWithoutTls) args << QStringLiteral("--auth-without-tls");
    if (mOptions.injectAfterStartTls) args << QStringLiteral("--inject-after-starttls");
    if (!mOptions.refuse.isEmpty()) args << QStringLiteral("--refuse") << mOptions.refuse;
    if (mOptions.smtputf8) args << QStringLiteral("--smtputf8");
    // Errors stay out of standard output, where the port is read, and are kept for the message
    // below.
    mProcess.setProcessChannelMode(QProcess::SeparateChannels);
    mProcess.start(python(), args);
    if (!mProcess.waitForStarted(5000)) return QStringLiteral("the mail server did not start");
    QByteArray line;
    // Up to 100 rounds of 100 ms, so about ten seconds for a full line. Output is taken before the
    // state is checked, so a line from a server that has just ended still counts.
    for (int i = 0; i < 100 && !line.contains('\n'); ++i) {
        mProcess.waitForReadyRead(100);
        line += mProcess.readAllStandardOutput();
        if (mProcess.state() == QProcess::NotRunning) break;
    }
    mPort = line.trimmed().toInt();
    // toInt gives 0 for empty or non-numeric text, so a silent server and a bad line both end
    // here.
    if (mPort <= 0)
        return QStringLiteral("the mail server gave no port: ") + QString::fromLocal8Bit(mProcess.readAllStandardError());
    return {};
}

QList<QJsonObject> SmtpServer::dialogue() const
{
    QList<QJsonObject> out;
    // A newline after the last record leaves an empty piece, and a file that is not there gives no
    // records.
    for (const QByteArray& line : readAll(mDir.filePath(QStringLiteral("dialogue.jsonl"))).split('\n'))
        if (!line.isEmpty()) out << QJsonDocument::fromJson(line).object();
    return out;
}

QStringList SmtpServer::commands() const
{
    QStringList out;
    for (const QJsonObject& o : dialogue()) out << o.value(QStringLiteral("cmd")).toString();
    return out;
}

int SmtpServer::messageCount() const
{
    return int(QDir(mDir.path()).entryList({QStringLiteral("msg-*.json")}, QDir::Files).size());
}

QJsonObject SmtpServer::message(int n) const
{
    return QJsonDocument::fromJson(readAll(mDir.filePath(QStringLiteral("msg-%1.json").arg(n)))).object();
}

QByteArray SmtpServer::raw(int n) const { return readAll(mDir.filePath(QStringLiteral("msg-%1.eml").arg(n))); }

QByteArray SmtpServer::attachment(int n, int k) const
{
    return readAll(mDir.filePath(QStringLiteral("msg-%1-att-%2.bin").arg(n).arg(k)));
}

}  // namespace zbtest
