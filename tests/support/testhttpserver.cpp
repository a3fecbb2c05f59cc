/*
 * Serves scripted HTTP answers on a loopback port. Each accepted socket is read until its request
 * head is complete, the path is looked up in the answer table, and the reply is written at once,
 * dripped by a timer, or withheld. Sockets left open are kept so they can be aborted when the
 * server ends.
 */
#include "testhttpserver.h"

#include <QSslServer>
#include <QTcpSocket>
#include <QTimer>

#include <memory>

namespace brevanta
{

TestHttpServer::TestHttpServer(const QSslConfiguration *tls)
{
    if (tls) {
        auto server = std::make_unique<QSslServer>();
        server->setSslConfiguration(*tls);
        m_server = std::move(server);
    } else {
        m_server = std::make_unique<QTcpServer>();
    }
    // Port 0 lets the system pick a free port, which address() reports.
    if (!m_server->listen(QHostAddress::LocalHost, 0))
        qFatal("the test HTTP server could not listen: %s", qPrintable(m_server->errorString()));
    // A TLS connection is pending only once its handshake is done.
    const auto take = [this] {
        while (QTcpSocket *socket = m_server->nextPendingConnection()) {
            // Parenting the socket to the server deletes it together with the server.
            socket->setParent(this);
            connect(socket, &QTcpSocket::readyRead, this, [this, socket] { serve(socket); });
            // Bytes that are already buffered are served now, because readyRead may not be emitted
            // again for them.
            if (socket->bytesAvailable() > 0)
                serve(socket);
        }
    };
    connect(m_server.get(), &QTcpServer::newConnection, this, take);
    connect(m_server.get(), &QTcpServer::pendingConnectionAvailable, this, take);
}

TestHttpServer::~TestHttpServer()
{
    for (QTcpSocket *socket : std::as_const(m_silent))
        socket->abort();
}

QString TestHttpServer::address() const
{
    const bool tls = qobject_cast<QSslServer *>(m_server.get()) != nullptr;
    return QStringLiteral("%1://127.0.0.1:%2")
        .arg(tls ? QStringLiteral("https") : QStringLiteral("http"))
        .arg(m_server->serverPort());
}

quint16 TestHttpServer::unusedPort()
{
    // The port is free once the probe closes; nothing here keeps it reserved.
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    const quint16 port = probe.serverPort();
    probe.close();
    return port;
}

void TestHttpServer::serve(QTcpSocket *socket)
{
    // The request is complete at its empty line; its first line names the path.
    if (socket->property("answered").toBool())
        return;
    // The head is collected across reads in a socket property; the answered flag makes later reads
    // on the same socket do nothing.
    const QByteArray head = socket->property("head").toByteArray() + socket->readAll();
    socket->setProperty("head", head);
    if (!head.contains("\r\n\r\n"))
        return;
    // For "GET /a HTTP/1.1" the path is "/a".
    const QList<QByteArray> first = head.left(head.indexOf("\r\n")).split(' ');
    const QString path = first.size() > 1 ? QString::fromLatin1(first.at(1)) : QString();
    socket->setProperty("answered", true);
    requests << path;

    Answer a = status(404);
    auto found = m_table.find(path);
    if (found != m_table.end() && !found->isEmpty())
        a = found->size() > 1 ? found->takeFirst() : found->first();
    if (a.silent) {
        m_silent << socket;
        return;
    }
    const char *reason = a.status == 200 ? "OK" : a.status == 404 ? "Not Found" : "Error";
    // A 10-byte body is announced as 1010 bytes.
    const qint64 length = a.cutShort ? a.body.size() + 1000 : a.body.size();
    QByteArray reply =
        "HTTP/1.1 " + QByteArray::number(a.status) + ' ' + reason + "\r\nContent-Type: application/octet-stream\r\n";
    if (!a.noLength)
        reply += "Content-Length: " + QByteArray::number(length) + "\r\n";
    reply += "Connection: close\r\n\r\n";
    if (a.dripMs > 0) {
        socket->write(reply);
        m_silent << socket;
        // The timer belongs to the socket and stops with it. After the body it keeps ticking
        // without writing, so the connection stays open.
        auto *timer = new QTimer(socket);
        auto sent = std::make_shared<qsizetype>(0);
        connect(timer, &QTimer::timeout, socket, [this, socket, body = a.body, sent] {
            if (*sent < body.size() && socket->state() == QAbstractSocket::ConnectedState) {
                socket->write(body.mid((*sent)++, 1));
                ++dripped;
            }
        });
        timer->start(a.dripMs);
        return;
    }
    socket->write(reply + a.body);
    socket->disconnectFromHost();
}

} // namespace brevanta
