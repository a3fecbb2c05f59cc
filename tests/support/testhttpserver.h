#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QObject>
#include <QStringList>
#include <QTcpServer>

#include <memory>

class QSslConfiguration;
class QTcpSocket;

namespace brevanta
{

// A small HTTP server on 127.0.0.1 for the tests, answering GET requests
// from a table. A path's answers are used in order and the last one again
// and again; a path without answers gets 404.
class TestHttpServer : public QObject
{
public:
    struct Answer {
        int status = 200;
        QByteArray body;
        // Accepts the request and never answers.
        bool silent = false;
        // Announces more bytes than the body has and closes after the body.
        bool cutShort = false;
        // Sends no Content-Length: the body ends where the connection closes.
        bool noLength = false;
        // Sends the head and then one byte of the body every dripMs, and
        // after the body (a long one) keeps the connection open.
        int dripMs = 0;
    };
    static Answer ok(const QByteArray &body) { return {200, body, false, false, false, 0}; }
    static Answer status(int code)
    {
        return {code, QByteArray("<html>") + QByteArray::number(code) + "</html>", false, false, false, 0};
    }
    static Answer silence() { return {200, {}, true, false, false, 0}; }
    static Answer cut(const QByteArray &body) { return {200, body, false, true, false, 0}; }
    static Answer withoutLength(const QByteArray &body) { return {200, body, false, false, true, 0}; }
    static Answer drip(const QByteArray &body, int ms) { return {200, body, false, false, false, ms}; }

    // With a TLS configuration (certificate and key) it answers https.
    explicit TestHttpServer(const QSslConfiguration *tls = nullptr);
    ~TestHttpServer() override;

    void answer(const QString &path, const QList<Answer> &answers) { m_table.insert(path, answers); }
    // "http://127.0.0.1:port" (or "https://...")
    QString address() const;
    // The paths asked for, in order.
    QStringList requests;
    // Bytes sent by dripping answers so far.
    qint64 dripped = 0;

    // A port on 127.0.0.1 that nothing listens on.
    static quint16 unusedPort();

private:
    void serve(QTcpSocket *socket);

    std::unique_ptr<QTcpServer> m_server;
    QHash<QString, QList<Answer>> m_table;
    QList<QTcpSocket *> m_silent;
};

} // namespace brevanta
