/*
 * A dialog that lists, for the kind chosen in the combo box, the deletions recorded in the change
 * log. `showKind` fills `m_entries` and the table in the same order, so a table row index is also
 * an index into `m_entries`; `restoreRow` relies on this. Restoring goes through
 * `ChangeHistory::restore` and then reloads the kind in the `DataModule`. Purging deletes old
 * history and refreshes the list. The constructor connects the combo box only after filling it, so
 * nothing is listed until `showKind` is called.
 */
#include "history/deletedrecordswindow.h"

#include "components/databasetrouble.h"
#include "core/errors.h"
#include "core/prompter.h"
#include "data/changelogschema.h"
#include "data/connection.h"
#include "data/datamodule.h"

#include <QComboBox>
#include <QDateEdit>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTableWidget>
#include <QVBoxLayout>

namespace brevanta
{

namespace
{

// Sets the order of the combo box entries. `Kind::User` is not offered.
constexpr Kind kKinds[] = {Kind::Strain,    Kind::Plasmid, Kind::Oligo,    Kind::Antibody,
                           Kind::Inventory, Kind::Species, Kind::Location, Kind::Antibiotic};

// Any kind not matched above, such as `Kind::User`, falls to "Antibiotics". `kKinds` never passes
// `Kind::User`, however.
QString kindTitle(Kind kind)
{
    switch (kind) {
    case Kind::Strain:
        return QStringLiteral("Strains");
    case Kind::Plasmid:
        return QStringLiteral("Plasmids");
    case Kind::Oligo:
        return QStringLiteral("Oligos");
    case Kind::Antibody:
        return QStringLiteral("Antibodies");
    case Kind::Inventory:
        return QStringLiteral("Inventory");
    case Kind::Species:
        return QStringLiteral("Species");
    case Kind::Location:
        return QStringLiteral("Locations");
    default:
        return QStringLiteral("Antibiotics");
    }
}

} // namespace

// The purge date starts one year before today. Restore is enabled only with `canWrite`, and the
// purge label, date and button are shown only when `isAdmin` is set.
DeletedRecordsWindow::DeletedRecordsWindow(DataModule &dmod, bool canWrite, bool isAdmin, QWidget *parent)
    : QDialog(parent), m_dmod(dmod), m_canWrite(canWrite), m_kinds(new QComboBox(this)),
      m_table(new QTableWidget(this)), m_restore(new QPushButton(QStringLiteral("Restore"), this)),
      m_purgeDate(new QDateEdit(QDate::currentDate().addYears(-1), this)),
      m_purge(new QPushButton(QStringLiteral("Remove older history"), this))
{
    setObjectName(QStringLiteral("DeletedRecordsWindow"));
    setWindowTitle(QStringLiteral("Deleted records"));
    m_kinds->setObjectName(QStringLiteral("DeletedKindCB"));
    for (Kind k : kKinds)
        m_kinds->addItem(kindTitle(k), static_cast<int>(k));
    m_table->setObjectName(QStringLiteral("DeletedTable"));
    m_table->setColumnCount(5);
    m_table->setHorizontalHeaderLabels({QStringLiteral("Deleted"), QStringLiteral("By"), QStringLiteral("ID"),
                                        QStringLiteral("Number"), QStringLiteral("Name")});
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_table->setSelectionMode(QAbstractItemView::SingleSelection);
    m_table->verticalHeader()->hide();
    m_table->horizontalHeader()->setStretchLastSection(true);
    m_restore->setObjectName(QStringLiteral("RestoreButton"));
    m_restore->setEnabled(canWrite);
    m_purgeDate->setObjectName(QStringLiteral("PurgeDateEdit"));
    m_purgeDate->setCalendarPopup(true);
    m_purge->setObjectName(QStringLiteral("PurgeButton"));
    auto *purgeLabel = new QLabel(QStringLiteral("History older than"), this);
    for (QWidget *w :
         {static_cast<QWidget *>(purgeLabel), static_cast<QWidget *>(m_purgeDate), static_cast<QWidget *>(m_purge)})
        w->setVisible(isAdmin);

    auto *top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("Kind"), this));
    top->addWidget(m_kinds);
    top->addStretch();
    auto *bottom = new QHBoxLayout;
    bottom->addWidget(m_restore);
    bottom->addStretch();
    bottom->addWidget(purgeLabel);
    bottom->addWidget(m_purgeDate);
    bottom->addWidget(m_purge);
    auto *close = new QDialogButtonBox(QDialogButtonBox::Close, this);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(m_table);
    layout->addLayout(bottom);
    layout->addWidget(close);
    resize(760, 440);

    connect(close, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // Each change of the chosen kind reloads the list for that kind.
    connect(m_kinds, &QComboBox::currentIndexChanged, this, [this] { showKind(kind()); });
    // Restores the current row. `restoreRow` rejects -1, the value when no row is current.
    connect(m_restore, &QPushButton::clicked, this, [this] { restoreRow(m_table->currentRow()); });
    connect(m_purge, &QPushButton::clicked, this, &DeletedRecordsWindow::purgeOlder);
}

Kind DeletedRecordsWindow::kind() const
{
    return static_cast<Kind>(m_kinds->currentData().toInt());
}

bool DeletedRecordsWindow::showKind(Kind kind)
{
    // The signals are blocked so that setting the index does not fire `currentIndexChanged` and
    // re-enter `showKind`. A kind missing from the combo box sets index -1, which clears the
    // selection.
    const int index = m_kinds->findData(static_cast<int>(kind));
    if (index != m_kinds->currentIndex()) {
        const QSignalBlocker quiet(m_kinds);
        m_kinds->setCurrentIndex(index);
    }
    // The table and entries are cleared before reading. On a failed read both stay empty and
    // therefore still match each other.
    m_table->setRowCount(0);
    m_entries.clear();
    try {
        const QSqlDatabase db = Connection::database(m_dmod.connectionName());
        m_entries = ChangeHistory::deletedRecords(db, kind);
    } catch (const AppError &e) {
        reportDatabaseError(m_dmod, e, QStringLiteral("Reading the deleted records"));
        return false;
    }
    const ChangeLogSchema::LoggedTable &t = ChangeLogSchema::loggedTable(kind);
    const QLocale locale;
    for (const ChangeHistory::Entry &e : m_entries) {
        const int row = m_table->rowCount();
        m_table->insertRow(row);
        // The Number cell is blank for kinds without a number column, and any value missing from
        // the log also shows blank.
        const QString number =
            t.numberColumn ? e.valueBefore(QLatin1String(t.numberColumn)).value_or(QString()) : QString();
        const QString cells[] = {locale.toString(e.time, QLocale::ShortFormat), e.account, QString::number(e.recordId),
                                 number, e.valueBefore(QLatin1String(t.nameColumn)).value_or(QString())};
        for (int c = 0; c < 5; ++c)
            m_table->setItem(row, c, new QTableWidgetItem(cells[c]));
    }
    m_table->resizeColumnsToContents();
    // Selecting the first row, the highest change-log ID, makes Restore act on it without a click.
    if (!m_entries.empty())
        m_table->selectRow(0);
    return true;
}

// Refuses when the user lacks write rights or the row is out of range. The entry and the kind are
// captured before anything touches the database.
bool DeletedRecordsWindow::restoreRow(int row)
{
    if (!m_canWrite || row < 0 || row >= static_cast<int>(m_entries.size()))
        return false;
    const ChangeHistory::Entry entry = m_entries[static_cast<size_t>(row)];
    const Kind k = kind();
    try {
        ChangeHistory::restore(Connection::database(m_dmod.connectionName()), entry);
    } catch (const DbError &e) {
        reportDatabaseError(m_dmod, e, QStringLiteral("Restoring the record"));
        return false;
    } catch (const AppError &e) {
        prompter().message(e.message());
        return false;
    }
    // The insert has already succeeded at this point, so a failed reload is reported but the
    // restore still counts as done and the method returns true.
    try {
        m_dmod.reload(k);
    } catch (const AppError &e) {
        reportDatabaseError(m_dmod, e, QStringLiteral("Reading the restored record"));
    }
    prompter().message(
        QStringLiteral("The %1 with ID %2 is restored.").arg(ChangeHistory::kindNoun(k)).arg(entry.recordId));
    return true;
}

// `startOfDay` deletes everything before midnight at the start of the chosen date, so changes made
// on that date itself are kept.
void DeletedRecordsWindow::purgeOlder()
{
    const QDate date = m_purgeDate->date();
    if (!prompter().question(QStringLiteral("Remove all history older than %1? This cannot be undone.")
                                 .arg(QLocale().toString(date, QLocale::ShortFormat))))
        return;
    try {
        const int removed =
            ChangeHistory::purgeBefore(Connection::database(m_dmod.connectionName()), date.startOfDay());
        prompter().message(QStringLiteral("%1 history entries removed.").arg(removed));
    } catch (const AppError &e) {
        reportDatabaseError(m_dmod, e, QStringLiteral("Removing old history"));
        return;
    }
    // Refreshes the list, since some of the listed deletions may have been purged.
    showKind(kind());
}

} // namespace brevanta
