#pragma once

#include <QByteArray>
#include <QHostAddress>
#include <QString>
#include <QTcpServer>
#include <QTcpSocket>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <optional>

// A local HTTP server on 127.0.0.1 that answers every request with fixed
// bytes (and closes), or, with no answer, accepts and stays silent. The
// answer may also be chosen per request from its head (request line and
// headers). Request collects what the clients sent, over all connections.
class TLocal_Server
{
public:
    using TAnswer = std::function<std::optional<QByteArray>(const QByteArray& head)>;

    explicit TLocal_Server(std::optional<QByteArray> answer, bool close_after = true)
        : TLocal_Server(TAnswer([answer](const QByteArray&) { return answer; }), close_after)
    {}

    explicit TLocal_Server(TAnswer answer, bool close_after = true)
    {
        EXPECT_TRUE(Server.listen(QHostAddress::LocalHost, 0));
        QObject::connect(&Server, &QTcpServer::newConnection, [this, answer, close_after] {
            while (QTcpSocket* s = Server.nextPendingConnection()) {
                // What this connection sent and no answer has taken yet.
                auto pending = std::make_shared<QByteArray>();
                QObject::connect(s, &QTcpSocket::readyRead, s, [this, s, answer, close_after, pending] {
                    const QByteArray data = s->readAll();
                    Request += data;
                    *pending += data;
                    qsizetype end;
                    while ((end = pending->indexOf("\r\n\r\n")) >= 0) {
                        const QByteArray head = pending->left(end + 4);
                        pending->remove(0, end + 4);
                        const std::optional<QByteArray> reply = answer(head);
                        if (!reply)
                            return;
                        s->write(*reply);
                        if (close_after) {
                            s->disconnectFromHost();
                            return;
                        }
                    }
                });
            }
        });
    }
    QString Base() const { return QStringLiteral("http://127.0.0.1:%1").arg(Server.serverPort()); }

    QTcpServer Server;
    QByteArray Request;
};
