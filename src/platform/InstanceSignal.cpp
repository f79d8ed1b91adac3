#include "platform/InstanceSignal.h"

#include "platform/Application.h"
#include "platform/NamedMutex.h"

#include <QLocalServer>
#include <QLocalSocket>

namespace platform::InstanceSignal {

namespace {

QString socketPath(const QString& name)
{
    QString path = NamedMutex::LockPath(name);
    path.chop(5);   // ".lock"
    return path + QStringLiteral(".knock");
}

}  // namespace

void Listen(const QString& name, std::function<void()> onKnock)
{
    static QLocalServer* server = nullptr;
    static std::function<void()> handler;
    handler = std::move(onKnock);
    if (server) return;
    server = new QLocalServer(QCoreApplication::instance());
    server->setSocketOptions(QLocalServer::UserAccessOption);
    const QString path = socketPath(name);
    // Only the copy that holds the program's lock listens, so a leftover socket is stale.
    QLocalServer::removeServer(path);
    server->listen(path);
    QObject::connect(server, &QLocalServer::newConnection, server, [] {
        while (QLocalSocket* peer = server->nextPendingConnection()) {
            // What the peer sends is not read: a knock carries no request.
            peer->disconnectFromServer();
            peer->deleteLater();
            if (handler) {
                if (auto* app = Application::Instance()) app->RunHandler(handler);
                else handler();
            }
        }
    });
}

bool Knock(const QString& name, int timeoutMs)
{
    QLocalSocket socket;
    socket.connectToServer(socketPath(name));
    if (!socket.waitForConnected(timeoutMs)) return false;
    socket.disconnectFromServer();
    return true;
}

}  // namespace platform::InstanceSignal
