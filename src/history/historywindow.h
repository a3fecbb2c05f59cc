#pragma once

#include "core/kind.h"

#include <QDialog>

#include <functional>

class QTableWidget;

namespace brevanta
{

class DataModule;

// The caption of a kind's column as its dialog labels it.
using ColumnCaption = std::function<QString(Kind kind, const QString &column)>;

// "History..": a record's changes, newest first, one line per field with
// the time, the account, what was done and the value before and after (the
// fields by their captions, list keys as their texts).
class HistoryWindow : public QDialog
{
    Q_OBJECT
public:
    HistoryWindow(DataModule &dmod, Kind kind, int recordId, ColumnCaption caption, QWidget *parent = nullptr);

    // Reads the record's history; false (the error shown) when it cannot.
    bool load();
    QTableWidget *table() const { return m_table; }

    // Opens the window for a record; errors are shown.
    static void showFor(DataModule &dmod, Kind kind, int recordId, const ColumnCaption &caption, QWidget *parent);

private:
    DataModule &m_dmod;
    Kind m_kind;
    int m_recordId;
    ColumnCaption m_caption;
    QTableWidget *m_table;
};

} // namespace brevanta
