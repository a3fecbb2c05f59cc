#pragma once

#include <QByteArray>
#include <QElapsedTimer>
#include <QHash>
#include <QObject>
#include <QString>
#include <QStringList>

#include <memory>

namespace brevanta
{

// Listens on a connection of its own to a server database for the events
// its triggers post when another connection commits a change (see
// ChangeJournal::eventName), so the grids can follow other workstations.
//
// The Firebird client delivers events on a thread of its own: the delivery
// is handed to this object's thread (the GUI thread) as a queued call, where
// the counts are taken and the request is queued again for the next one.
// A listener that cannot start (the server's event port blocked, no such
// database) says so in the log and stays idle; the program works as before.
class ChangeListener : public QObject
{
    Q_OBJECT
public:
    explicit ChangeListener(QObject *parent = nullptr);
    ~ChangeListener() override;

    // Attaches to path as user and waits for the named events (at most 15).
    // The attaching happens on a thread of its own; isListening() is true
    // from here until it fails (the reason then in the log, lcDb, and in
    // lastError()), the connection ends, or stop(). False only for a wrong
    // list of events.
    bool start(const QString &path, const QString &user, const QString &password, const QStringList &events);
    // Cancels the request and detaches; nothing is delivered afterwards.
    void stop();
    bool isListening() const;
    QString lastError() const { return m_error; }

    // The state the client library's thread shares with the listener.
    struct Shared;

signals:
    // Events posted since the last delivery: each name with how many times
    // it was posted (only names posted at least once). The first delivery
    // after start may count posts from before it (the server then tells the
    // counts it had), so it says only that the tables may have changed.
    void posted(const QHash<QString, int> &counts, bool first);
    // The listener's connection ended on its own (the server stopped, the
    // network was cut); it listens no more until started again.
    void ended();

private:
    static void attachAndQueue(std::shared_ptr<Shared> shared, QByteArray file, QByteArray dpb, QByteArray eventBuffer);
    Q_INVOKABLE void started(const QString &error);
    Q_INVOKABLE void deliver();
    bool queue();
    void detach();

    std::shared_ptr<Shared> m_shared;
    QStringList m_events;
    QByteArray m_eventBuffer; // the counts as of the last delivery
    QString m_error;
    QString m_path;
    QElapsedTimer m_clock;
    bool m_first = true;
};

} // namespace brevanta
