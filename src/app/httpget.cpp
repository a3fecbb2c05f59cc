#include "app/httpget.h"

#include <QEventLoop>
#include <QIODevice>
#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>

namespace brevanta
{

HttpAnswer httpGet(const QUrl &url, int timeoutMs, QIODevice *sink)
{
    HttpAnswer answer;
    QNetworkAccessManager manager;
    manager.setProxy(QNetworkProxy::NoProxy);
    QNetworkRequest request(url);
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    QNetworkReply *reply = manager.get(request);

    QEventLoop loop;
    QTimer idle;
    idle.setSingleShot(true);
    idle.setInterval(timeoutMs);
    QObject::connect(&idle, &QTimer::timeout, reply, [&] {
        answer.timedOut = true;
        reply->abort();
    });
    const auto statusOf = [reply] { return reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(); };
    // Takes what arrived so far: into the buffer, or into the sink for a 200.
    const auto take = [&] {
        const QByteArray data = reply->readAll();
        if (data.isEmpty())
            return;
        if (!sink) {
            answer.body += data;
            return;
        }
        if (statusOf() != 200)
            return;
        if (sink->write(data) != data.size()) {
            answer.error = QStringLiteral("The download could not be written: %1").arg(sink->errorString());
            reply->abort();
            return;
        }
        answer.written += data.size();
    };
    QObject::connect(reply, &QNetworkReply::metaDataChanged, &idle, [&idle] { idle.start(); });
    QObject::connect(reply, &QNetworkReply::readyRead, &idle, [&] {
        idle.start();
        take();
    });
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    idle.start();
    if (!reply->isFinished())
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    idle.stop();

    answer.status = statusOf();
    if (answer.error.isEmpty() && reply->isOpen())
        take();
    if (!answer.error.isEmpty())
        return answer;
    if (answer.timedOut) {
        answer.error = QStringLiteral("%1 gave no answer within %2 seconds.")
                           .arg(url.toDisplayString())
                           .arg(timeoutMs / 1000.0, 0, 'g', 3);
    } else if (reply->error() != QNetworkReply::NoError) {
        answer.error = reply->errorString();
    } else {
        // A connection closed early is an error even where the reply does not say so.
        bool known = false;
        const qint64 expected = reply->header(QNetworkRequest::ContentLengthHeader).toLongLong(&known);
        const qint64 received = sink ? answer.written : answer.body.size();
        if (known && answer.status == 200 && received != expected)
            answer.error =
                QStringLiteral("%1 sent %2 of %3 bytes.").arg(url.toDisplayString()).arg(received).arg(expected);
    }
    return answer;
}

} // namespace brevanta
