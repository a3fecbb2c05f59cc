#pragma once

#include <QByteArray>
#include <QString>
#include <QUrl>

class QIODevice;

namespace brevanta
{

// The answer of one GET.
struct HttpAnswer {
    int status = 0;     // the HTTP status, 0 when none arrived
    QByteArray body;    // the body, when it went to the buffer
    qint64 written = 0; // bytes written to the sink, when there was one
    QString error;      // empty when the whole answer arrived
    bool timedOut = false;

    bool notFound() const { return status == 404; }
    bool ok() const { return error.isEmpty() && status == 200; }
};

// One GET over plain HTTP that waits for its answer, keeping the window's
// paint and network events running but no user input. Without a sink the
// body goes to the answer's buffer; with one it is written there as it
// arrives, and only for the status 200. The request gives up when nothing
// arrives for timeoutMs milliseconds. No proxy is used.
HttpAnswer httpGet(const QUrl &url, int timeoutMs, QIODevice *sink = nullptr);

} // namespace brevanta
