#pragma once

#include <QByteArray>
#include <QHostAddress>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTcpServer>
#include <QTcpSocket>

#include <functional>

// A web server on 127.0.0.1 for one test: it records every request it reads whole and
// answers it with `response` (raw bytes, then it closes the connection), or through
// `respond` when that is set, or not at all when `silent` is set.
class LocalHttpServer : public QObject {
public:
    struct Request {
        QByteArray requestLine;
        QByteArray head;
        QByteArray body;
    };

    LocalHttpServer()
    {
        server_.listen(QHostAddress::LocalHost, 0);
        connect(&server_, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket* socket = server_.nextPendingConnection()) {
                socket->setParent(this);
                connections.append(socket);
                connect(socket, &QTcpSocket::readyRead, this, [this, socket] { read(socket); });
            }
        });
    }

    [[nodiscard]] quint16 port() const { return server_.serverPort(); }
    [[nodiscard]] QString base() const { return QStringLiteral("http://127.0.0.1:%1").arg(port()); }

    // A whole reply with a status, a body and, unless told otherwise, its length.
    static QByteArray reply(int status, const QByteArray& body, bool withLength = true)
    {
        QByteArray out = "HTTP/1.1 " + QByteArray::number(status) + " Status\r\n";
        if (withLength) {
            out += "Content-Length: " + QByteArray::number(body.size()) + "\r\n";
        }
        return out + "Connection: close\r\n\r\n" + body;
    }

    QByteArray response = reply(200, "ok");
    bool silent = false;
    std::function<void(QTcpSocket*, const Request&)> respond;
    QList<Request> requests;
    QList<QPointer<QTcpSocket>> connections;

private:
    void read(QTcpSocket* socket)
    {
        QByteArray& buffer = buffers_[socket];
        buffer += socket->readAll();
        const qsizetype headEnd = buffer.indexOf("\r\n\r\n");
        if (headEnd < 0) {
            return;
        }
        Request request;
        request.head = buffer.left(headEnd);
        request.requestLine = request.head.left(request.head.indexOf("\r\n"));
        qsizetype length = 0;
        for (const QByteArray& line : request.head.split('\n')) {
            if (line.toLower().startsWith("content-length:")) {
                length = line.mid(15).trimmed().toLongLong();
            }
        }
        if (buffer.size() < headEnd + 4 + length) {
            return;
        }
        request.body = buffer.mid(headEnd + 4, length);
        buffer.remove(0, headEnd + 4 + length);
        requests.append(request);
        if (silent) {
            return;
        }
        if (respond) {
            respond(socket, request);
            return;
        }
        socket->write(response);
        socket->disconnectFromHost();
    }

    QTcpServer server_;
    QHash<QTcpSocket*, QByteArray> buffers_;
};
