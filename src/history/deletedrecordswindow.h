#pragma once

#include "core/kind.h"
#include "history/changehistory.h"

#include <QDialog>

#include <vector>

class QComboBox;
class QDateEdit;
class QPushButton;
class QTableWidget;

namespace brevanta
{

class DataModule;

// "Deleted records..": per kind, the records deleted, when and by whom.
// "Restore" puts the chosen one back with its ID and number (writers only);
// administrators remove the history older than a chosen date.
class DeletedRecordsWindow : public QDialog
{
    Q_OBJECT
public:
    DeletedRecordsWindow(DataModule &dmod, bool canWrite, bool isAdmin, QWidget *parent = nullptr);

    // Lists the kind's deleted records; false (the error shown) when it cannot.
    bool showKind(Kind kind);
    Kind kind() const;
    const std::vector<ChangeHistory::Entry> &entries() const { return m_entries; }

    QComboBox *kindBox() const { return m_kinds; }
    QTableWidget *table() const { return m_table; }
    QDateEdit *purgeDate() const { return m_purgeDate; }

    // Restores the entry in the table's row; false when refused or failed (said so).
    bool restoreRow(int row);
    // Removes the history older than the chosen date, after asking.
    void purgeOlder();

private:
    DataModule &m_dmod;
    bool m_canWrite;
    QComboBox *m_kinds;
    QTableWidget *m_table;
    QPushButton *m_restore;
    QDateEdit *m_purgeDate;
    QPushButton *m_purge;
    std::vector<ChangeHistory::Entry> m_entries;
};

} // namespace brevanta
