/*
 * A dialog that shows one record's change-log entries with one table row per logged field. `load`
 * reads the entries with `recordHistory`, shows list keys as names through a `LookupTexts` created
 * for that read, and labels fields through the caption callback when one is given. `showFor`
 * builds the dialog, loads it, and runs it modally only if loading succeeded.
 */
#include "history/historywindow.h"

#include "components/databasetrouble.h"
#include "core/errors.h"
#include "data/connection.h"
#include "data/datamodule.h"
#include "history/changehistory.h"

#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QTableWidget>
#include <QVBoxLayout>

namespace brevanta
{

HistoryWindow::HistoryWindow(DataModule &dmod, Kind kind, int recordId, ColumnCaption caption, QWidget *parent)
    : QDialog(parent), m_dmod(dmod), m_kind(kind), m_recordId(recordId), m_caption(std::move(caption)),
      m_table(new QTableWidget(this))
{
    setObjectName(QStringLiteral("HistoryWindow"));
    setWindowTitle(QStringLiteral("History of %1 %2").arg(ChangeHistory::kindNoun(kind)).arg(recordId));
    m_table->setObjectName(QStringLiteral("HistoryTable"));
    m_table->setColumnCount(6);
    m_table->setHorizontalHeaderLabels({QStringLiteral("Time"), QStringLiteral("Account"), QStringLiteral("Action"),
                                        QStringLiteral("Field"), QStringLiteral("Before"), QStringLiteral("After")});
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_table->verticalHeader()->hide();
    m_table->horizontalHeader()->setStretchLastSection(true);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_table);
    layout->addWidget(buttons);
    resize(820, 420);
}

// The table is cleared only after the read succeeds, so a failed read leaves earlier rows in
// place. Any `AppError` is reported and the method returns false.
bool HistoryWindow::load()
{
    try {
        const QSqlDatabase db = Connection::database(m_dmod.connectionName());
        const std::vector<ChangeHistory::Entry> entries = ChangeHistory::recordHistory(db, m_kind, m_recordId);
        ChangeHistory::LookupTexts lookups(db);
        m_table->setRowCount(0);
        const QLocale locale;
        for (const ChangeHistory::Entry &e : entries) {
            const QString time = locale.toString(e.time, QLocale::ShortFormat);
            const QString action = ChangeHistory::actionText(e.action);
            auto addRow = [&](const QString &field, const QString &before, const QString &after) {
                const int row = m_table->rowCount();
                m_table->insertRow(row);
                const QString cells[] = {time, e.account, action, field, before, after};
                for (int c = 0; c < 6; ++c)
                    m_table->setItem(row, c, new QTableWidgetItem(cells[c]));
            };
            // An entry with no decoded fields still gets one row, showing only its time, account
            // and action.
            if (e.fields.empty())
                addRow(QString(), QString(), QString());
            for (const ChangeHistory::FieldChange &f : e.fields) {
                // An added or deleted record lists its filled fields only.
                if (f.before.null && f.after.null)
                    continue;
                // Without a caption callback, the field is labelled by its raw column name.
                addRow(m_caption ? m_caption(m_kind, f.column) : f.column, lookups.text(m_kind, f.column, f.before),
                       lookups.text(m_kind, f.column, f.after));
            }
        }
        m_table->resizeColumnsToContents();
        return true;
    } catch (const AppError &e) {
        reportDatabaseError(m_dmod, e, QStringLiteral("Reading the history"));
        return false;
    }
}

// A stack-allocated modal dialog. If loading fails, the error has already been reported and no
// window opens.
void HistoryWindow::showFor(DataModule &dmod, Kind kind, int recordId, const ColumnCaption &caption, QWidget *parent)
{
    HistoryWindow window(dmod, kind, recordId, caption, parent);
    if (window.load())
        window.exec();
}

} // namespace brevanta
