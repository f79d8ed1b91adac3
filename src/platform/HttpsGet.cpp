#include "platform/HttpsGet.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QTimer>
#include <QUrl>

namespace platform {

namespace {
QList<QSslCertificate>& trusted()
{
    static QList<QSslCertificate> certificates;
    return certificates;
}
}  // namespace

struct HttpsGet::Impl {
    QNetworkAccessManager manager;
    QPointer<QNetworkReply> reply;
    QObject context;   // owns the pending refusal of a non-https address
};

HttpsGet::HttpsGet() : d(std::make_unique<Impl>()) {}

HttpsGet::~HttpsGet() { Abort(); }

void HttpsGet::AddTrustedCertificate(const QByteArray& pem)
{
    trusted() += QSslCertificate::fromData(pem, QSsl::Pem);
}

bool HttpsGet::Busy() const { return d->reply != nullptr; }

void HttpsGet::Abort()
{
    const auto pending = d->context.findChildren<QTimer*>();
    for (QTimer* t : pending) delete t;
    if (QNetworkReply* r = d->reply) {
        d->reply = nullptr;
        r->disconnect();
        r->abort();
        r->deleteLater();
    }
}

void HttpsGet::Get(const QString& address)
{
    Abort();
    const QUrl url(address, QUrl::StrictMode);
    if (!url.isValid() || url.scheme() != QLatin1String("https") || url.host().isEmpty()) {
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
    QNetworkRequest request(url);
    QSslConfiguration ssl = QSslConfiguration::defaultConfiguration();
    // Adding certificates would turn off the loading of the system's roots: both are named.
    ssl.setCaCertificates(QSslConfiguration::systemCaCertificates() + trusted());
    ssl.setPeerVerifyMode(QSslSocket::VerifyPeer);
    request.setSslConfiguration(ssl);
    // Redirects only to other https addresses.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    QNetworkReply* r = d->manager.get(request);
    d->reply = r;
    QObject::connect(r, &QNetworkReply::finished, r, [this, r] {
        if (d->reply != r) return;
        d->reply = nullptr;
        r->deleteLater();
        const QVariant status = r->attribute(QNetworkRequest::HttpStatusCodeAttribute);
        if (status.isValid() && status.toInt() > 0) {
            Headers headers;
            for (const auto& pair : r->rawHeaderPairs()) headers << pair;
            const QByteArray body = r->readAll();
            if (PageReceived) PageReceived(r->url().toString(), status.toInt(), headers, body);
        } else if (Error) {
            Error(int(r->error()));
        }
    });
}

}  // namespace platform
