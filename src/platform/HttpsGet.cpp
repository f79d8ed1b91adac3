/*
 * Fetches a page by GET and parses the reply as it arrives. Get starts the deadline and connectTo
 * opens the socket; what arrives is gathered in `in`, which parse() works through phase by phase,
 * stopping when it needs more. A redirect goes from afterHeaders() back to connectTo under the
 * same deadline. Unless aborted, a request that got as far as a socket ends in done() or fail(),
 * which drop the socket before calling back; the handlers therefore compare `socket` with their
 * own before going on.
 */
#include "platform/HttpsGet.h"

#include <QNetworkReply>
#include <QPointer>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslError>
#include <QSslSocket>
#include <QTimer>
#include <QUrl>

// HTTP/1.1 over a TLS socket of its own, read as it arrives: the network access manager of
// this Qt keeps a reply's headers however long they run, and gives no way to bound them.

namespace platform {

namespace {
// One list for the whole program; connectTo reads it for every connection, so a certificate added
// later holds from the next one on.
QList<QSslCertificate>& trusted()
{
    static QList<QSslCertificate> certificates;
    return certificates;
}

constexpr qsizetype kMaxLine = 8 * 1024;         // a status, header or chunk-size line
constexpr qsizetype kMaxHeaderBytes = 64 * 1024;  // all of a reply's headers
constexpr int kMaxHeaders = 100;

bool isCertificateError(const QSslError& e) { return e.error() != QSslError::NoError && e.error() != QSslError::UnspecifiedError; }
}  // namespace

// The state of one request at a time. connectTo resets what belongs to a single connection;
// `answered` and `redirects` span the redirects and are reset in Get.
struct HttpsGet::Impl {
    // Status, Headers, then Body, or ChunkSize, ChunkData and ChunkEnd in turn until a chunk of
    // size 0 leads to Trailers.
    enum class Phase { Status, Headers, Body, ChunkSize, ChunkData, ChunkEnd, Trailers };

    HttpsGet* owner = nullptr;
    QObject context;   // owns the pending refusal of a non-https address
    QPointer<QSslSocket> socket;
    QTimer deadline;
    qint64 maxBytes = 1024 * 1024;
    int timeoutMs = 30 * 1000;
    QString lastError;
    // The request under way.
    QUrl url;
    int redirects = 0;
    bool answered = false;   // some of a reply has come
    QList<QSslError> sslErrors;
    QByteArray in;           // read, not yet parsed
    Phase phase = Phase::Status;
    int status = 0;
    Headers headers;
    qsizetype headerBytes = 0;
    qint64 length = -1;      // the body's length when given
    bool chunked = false;
    qint64 chunkLeft = 0;
    QByteArray body;

    void drop()
    {
        // `socket` is cleared and the signals are cut before abort(), which could otherwise run
        // the disconnected handler and report an error for a request given up. deleteLater, as
        // this can run inside one of the socket's own signals.
        if (QSslSocket* s = socket) {
            socket = nullptr;
            s->disconnect();
            s->abort();
            s->deleteLater();
        }
    }
    void stop()
    {
        drop();
        deadline.stop();
    }
    void fail(int code, const QString& why)
    {
        stop();
        lastError = why;
        // Last, with the text already set and nothing running: the callback may read LastErrorText
        // or start another Get.
        if (owner->Error) owner->Error(code);
    }
    void done()
    {
        stop();
        // Taken out first, since a Get made from the callback clears both while they are being
        // delivered.
        const QByteArray content = std::exchange(body, {});
        const Headers h = std::exchange(headers, {});
        if (owner->PageReceived) owner->PageReceived(url.toString(), status, h, content);
    }
    void notHttp(const QString& why) { fail(QNetworkReply::ProtocolFailure, QStringLiteral("The website's reply is not HTTP: ") + why); }
    void tooLarge()
    {
        fail(TooLarge, QStringLiteral("The website's reply is larger than the %1 KB it may be.").arg(maxBytes / 1024));
    }

    void connectTo(const QUrl& target)
    {
        drop();
        url = target;
        in.clear();
        phase = Phase::Status;
        status = 0;
        headers.clear();
        headerBytes = 0;
        length = -1;
        chunked = false;
        body.clear();
        sslErrors.clear();
        auto* s = new QSslSocket(&context);
        socket = s;
        QSslConfiguration ssl = QSslConfiguration::defaultConfiguration();
        // Adding certificates would turn off the loading of the system's roots: both are named.
        ssl.setCaCertificates(QSslConfiguration::systemCaCertificates() + trusted());
        ssl.setPeerVerifyMode(QSslSocket::VerifyPeer);
        s->setSslConfiguration(ssl);
        s->setReadBufferSize(64 * 1024);
        QObject::connect(s, &QSslSocket::encrypted, s, [this, s] {
            QByteArray path = url.path(QUrl::FullyEncoded).toLatin1();
            if (path.isEmpty()) path = "/";
            if (url.hasQuery()) path += '?' + url.query(QUrl::FullyEncoded).toLatin1();
            QByteArray host = url.host(QUrl::FullyEncoded).toLatin1();
            if (host.contains(':')) host = '[' + host + ']';
            if (url.port() > 0) host += ':' + QByteArray::number(url.port());
            // Nothing here decompresses, hence identity; close makes the end of the connection
            // mark the end of a body sent without a length.
            s->write("GET " + path + " HTTP/1.1\r\nHost: " + host +
                     "\r\nAccept: */*\r\nAccept-Encoding: identity\r\nConnection: close\r\n\r\n");
        });
        QObject::connect(s, &QSslSocket::readyRead, s, [this, s] {
            answered = true;
            // parse() may finish the request or follow a redirect, and `in` then no longer belongs
            // to this socket.
            while (socket == s && s->bytesAvailable() > 0) {
                in += s->read(64 * 1024);
                parse();
            }
        });
        // Only noted: the errors are not ignored, so the handshake fails, and the errorOccurred
        // handler picks its words from this list.
        QObject::connect(s, &QSslSocket::sslErrors, s, [this](const QList<QSslError>& errors) { sslErrors += errors; });
        QObject::connect(s, &QSslSocket::disconnected, s, [this, s] {
            if (socket != s) return;
            in += s->readAll();
            // The last bytes may complete the reply, so they are parsed before the closing is
            // judged.
            parse();
            if (socket != s) return;
            // A body without a length ends with the connection.
            if (phase == Phase::Body && length < 0) done();
            else
                fail(QNetworkReply::RemoteHostClosedError,
                     QStringLiteral("The website closed the connection before its reply was whole."));
        });
        QObject::connect(s, &QSslSocket::errorOccurred, s, [this, s](QAbstractSocket::SocketError e) {
            if (socket != s || e == QAbstractSocket::RemoteHostClosedError) return;   // the disconnect says it
            switch (e) {
            case QAbstractSocket::ConnectionRefusedError:
                fail(QNetworkReply::ConnectionRefusedError, QStringLiteral("The website refused the connection."));
                break;
            case QAbstractSocket::HostNotFoundError:
                fail(QNetworkReply::HostNotFoundError, QStringLiteral("The website's address was not found."));
                break;
            case QAbstractSocket::SslHandshakeFailedError: {
                QString which;
                for (const QSslError& x : sslErrors)
                    if (isCertificateError(x)) {
                        which = x.errorString();
                        break;
                    }
                QString why = which.isEmpty() ? QStringLiteral("No secure connection to the website could be made: ") + s->errorString()
                                              : QStringLiteral("The website's certificate is not trusted: ") + which;
                if (!why.endsWith(QLatin1Char('.'))) why += QLatin1Char('.');
                fail(QNetworkReply::SslHandshakeFailedError, why);
                break;
            }
            case QAbstractSocket::NetworkError:
                fail(QNetworkReply::UnknownNetworkError, QStringLiteral("The network cannot be reached."));
                break;
            default: {
                QString why = QStringLiteral("The connection to the website failed: ") + s->errorString();
                if (!why.endsWith(QLatin1Char('.'))) why += QLatin1Char('.');
                fail(QNetworkReply::UnknownNetworkError, why);
                break;
            }
            }
        });
        s->connectToHostEncrypted(url.host(), quint16(url.port(443)));
    }

    // One line from `in`, without its end; false while it has not come whole.
    bool line(QByteArray& out)
    {
        const qsizetype end = in.indexOf('\n');
        // The limit holds for an unfinished line too, else one without an end would grow `in` on
        // and on. False also follows a failure, so callers simply return.
        if (end < 0) {
            if (in.size() > kMaxLine) notHttp(QStringLiteral("a line runs on for more than %1 KB.").arg(kMaxLine / 1024));
            return false;
        }
        if (end > kMaxLine) {
            notHttp(QStringLiteral("a line runs on for more than %1 KB.").arg(kMaxLine / 1024));
            return false;
        }
        out = in.left(end);
        if (out.endsWith('\r')) out.chop(1);
        in.remove(0, end + 1);
        return true;
    }

    bool takeBody(qint64 most)
    {
        const qint64 n = std::min<qint64>(most, in.size());
        // Checked before anything moves, so `body` stays within maxBytes: with a limit of 1000,
        // 900 held and 200 to take, nothing is added and the request fails.
        if (body.size() + n > maxBytes) {
            tooLarge();
            return false;
        }
        body += in.left(n);
        in.remove(0, n);
        return true;
    }

    void afterHeaders()
    {
        if (status >= 100 && status <= 199) {   // an interim reply: the real one follows
            phase = Phase::Status;
            headers.clear();
            return;
        }
        QByteArray location, encoding;
        bool hasLength = false;
        for (const auto& [name, value] : headers) {
            const QByteArray n = name.toLower();
            if (n == "location") location = value;
            else if (n == "transfer-encoding") encoding = value.toLower();
            else if (n == "content-length") {
                bool ok = false;
                const qint64 v = value.toLongLong(&ok);
                if (!ok || v < 0) return notHttp(QStringLiteral("its length is no number."));
                length = v;
                hasLength = true;
            }
        }
        // Without a Location such a status is handed on as an ordinary page.
        if ((status == 301 || status == 302 || status == 303 || status == 307 || status == 308) && !location.isEmpty()) {
            const QUrl next = url.resolved(QUrl::fromEncoded(location));
            if (next.scheme() != QLatin1String("https") || next.host().isEmpty())
                return fail(QNetworkReply::InsecureRedirectError,
                            QStringLiteral("The website redirected to an address that is not secure."));
            // Counted before the test, so MaxRedirects of them are followed and the next one
            // fails.
            if (++redirects > MaxRedirects)
                return fail(QNetworkReply::TooManyRedirectsError,
                            QStringLiteral("The website sent too many redirects (more than %1).").arg(MaxRedirects));
            return connectTo(next);
        }
        chunked = encoding.contains("chunked");
        if (chunked) {
            // The chunks tell where the body ends; a Content-Length given beside them is set
            // aside.
            length = -1;
            phase = Phase::ChunkSize;
            return;
        }
        if (hasLength && length > maxBytes) return tooLarge();
        phase = Phase::Body;
        if (hasLength && length == 0) done();
    }

    void parse()
    {
        // Any step may end the request or open another socket, so the loop goes on only while the
        // socket it began with is current. Returning to wait leaves `phase` and the rest of `in`
        // as they are for the next bytes.
        QSslSocket* const s = socket;
        QByteArray l;
        while (socket == s && s) {
            switch (phase) {
            case Phase::Status: {
                if (!line(l)) return;
                const QList<QByteArray> parts = l.split(' ');
                bool ok = false;
                // "HTTP/1.1 200 OK" gives 200; on a line without that start or a second part, ok
                // stays false and the reply is refused.
                status = parts.size() >= 2 && l.startsWith("HTTP/1.") ? parts[1].toInt(&ok) : 0;
                if (!ok || status < 100 || status > 999) return notHttp(QStringLiteral("its first line has no status."));
                headerBytes = l.size();
                phase = Phase::Headers;
                break;
            }
            case Phase::Headers:
            case Phase::Trailers: {
                if (!line(l)) return;
                // The 2 is for the line end that line() took off. Trailers add to the same count
                // as the headers.
                headerBytes += l.size() + 2;
                // The sizes are tested before a header is stored: a 101st gets in, and the line
                // after it, even the blank one, is refused.
                if (headerBytes > kMaxHeaderBytes || headers.size() > kMaxHeaders)
                    return notHttp(QStringLiteral("its headers run on for more than %1 KB or %2 lines.")
                                       .arg(kMaxHeaderBytes / 1024)
                                       .arg(kMaxHeaders));
                if (l.isEmpty()) {
                    if (phase == Phase::Trailers) return done();
                    afterHeaders();
                    break;
                }
                const qsizetype colon = l.indexOf(':');
                if (colon <= 0) return notHttp(QStringLiteral("a header line has no name."));
                if (phase == Phase::Headers) headers << qMakePair(l.left(colon).trimmed(), l.mid(colon + 1).trimmed());
                break;
            }
            case Phase::Body:
                if (length < 0) {
                    if (!takeBody(in.size())) return;
                    return;
                }
                // Takes no more than is missing: with a length of 10, 7 held and 5 waiting, 3 are
                // taken and the reply is whole.
                if (!takeBody(length - body.size())) return;
                if (body.size() == length) return done();
                return;
            case Phase::ChunkSize: {
                if (!line(l)) return;
                bool ok = false;
                // Hexadecimal, with anything after a semicolon dropped: "1A;x=y" is 26 bytes.
                chunkLeft = l.split(';').first().trimmed().toLongLong(&ok, 16);
                if (!ok || chunkLeft < 0) return notHttp(QStringLiteral("a chunk has no size."));
                // Subtracted rather than added, since a huge chunk size plus the body's could
                // overflow.
                if (chunkLeft > maxBytes - body.size()) return tooLarge();
                phase = chunkLeft == 0 ? Phase::Trailers : Phase::ChunkData;
                break;
            }
            case Phase::ChunkData: {
                const qint64 before = body.size();
                if (!takeBody(chunkLeft)) return;
                // A chunk can come in pieces: of 26 bytes with 10 here, 16 stay due and the phase
                // holds.
                chunkLeft -= body.size() - before;
                if (chunkLeft > 0) return;
                phase = Phase::ChunkEnd;
                break;
            }
            case Phase::ChunkEnd:
                if (!line(l)) return;
                if (!l.isEmpty()) return notHttp(QStringLiteral("a chunk runs on past its size."));
                phase = Phase::ChunkSize;
                break;
            }
        }
    }
};

HttpsGet::HttpsGet() : d(std::make_unique<Impl>())
{
    d->owner = this;
    d->deadline.setSingleShot(true);
    d->deadline.setTimerType(Qt::PreciseTimer);
    QObject::connect(&d->deadline, &QTimer::timeout, &d->context, [this] {
        d->fail(TimedOut, d->answered ? QStringLiteral("The website's reply did not come whole in time.")
                                      : QStringLiteral("The website did not answer."));
    });
}

HttpsGet::~HttpsGet() { Abort(); }

void HttpsGet::AddTrustedCertificate(const QByteArray& pem)
{
    trusted() += QSslCertificate::fromData(pem, QSsl::Pem);
}

bool HttpsGet::Busy() const { return d->socket != nullptr; }

void HttpsGet::SetLimits(qint64 maxBytes, int timeoutMs)
{
    // The size limit is read as a reply comes and so acts at once; the time limit is read by the
    // next Get.
    d->maxBytes = std::max<qint64>(maxBytes, 1);
    d->timeoutMs = std::max(timeoutMs, 1);
}

const QString& HttpsGet::LastErrorText() const { return d->lastError; }

void HttpsGet::Abort()
{
    // These carry refusals Get has yet to report; the socket is a child of `context` too but no
    // QTimer, and stop() deals with it. Neither callback runs.
    const auto pending = d->context.findChildren<QTimer*>(QString(), Qt::FindDirectChildrenOnly);
    for (QTimer* t : pending) delete t;
    d->stop();
}

void HttpsGet::Get(const QString& address)
{
    Abort();
    d->lastError.clear();
    d->answered = false;
    d->redirects = 0;
    const QUrl url(address, QUrl::StrictMode);
    if (!url.isValid() || url.scheme() != QLatin1String("https") || url.host().isEmpty()) {
        d->lastError = QStringLiteral("The address is not a secure (https) web address.");
        // Reported on the event loop, as every answer is.
        auto* t = new QTimer(&d->context);
        t->setSingleShot(true);
        QObject::connect(t, &QTimer::timeout, t, [this, t] {
            t->deleteLater();
            if (Error) Error(NotHttps);
        });
        t->start(0);
        return;
    }
    // Started before connecting, so the look-up and the handshake count against the time too, as
    // do redirects.
    d->deadline.start(d->timeoutMs);
    d->connectTo(url);
}

}  // namespace platform
