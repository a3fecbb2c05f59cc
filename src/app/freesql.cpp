/*
 * Runs one free SQL statement from an administrator inside its own transaction and shows the
 * outcome. run checks the gate and the text, sorts the statement by its leading keyword into
 * structure or data, asks before a structure change, and turns any AppError from runInTransaction
 * into the database-trouble report. runInTransaction executes the statement and fills a
 * SqlResultWindow for a query. It commits a structure change, and for a data change asks whether
 * to commit. Every other path rolls back.
 */
#include "app/freesql.h"

#include "components/databasetrouble.h"
#include "core/errors.h"
#include "core/prompter.h"
#include "data/connection.h"
#include "data/datamodule.h"
#include "users/session.h"

#include <QHeaderView>
#include <QLabel>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStandardItemModel>
#include <QTableView>
#include <QVBoxLayout>

namespace brevanta
{

SqlResultWindow::SqlResultWindow(QWidget *parent) : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("SqlResultForm"));
    setWindowTitle(QStringLiteral("SQL result"));
    // The result window deletes itself when closed, so each run can leave its own window open
    // without piling up hidden ones.
    setAttribute(Qt::WA_DeleteOnClose);
    resize(700, 400);
    m_model = new QStandardItemModel(this);
    m_grid = new QTableView(this);
    m_grid->setObjectName(QStringLiteral("SqlResultGrid"));
    m_grid->setModel(m_model);
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_count = new QLabel(this);
    m_count->setObjectName(QStringLiteral("SqlResultCount"));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_count);
    layout->addWidget(m_grid, 1);
}

FreeSqlRunner::FreeSqlRunner(DataModule &dmod, QWidget *windowParent) : m_dmod(dmod), m_parent(windowParent) {}

FreeSqlRunner::StatementKind FreeSqlRunner::kindOf(const QString &sql)
{
    // Only the start of the text decides. Leading whitespace is skipped, and "SET GENERATOR" or
    // "SET STATISTICS" counts as structure. Any other SET, or text that starts with something
    // other than these keywords, falls to Data.
    static const QRegularExpression ddl(
        QStringLiteral(
            R"(^\s*(?:CREATE|ALTER|DROP|RECREATE|COMMENT|GRANT|REVOKE|DECLARE|SET\s+(?:GENERATOR|STATISTICS))\b)"),
        QRegularExpression::CaseInsensitiveOption);
    return ddl.match(sql).hasMatch() ? StatementKind::Structure : StatementKind::Data;
}

QString FreeSqlRunner::changedTable(const QString &sql)
{
    static const QRegularExpression write(
        QStringLiteral(
            R"(^\s*(?:INSERT\s+INTO|UPDATE\s+OR\s+INSERT\s+INTO|UPDATE|DELETE\s+FROM|MERGE\s+INTO)\s+("[^"]+"|[\w$]+))"),
        QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = write.match(sql);
    if (!m.hasMatch())
        return QString();
    const QString name = m.captured(1);
    // A quoted name comes back without its quotes and with its case kept, while an unquoted one is
    // upper-cased: "update items set ..." gives ITEMS, and UPDATE "Items" gives Items.
    return name.startsWith(QLatin1Char('"')) ? name.mid(1, name.size() - 2) : name.toUpper();
}

void FreeSqlRunner::run(const QString &sql)
{
    // The admin gate is checked before anything else, even before the empty-text check.
    if (!checkGate(Gate::Admin, m_dmod, prompter()))
        return;
    if (sql.trimmed().isEmpty())
        return;
    const StatementKind kind = kindOf(sql);
    if (kind == StatementKind::Structure &&
        !prompter().question(QStringLiteral("This statement changes the structure of the database:\n\n%1\n\nDo you "
                                            "want to run it?")
                                 .arg(sql.trimmed())))
        return;
    try {
        runInTransaction(sql, kind);
    } catch (const AppError &e) {
        reportDatabaseError(m_dmod, e, QStringLiteral("The SQL statement"));
    }
}

void FreeSqlRunner::runInTransaction(const QString &sql, StatementKind kind)
{
    QSqlDatabase db = Connection::database(m_dmod.connectionName());
    if (!db.transaction())
        throw DbError(Connection::engineText(db.lastError()), sql);
    // Ends the transaction on every path: commit only when asked to.
    bool committed = false;
    auto finish = [&](bool commit) {
        if (commit) {
            if (!db.commit()) {
                const QString text = Connection::engineText(db.lastError());
                db.rollback();
                throw DbError(text, sql);
            }
            // Set only after a successful commit, so the catch below skips its rollback for a
            // transaction that has already ended.
            committed = true;
        } else {
            db.rollback();
        }
    };
    try {
        QSqlQuery q(db);
        q.setForwardOnly(true);
        if (!q.exec(sql))
            throw DbError(Connection::engineText(q.lastError()), sql);
        if (q.isSelect()) {
            auto *window = new SqlResultWindow(m_parent);
            const QSqlRecord record = q.record();
            QStringList headers;
            for (int c = 0; c < record.count(); ++c)
                headers << record.fieldName(c);
            window->model()->setHorizontalHeaderLabels(headers);
            int rows = 0;
            while (q.next()) {
                QList<QStandardItem *> items;
                for (int c = 0; c < record.count(); ++c) {
                    const QVariant v = q.value(c);
                    auto *item = new QStandardItem(v.isNull() ? QString() : v.toString());
                    item->setEditable(false);
                    items << item;
                }
                window->model()->appendRow(items);
                ++rows;
            }
            // An error met while fetching rows shows up here rather than from exec. Throwing sends
            // it to the rollback below.
            if (q.lastError().isValid())
                throw DbError(Connection::engineText(q.lastError()), sql);
            q.finish();
            finish(false); // reading changes nothing
            window->countLabel()->setText(rows == 1 ? QStringLiteral("1 row") : QStringLiteral("%1 rows").arg(rows));
            window->show();
            return;
        }
        // Read before q.finish(). Zero, or a negative count when the engine cannot tell, both lead
        // to the rollback branch below.
        const int rows = q.numRowsAffected();
        q.finish();
        if (kind == StatementKind::Structure) {
            finish(true);
            return;
        }
        // For "DELETE FROM items" the messages say "of the table ITEMS". With no recognised table
        // the suffix is empty.
        const QString table = changedTable(sql);
        const QString where = table.isEmpty() ? QString() : QStringLiteral(" of the table %1").arg(table);
        if (rows <= 0) {
            finish(false);
            prompter().message(QStringLiteral("The statement changed no rows%1.").arg(where));
            return;
        }
        const QString count = rows == 1 ? QStringLiteral("1 row") : QStringLiteral("%1 rows").arg(rows);
        // Only an answer of 0, the first listed button "Commit", commits. Any other value rolls
        // back.
        const int answer = prompter().choice(
            QStringLiteral("The statement changed %1%2.\n\nDo you want to keep the change?").arg(count, where),
            {QStringLiteral("Commit"), QStringLiteral("Roll back")});
        finish(answer == 0);
    } catch (...) {
        if (!committed)
            db.rollback();
        throw;
    }
}

} // namespace brevanta
