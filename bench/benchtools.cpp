/*
 * Measures the benchmark's figures: wall time as the best of several runs, the engine's bare cost
 * of a statement through the default connection with nothing kept, and memory figures read from
 * /proc/self/status. A failing statement throws DbError carrying the engine's text and the SQL.
 */
#include "benchtools.h"

#include "core/errors.h"
#include "data/connection.h"

#include <QElapsedTimer>
#include <QFile>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

#include <algorithm>

namespace brevanta::bench
{

double timeMs(const std::function<void()> &fn, int runs)
{
    // Any first run replaces this start value; with runs of zero or less the loop never runs and
    // this value is returned.
    double best = 1e18;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer t;
        t.start();
        fn();
        best = std::min(best, static_cast<double>(t.nsecsElapsed()) / 1e6);
    }
    return best;
}

void plainExec(const QString &sql)
{
    QSqlQuery q(Connection::database());
    if (!q.exec(sql))
        throw DbError(Connection::engineText(q.lastError()), sql);
}

qint64 plainFetch(const QString &sql)
{
    QSqlQuery q(Connection::database());
    q.setForwardOnly(true);
    if (!q.exec(sql))
        throw DbError(Connection::engineText(q.lastError()), sql);
    const int columns = q.record().count();
    qint64 rows = 0;
    while (q.next()) {
        for (int i = 0; i < columns; ++i)
            (void)q.value(i);
        ++rows;
    }
    return rows;
}

double memoryMb(const char *key)
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : f.readAll().split('\n'))
        if (line.startsWith(key))
            return line.mid(int(qstrlen(key))).trimmed().split(' ').first().toDouble() / 1024.0;
    return 0;
}

} // namespace brevanta::bench
