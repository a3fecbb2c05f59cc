/*
 * Performs one blocking GET by running a local event loop until the reply finishes, guarded by
 * three timers: an idle timer restarted on each header or data arrival, an optional overall
 * deadline, and a delay before a modal progress window appears. Each chunk is counted against a
 * size limit and then buffered or written to the sink. After the loop, the flags left by the
 * timers, Cancel and the checks become one error text in a fixed order.
 */
#include "app/httpget.h"

#include <QDialog>
#include <QEventLoop>
#include <QIODevice>
#include <QLabel>
#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include <memory>

namespace brevanta
{

namespace
{
QString seconds(int ms)
{
    // Milliseconds as seconds with up to three significant digits: 10000 gives "10" and 2500 gives
    // "2.5".
    return QString::number(ms / 1000.0, 'g', 3);
}

// The modal progress window of a long request: its text, a bar and Cancel.
class ProgressWindow : public QDialog
{
public:
    ProgressWindow(const QString &text, qint64 expectedBytes) : m_expected(expectedBytes)
    {
        setObjectName(QStringLiteral("UpdateProgress"));
        setWindowTitle(QStringLiteral("Brevanta"));
        setWindowModality(Qt::ApplicationModal);
        setWindowFlag(Qt::WindowContextHelpButtonHint, false);
        auto *label = new QLabel(text, this);
        label->setObjectName(QStringLiteral("UpdateProgressLabel"));
        m_bar = new QProgressBar(this);
        m_bar->setObjectName(QStringLiteral("UpdateProgressBar"));
        // With a known size the bar counts in thousandths. A range of 0 to 0 makes Qt draw a busy
        // bar.
        m_bar->setRange(0, expectedBytes > 0 ? 1000 : 0);
        m_cancel = new QPushButton(QStringLiteral("Cancel"), this);
        m_cancel->setObjectName(QStringLiteral("UpdateProgressCancel"));
        auto *layout = new QVBoxLayout(this);
        layout->addWidget(label);
        layout->addWidget(m_bar);
        layout->addWidget(m_cancel, 0, Qt::AlignRight);
        setMinimumWidth(360);
    }
    QPushButton *cancelButton() const { return m_cancel; }
    void setReceived(qint64 bytes)
    {
        if (m_expected > 0)
            m_bar->setValue(static_cast<int>(qMin<qint64>(1000, bytes * 1000 / m_expected)));
    }

protected:
    // Closing the window is Cancel.
    void reject() override { m_cancel->click(); }

private:
    qint64 m_expected;
    QProgressBar *m_bar;
    QPushButton *m_cancel;
};
} // namespace

HttpAnswer httpGet(const QUrl &url, const HttpOptions &options, QIODevice *sink)
{
    HttpAnswer answer;
    QNetworkAccessManager manager;
    manager.setProxy(QNetworkProxy::NoProxy);
    QNetworkRequest request(url);
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    QNetworkReply *reply = manager.get(request);

    QEventLoop loop;
    bool overDeadline = false;
    bool userInput = false; // once the modal progress window shows
    QTimer idle, deadline, showProgress;
    idle.setSingleShot(true);
    idle.setInterval(options.idleTimeoutMs);
    // Each abort ends the reply, which emits finished and so quits the loop. The flags set first
    // tell the cause apart afterwards.
    QObject::connect(&idle, &QTimer::timeout, reply, [&] {
        answer.timedOut = true;
        reply->abort();
    });
    deadline.setSingleShot(true);
    QObject::connect(&deadline, &QTimer::timeout, reply, [&] {
        answer.timedOut = overDeadline = true;
        reply->abort();
    });
    std::unique_ptr<ProgressWindow> progress;
    if (!options.progressText.isEmpty()) {
        progress = std::make_unique<ProgressWindow>(options.progressText, options.expectedBytes);
        QObject::connect(progress->cancelButton(), &QPushButton::clicked, reply, [&] {
            answer.cancelled = true;
            reply->abort();
        });
        showProgress.setSingleShot(true);
        QObject::connect(&showProgress, &QTimer::timeout, &loop, [&] {
            progress->show();
            userInput = true;
            loop.quit(); // goes on with user input: the modal window takes it
        });
    }
    const auto statusOf = [reply] { return reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(); };
    qint64 received = 0;
    // Takes what arrived so far: into the buffer, or into the sink for a 200.
    const auto take = [&] {
        const QByteArray data = reply->readAll();
        // Once an error is recorded, later data is dropped, so a second limit or write error
        // cannot overwrite the first.
        if (data.isEmpty() || !answer.error.isEmpty())
            return;
        received += data.size();
        if (progress)
            progress->setReceived(received);
        // The limit applies to the running total. With maxBytes 100, chunks of 60 and 50 pass the
        // first and fail at 110, before the second chunk is stored.
        if (options.maxBytes >= 0 && received > options.maxBytes) {
            answer.error =
                QStringLiteral("%1 sent more than %2 bytes.").arg(url.toDisplayString()).arg(options.maxBytes);
            reply->abort();
            return;
        }
        if (!sink) {
            answer.body += data;
            return;
        }
        // With a sink, bodies of any other status are read and discarded. Only a 200 is written.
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
    if (options.deadlineMs > 0)
        deadline.start(options.deadlineMs);
    if (progress)
        showProgress.start(options.progressDelayMs);
    // The loop can quit before the reply ends, when the progress window shows, so it is entered
    // again and now lets user input through.
    while (!reply->isFinished())
        loop.exec(userInput ? QEventLoop::AllEvents : QEventLoop::ExcludeUserInputEvents);
    idle.stop();
    deadline.stop();
    showProgress.stop();
    progress.reset();

    answer.status = statusOf();
    // Data still waiting in the reply at the end is taken once more, unless an error already
    // stopped the transfer.
    if (answer.error.isEmpty() && reply->isOpen())
        take();
    if (!answer.error.isEmpty())
        return answer;
    // Causes are ranked in this order: a size or write error from above wins, then Cancel, the
    // deadline, idle silence, a network error, and last a short body.
    if (answer.cancelled) {
        answer.error = QStringLiteral("Cancelled.");
    } else if (overDeadline) {
        answer.error = QStringLiteral("%1 did not finish its answer within %2 seconds.")
                           .arg(url.toDisplayString(), seconds(options.deadlineMs));
    } else if (answer.timedOut) {
        answer.error = QStringLiteral("%1 gave no answer within %2 seconds.")
                           .arg(url.toDisplayString(), seconds(options.idleTimeoutMs));
    } else if (reply->error() != QNetworkReply::NoError) {
        answer.error = reply->errorString();
    } else {
        // A connection closed early is an error even where the reply does not say so.
        bool known = false;
        const qint64 expected = reply->header(QNetworkRequest::ContentLengthHeader).toLongLong(&known);
        const qint64 got = sink ? answer.written : answer.body.size();
        // Only a 200 with a Content-Length is checked. 900 bytes under a header of 1000 gives "...
        // sent 900 of 1000 bytes."
        if (known && answer.status == 200 && got != expected)
            answer.error = QStringLiteral("%1 sent %2 of %3 bytes.").arg(url.toDisplayString()).arg(got).arg(expected);
    }
    return answer;
}

} // namespace brevanta
