#pragma once

#include <QByteArray>
#include <QString>
#include <QUrl>

class QIODevice;

namespace brevanta
{

// How long one GET may take and what the user sees meanwhile.
struct HttpOptions {
    int idleTimeoutMs = 10000; // gives up when nothing arrives for this long
    int deadlineMs = 0;        // gives up when the whole answer takes longer; 0: no overall limit
    qint64 maxBytes = -1;      // refuses a body longer than this; -1: any length
    // Non-empty: a modal window "UpdateProgress" with this text, a progress
    // bar and Cancel appears after progressDelayMs; until then the wait takes
    // no user input, afterwards the window's modality keeps it from the rest.
    QString progressText;
    int progressDelayMs = 0;
    qint64 expectedBytes = 0; // the bar's full length; 0 shows a busy bar
};

// The answer of one GET.
struct HttpAnswer {
    int status = 0;     // the HTTP status, 0 when none arrived
    QByteArray body;    // the body, when it went to the buffer
    qint64 written = 0; // bytes written to the sink, when there was one
    QString error;      // empty when the whole answer arrived
    bool timedOut = false;
    bool cancelled = false; // the user pressed Cancel

    bool notFound() const { return status == 404; }
    bool ok() const { return error.isEmpty() && status == 200; }
};

// One GET (http or https) that waits for its answer, keeping the windows'
// paint and network events running. Without a sink the body goes to the
// answer's buffer; with one it is written there as it arrives, and only for
// the status 200. No proxy is used.
HttpAnswer httpGet(const QUrl &url, const HttpOptions &options, QIODevice *sink = nullptr);
inline HttpAnswer httpGet(const QUrl &url, int idleTimeoutMs, QIODevice *sink = nullptr)
{
    HttpOptions options;
    options.idleTimeoutMs = idleTimeoutMs;
    return httpGet(url, options, sink);
}

} // namespace brevanta
