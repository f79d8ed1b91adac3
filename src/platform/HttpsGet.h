#pragma once
// An asynchronous HTTPS GET on the event loop. Certificates are always verified, against
// the system's authorities and any added with AddTrustedCertificate. Aborting or destroying
// the object cancels the request: no event follows. Every request is bounded: it ends as
// failed when its reply grows past the size limit or has not come whole within the time
// limit, and redirects are followed a few times only.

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
    static constexpr int TooLarge = -2;
    // The network's codes the request itself gives (QNetworkReply::NetworkError).
    static constexpr int TimedOut = 4;
    static constexpr int MaxRedirects = 5;

    HttpsGet();
    ~HttpsGet();
    HttpsGet(const HttpsGet&) = delete;
    HttpsGet& operator=(const HttpsGet&) = delete;

    // Any whole HTTP reply, whatever its status: the address that answered, status, headers, body.
    std::function<void(const QString& url, int status, const Headers& headers, const QByteArray& content)> PageReceived;
    // No whole HTTP reply: the network's error code (QNetworkReply::NetworkError), or one
    // of the codes above. LastErrorText says what failed.
    std::function<void(int code)> Error;

    // Starts a request; one that runs is aborted first. Only https addresses are fetched.
    void Get(const QString& url);
    void Abort();
    bool Busy() const;
    // For the requests started from then on: the most the reply (its body) may hold, and
    // how long the whole request may take.
    void SetLimits(qint64 maxBytes, int timeoutMs);
    // The last failure in a sentence for the user; empty when the last request got a reply.
    const QString& LastErrorText() const;

    // A certificate (PEM) trusted from then on, beside the system's authorities.
    static void AddTrustedCertificate(const QByteArray& pem);

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

}  // namespace platform
