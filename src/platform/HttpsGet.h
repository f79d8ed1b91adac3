#pragma once
// An asynchronous HTTPS GET on the event loop. Certificates are always verified, against
// the system's authorities and any added with AddTrustedCertificate. Aborting or destroying
// the object cancels the request: no event follows.

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>

#include <functional>
#include <memory>

namespace platform {

class HttpsGet {
public:
    using Headers = QList<QPair<QByteArray, QByteArray>>;
    // Error codes that are not the network's.
    static constexpr int NotHttps = -1;

    HttpsGet();
    ~HttpsGet();
    HttpsGet(const HttpsGet&) = delete;
    HttpsGet& operator=(const HttpsGet&) = delete;

    // Any HTTP reply, whatever its status: the address that answered, status, headers, body.
    std::function<void(const QString& url, int status, const Headers& headers, const QByteArray& content)> PageReceived;
    // No HTTP reply: the network's error code (QNetworkReply::NetworkError), or NotHttps.
    std::function<void(int code)> Error;

    // Starts a request; one that runs is aborted first. Only https addresses are fetched.
    void Get(const QString& url);
    void Abort();
    bool Busy() const;

    // A certificate (PEM) trusted from then on, beside the system's authorities.
    static void AddTrustedCertificate(const QByteArray& pem);

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

}  // namespace platform
