#pragma once

#include <QByteArray>
#include <QHostAddress>
#include <QString>
#include <QTcpServer>
#include <QTcpSocket>
#include <gtest/gtest.h>
#include <optional>

// A local HTTP server on 127.0.0.1 that answers every request with fixed
// bytes (and closes), or, with no answer, accepts and stays silent. Request
// collects what the client sent.
class TLocal_Server
{
public:
    explicit TLocal_Server(std::optional<QByteArray> answer, bool close_after = true)
    {
        EXPECT_TRUE(Server.listen(QHostAddress::LocalHost, 0));
        QObject::connect(&Server, &QTcpServer::newConnection, [this, answer, close_after] {
            while (QTcpSocket* s = Server.nextPendingConnection()) {
                QObject::connect(s, &QTcpSocket::readyRead, s, [this, s, answer, close_after] {
                    Request += s->readAll();
                    if (!answer || !Request.contains("\r\n\r\n"))
                        return;
                    s->write(*answer);
                    if (close_after)
                        s->disconnectFromHost();
                });
            }
        });
    }
    QString Base() const { return QStringLiteral("http://127.0.0.1:%1").arg(Server.serverPort()); }

    QTcpServer Server;
    QByteArray Request;
};
