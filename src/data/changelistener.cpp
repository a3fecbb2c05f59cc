#include "data/changelistener.h"

#include "core/logging.h"
#include "data/fbstatement.h"

#include <QElapsedTimer>
#include <QMetaObject>

#include <ibase.h>

#include <mutex>
#include <thread>
#include <vector>

namespace brevanta
{

// What the listener shares with the Firebird client's thread (the event
// callback) and with the thread that attaches. It outlives the listener:
// a callback or an attach still under way finds it stopped.
struct ChangeListener::Shared {
    std::mutex mutex;
    ChangeListener *owner = nullptr; // null once stopped
    isc_db_handle db = 0;
    ISC_LONG eventId = 0;
    ISC_LONG keeperId = 0;
    bool queued = false;
    bool keeperQueued = false;
    bool lost = false;
    bool starting = false; // the attaching thread still owns the handles
    bool pending = false;  // a delivery not yet taken
    QByteArray result;
};

namespace
{

// Stopped states stay allocated: the client library may still hold their
// address for a callback it is about to make.
std::vector<std::shared_ptr<void>> &graveyard()
{
    static std::vector<std::shared_ptr<void>> states;
    return states;
}

// An event parameter block: version 1, then per name its length, the name
// and its count (four bytes, least significant first).
QByteArray eventBlock(const QStringList &names, quint32 count = 0)
{
    QByteArray out(1, '\1');
    for (const QString &name : names) {
        const QByteArray n = name.toUtf8();
        out.append(static_cast<char>(n.size()));
        out.append(n);
        for (int i = 0; i < 4; ++i)
            out.append(static_cast<char>((count >> (8 * i)) & 0xff));
    }
    return out;
}

// The same names as block, each with count.
QByteArray eventBlock(const QByteArray &block, quint32 count)
{
    QByteArray out(1, '\1');
    int at = 1;
    while (at < block.size()) {
        const int length = static_cast<unsigned char>(block.at(at));
        out.append(block.mid(at, 1 + length));
        for (int i = 0; i < 4; ++i)
            out.append(static_cast<char>((count >> (8 * i)) & 0xff));
        at += 1 + length + 4;
    }
    return out;
}

// The counts of a block, in the order of its names.
std::vector<quint32> counts(const QByteArray &block)
{
    std::vector<quint32> out;
    int at = 1;
    while (at < block.size()) {
        const int length = static_cast<unsigned char>(block.at(at));
        at += 1 + length;
        if (at + 4 > block.size())
            break;
        quint32 value = 0;
        for (int i = 0; i < 4; ++i)
            value |= static_cast<quint32>(static_cast<unsigned char>(block.at(at + i))) << (8 * i);
        out.push_back(value);
        at += 4;
    }
    return out;
}

QByteArray parameterBlock(const QString &user, const QString &password)
{
    QByteArray dpb(1, static_cast<char>(isc_dpb_version1));
    auto add = [&dpb](char tag, const QByteArray &value) {
        dpb.append(tag);
        dpb.append(static_cast<char>(value.size()));
        dpb.append(value);
    };
    add(isc_dpb_user_name, user.toUtf8());
    add(isc_dpb_password, password.toUtf8());
    add(isc_dpb_lc_ctype, QByteArrayLiteral("UTF8"));
    return dpb;
}

} // namespace

extern "C" {
static void onEvents(void *arg, ISC_USHORT length, const ISC_UCHAR *updated)
{
    auto *shared = static_cast<ChangeListener::Shared *>(arg);
    std::lock_guard<std::mutex> lock(shared->mutex);
    shared->queued = false;
    if (!shared->owner)
        return;
    // No counts: the connection ended.
    if (updated && length > 0)
        shared->result = QByteArray(reinterpret_cast<const char *>(updated), length);
    else
        shared->lost = true;
    shared->pending = true;
    // Handed to the listener's thread; dropped there if it is gone by then.
    QMetaObject::invokeMethod(shared->owner, "deliver", Qt::QueuedConnection);
}

// The keeper's request waits for a count never reached: it only tells of
// the connection's end.
static void onKeeper(void *arg, ISC_USHORT length, const ISC_UCHAR *updated)
{
    auto *shared = static_cast<ChangeListener::Shared *>(arg);
    std::lock_guard<std::mutex> lock(shared->mutex);
    shared->keeperQueued = false;
    if (!shared->owner || (updated && length > 0))
        return;
    shared->lost = true;
    shared->pending = true;
    QMetaObject::invokeMethod(shared->owner, "deliver", Qt::QueuedConnection);
}
}

ChangeListener::ChangeListener(QObject *parent) : QObject(parent) {}

ChangeListener::~ChangeListener()
{
    stop();
}

bool ChangeListener::isListening() const
{
    return m_shared != nullptr;
}

bool ChangeListener::start(const QString &path, const QString &user, const QString &password, const QStringList &events)
{
    stop();
    m_error.clear();
    if (events.isEmpty() || events.size() > 15) {
        m_error = QStringLiteral("between 1 and 15 events can be asked for at once");
        return false;
    }
    m_events = events;
    m_eventBuffer = eventBlock(events);
    m_first = true;
    m_path = path;
    m_clock.start();
    auto shared = std::make_shared<Shared>();
    shared->owner = this;
    shared->starting = true;
    m_shared = shared;
    // Attached and asked on a thread of its own: a server whose event port
    // a firewall swallows keeps that thread waiting, never the program.
    std::thread(attachAndQueue, shared, path.toUtf8(), parameterBlock(user, password), m_eventBuffer).detach();
    return true;
}

void ChangeListener::attachAndQueue(std::shared_ptr<Shared> shared, QByteArray file, QByteArray dpb,
                                    QByteArray eventBuffer)
{
    ISC_STATUS_ARRAY status = {};
    QString error;
    isc_db_handle db = 0;
    ISC_LONG keeperId = 0, eventId = 0;
    bool keeperQueued = false, queued = false;
    if (isc_attach_database(status, 0, file.constData(), &db, static_cast<short>(dpb.size()), dpb.constData())) {
        error = firebirdStatusText(status);
    } else {
        // The server forgets an event, and what was posted for it, while
        // nobody waits for it: between a delivery and the next request the
        // keeper's request keeps waiting, so commits in that moment count.
        const QByteArray keeper = eventBlock(eventBuffer, 0x7fffffff);
        keeperQueued = !isc_que_events(status, &db, &keeperId, static_cast<short>(keeper.size()),
                                       reinterpret_cast<const ISC_UCHAR *>(keeper.constData()), onKeeper, shared.get());
        if (keeperQueued)
            queued =
                !isc_que_events(status, &db, &eventId, static_cast<short>(eventBuffer.size()),
                                reinterpret_cast<const ISC_UCHAR *>(eventBuffer.constData()), onEvents, shared.get());
        if (!queued)
            error = firebirdStatusText(status);
    }
    {
        std::lock_guard<std::mutex> lock(shared->mutex);
        shared->db = db;
        shared->keeperId = keeperId;
        shared->eventId = eventId;
        // A request that was answered already (or ended) waits no more.
        shared->keeperQueued = keeperQueued && !shared->lost;
        shared->queued = queued && !shared->pending;
        shared->starting = false;
        if (shared->owner) {
            QMetaObject::invokeMethod(shared->owner, "started", Qt::QueuedConnection, Q_ARG(QString, error));
            return;
        }
    }
    // Stopped meanwhile: the handles are this thread's to let go.
    ISC_STATUS_ARRAY ignored = {};
    if (queued)
        isc_cancel_events(ignored, &db, &eventId);
    if (keeperQueued)
        isc_cancel_events(ignored, &db, &keeperId);
    if (db)
        isc_detach_database(ignored, &db);
}

void ChangeListener::started(const QString &error)
{
    if (!m_shared)
        return;
    if (!error.isEmpty()) {
        m_error = error;
        qCDebug(lcDb).noquote() << "no change events from" << m_path << ":" << error;
        detach();
        return;
    }
    qCDebug(lcDb).noquote() << "listening for changes on" << m_path << "after" << m_clock.elapsed() << "ms";
    deliver();
}

bool ChangeListener::queue()
{
    ISC_STATUS_ARRAY status = {};
    {
        std::lock_guard<std::mutex> lock(m_shared->mutex);
        m_shared->queued = true;
    }
    // Not under the lock: the client may call back before it returns.
    if (isc_que_events(status, &m_shared->db, &m_shared->eventId, static_cast<short>(m_eventBuffer.size()),
                       reinterpret_cast<const ISC_UCHAR *>(m_eventBuffer.constData()), onEvents, m_shared.get())) {
        std::lock_guard<std::mutex> lock(m_shared->mutex);
        m_shared->queued = false;
        m_error = firebirdStatusText(status);
        return false;
    }
    return true;
}

void ChangeListener::deliver()
{
    if (!m_shared)
        return;
    QByteArray result;
    bool lost = false;
    {
        std::lock_guard<std::mutex> lock(m_shared->mutex);
        // While the thread that attaches still holds the handles, started() comes back for it.
        if (m_shared->starting || !m_shared->pending)
            return;
        m_shared->pending = false;
        result = m_shared->result;
        lost = m_shared->lost;
    }
    if (lost || result.size() != m_eventBuffer.size()) {
        m_error = QStringLiteral("the connection ended");
        qCDebug(lcDb).noquote() << "change events ended: the listener's connection ended";
        detach();
        emit ended();
        return;
    }
    const std::vector<quint32> before = counts(m_eventBuffer), after = counts(result);
    QHash<QString, int> changed;
    for (size_t i = 0; i < after.size() && i < before.size() && i < static_cast<size_t>(m_events.size()); ++i)
        if (after[i] != before[i])
            changed.insert(m_events[static_cast<int>(i)], static_cast<int>(after[i] - before[i]));
    m_eventBuffer = result;
    // Armed again before anything is done with these, so nothing posted
    // meanwhile is missed.
    if (!queue()) {
        qCDebug(lcDb).noquote() << "change events ended:" << m_error;
        detach();
        emit ended();
        return;
    }
    const bool first = m_first;
    m_first = false;
    if (!changed.isEmpty())
        emit posted(changed, first);
}

void ChangeListener::stop()
{
    if (!m_shared)
        return;
    detach();
    qCDebug(lcDb).noquote() << "stopped listening for changes";
}

void ChangeListener::detach()
{
    std::shared_ptr<Shared> shared = std::move(m_shared);
    m_shared.reset();
    if (!shared)
        return;
    bool queued = false, keeperQueued = false;
    {
        std::lock_guard<std::mutex> lock(shared->mutex);
        shared->owner = nullptr;
        if (shared->starting) {
            graveyard().push_back(shared);
            return; // the attaching thread lets go of what it gets
        }
        queued = shared->queued && !shared->lost;
        keeperQueued = shared->keeperQueued && !shared->lost;
    }
    ISC_STATUS_ARRAY status = {};
    if (queued)
        isc_cancel_events(status, &shared->db, &shared->eventId);
    if (keeperQueued)
        isc_cancel_events(status, &shared->db, &shared->keeperId);
    if (shared->db) {
        ISC_STATUS_ARRAY detachStatus = {};
        isc_detach_database(detachStatus, &shared->db);
    }
    graveyard().push_back(shared);
}

} // namespace brevanta
