// How the data module follows other workstations on a server database: the
// change events of the tables, told apart from this program's own writes,
// taken into the open datasets when no dialog is open.

#include "data/datamodule.h"

#include "core/errors.h"
#include "core/logging.h"
#include "data/changejournal.h"
#include "data/changelistener.h"
#include "data/changelogschema.h"
#include "data/clientdataset.h"
#include "data/connection.h"

#include <QTimer>

#include <utility>

namespace brevanta
{

bool DataModule::isListening() const
{
    return m_listener->isListening();
}

void DataModule::startListening()
{
    const QString path = Connection::path(m_connection);
    if (m_listener->isListening() || !Connection::isServerPath(path) || !Connection::isOpen(m_connection))
        return;
    QStringList events;
    m_ownSeen.clear();
    m_pending.clear();
    for (const ChangeLogSchema::LoggedTable &t : ChangeLogSchema::loggedTables()) {
        const QString table = QLatin1String(t.table);
        events << ChangeJournal::eventName(table);
        m_ownSeen.insert(table, ChangeJournal::rowsNoted(m_connection, table));
    }
    // A listener that cannot start leaves the program as it was: every
    // command still reads what the others wrote when it runs.
    m_listener->start(path, Connection::user(), Connection::password(), events);
}

void DataModule::stopListening()
{
    m_listener->stop();
    m_pending.clear();
    m_followRetry->stop();
}

void DataModule::eventsPosted(const QHash<QString, int> &counts, bool first)
{
    for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
        const QString table = ChangeJournal::eventTable(it.key());
        if (table.isEmpty())
            continue;
        const qint64 noted = ChangeJournal::rowsNoted(m_connection, table);
        if (first) {
            // The counts may be older than this program: the change counter
            // tells whether anything moved since the rows were read.
            m_ownSeen.insert(table, noted);
            if (!m_pending.contains(table))
                m_pending.insert(table, false);
            continue;
        }
        // This program's rows not yet set against the server's counts. The
        // trigger posts once per row and the server counts every post (a
        // commit's posts may come in more than one delivery): as long as
        // the server counted no more than those, this program wrote them and
        // refreshed itself already.
        const qint64 own = noted - m_ownSeen.value(table);
        const bool ours = own > 0 && it.value() <= own;
        m_ownSeen.insert(table, ours ? m_ownSeen.value(table) + it.value() : noted);
        if (ours)
            continue;
        m_pending.insert(table, true);
    }
    // A moment's grace gathers a burst of commits (a long import's posts
    // come in several deliveries) into one reading.
    if (!m_pending.isEmpty() && !m_followRetry->isActive())
        m_followRetry->start();
}

void DataModule::followPending()
{
    if (m_pending.isEmpty())
        return;
    if (m_followGate && !m_followGate()) {
        m_followRetry->start();
        return;
    }
    const QHash<QString, bool> pending = std::exchange(m_pending, {});
    QStringList followed;
    for (auto it = pending.cbegin(); it != pending.cend(); ++it) {
        const ChangeLogSchema::LoggedTable *table = ChangeLogSchema::loggedTable(it.key());
        if (!table)
            continue;
        bool read = false;
        for (ClientDataset *d : {dataset(table->kind), customDataset(table->kind)}) {
            if (!d || !d->isActive())
                continue;
            try {
                read = d->follow(it.value()) || read;
            } catch (const DbError &e) {
                // The next command tells the user what is wrong; a lost
                // connection ends the listening until it is connected again.
                qCDebug(lcDb).noquote() << "following" << it.key() << "failed:" << e.engineText();
                if (Connection::classify(e.engineText()) == Connection::Failure::ConnectionLost)
                    stopListening();
                return;
            }
        }
        if (read)
            followed << it.key();
    }
    followed.sort();
    if (followed.isEmpty())
        return;
    qCDebug(lcDb).noquote() << "took in other workstations' changes to" << followed.join(QStringLiteral(", "));
    emit othersFollowed(followed);
}

} // namespace brevanta
