#pragma once

#include "attachments/attachmentstore.h"
#include "core/rights.h"
#include "data/datamodule.h"
#include "records/recorddialog.h"
#include "records/recordkinds.h"
#include "records/recordstatements.h"

#include <QList>
#include <QVariant>

#include <functional>
#include <memory>
#include <optional>

class QWidget;

namespace brevanta
{

class AttachmentPane;
class ClientDataset;

// What the record workflow needs from the main window.
class RecordContext
{
public:
    virtual ~RecordContext() = default;

    // The rights level of the logged-in account (0 administrator .. 3 read only).
    virtual int rightsLevel() const = 0;
    // The gates over that level: canWrite (0 to 2) and canDelete (0 or 1);
    // a level outside 0..3 passes neither.
    virtual bool canWrite() const { return rights::canWrite(rightsLevel()); }
    virtual bool canDelete() const { return rights::canDelete(rightsLevel()); }

    // The IDs of the selected rows of the kind's grid, in selection order.
    // By default the current row of the kind's dataset alone (none when empty).
    virtual QList<int> selectedIds(Kind kind, const ClientDataset &rows) const;
    // The current row of the kind's grid; by default the dataset's cursor.
    virtual int currentRow(Kind kind, const ClientDataset &rows) const;
    // The key of the strain page's species filter (SpeciesCB's keyValue).
    virtual int speciesFilterKey() const { return 0; }

    // The owner of the record dialogs (the main window).
    virtual QWidget *dialogOwner() const { return nullptr; }
    // Shows a record dialog modally and returns its result (QDialog::Accepted for "Save").
    virtual int showModal(RecordDialog &dialog);
    // Shows a history or deleted-records window modally.
    virtual void showWindow(QDialog &window);
};

// The record workflow of every kind: create, save new, edit current, save
// edit, duplicate one row or the selection, delete; with the rights gates, the
// selection guards, the questions, one statement on the kind's statement query
// and the kind's reload. The commands show their refusals and errors through
// the prompter and return; the save steps throw.
//
// A save walks one way: the dialog hands back its entries by column, the
// kind's statement (built from its column list) takes them, and the kind's
// rows are reloaded.
//
// A "Save" whose number box holds no integer, or whose text is longer than
// its column, shows what is wrong and keeps the dialog open; a statement the
// database refuses is shown with the engine's text and the dialog comes back
// with every entry as typed.
class RecordWorkflow
{
public:
    RecordWorkflow(DataModule &dmod, RecordContext &context);

    void create(Kind kind);
    // Writes a new record from a dialog's entries and shows the kind's last row; throws.
    void saveNew(Kind kind, const ColumnValues &entries);
    void editCurrent(Kind kind);
    // Writes a record's entries and makes the edited row current again; throws.
    void saveEdit(Kind kind, int id, const ColumnValues &entries);
    // The single duplicate of the current row (the species pop-up's "Duplicate").
    void duplicateCurrent(Kind kind);
    void duplicateSelection(Kind kind);
    void remove(Kind kind);

    // "History..": the changes of the kind's current record, or of one record.
    void showHistory(Kind kind);
    void showHistoryOf(Kind kind, int id, QWidget *owner = nullptr);
    // "Deleted records..": restore gated by canWrite, purge by administrators.
    void showDeletedRecords();
    // The caption of a kind's column in its edit dialog (the column when no control shows it).
    static QString columnCaption(Kind kind, const QString &column);

    // The message of every refused gate.
    static QString rightsMessage();

private:
    bool passes(RecordGate gate) const;
    void fillCombos(RecordDialog &dialog);
    void fillFromRow(RecordDialog &dialog, const ClientDataset &rows, int row);
    // The edit dialog's "History.." button beside "Cancel".
    void addHistoryButton(RecordDialog &dialog, Kind kind);
    int proposedNumber(const RecordKind &k, int speciesKey) const;
    // The save check of a dialog: its entries fit the statement, else the
    // dialog shows the first entry that does not and stays open.
    bool checkEntries(const RecordKind &k, const RecordStatement &statement, RecordDialog &dialog) const;
    // Sets the statement's parameters from the entries or the copied row and
    // runs it; returns the values bound, by column.
    // An insert whose ID another connection took first runs again with the
    // next one; proposed is the number the dialog proposed (an untouched
    // proposal that was taken meanwhile becomes the next free number);
    // affected receives the rows written.
    ColumnValues write(const RecordKind &k, const RecordStatement &statement, const ColumnValues &entries, int row,
                       const QString &proposed = QString(), int *affected = nullptr);
    // The writes of a save without the reload; writeEdit returns the value that finds the row again.
    // An edit that meets another user's change or deletion says so in plain words.
    // writeNew returns the values bound, by column. writeEdit with a version
    // changes the row only while it is still that version, else throws
    // ChangedMeanwhile with the version now stored.
    ColumnValues writeNew(const RecordKind &k, const ColumnValues &entries, const QString &proposed = QString());
    QVariant writeEdit(const RecordKind &k, int id, const ColumnValues &entries,
                       std::optional<qint64> version = std::nullopt);
    // The version of a stored row (Firebird's RDB$RECORD_VERSION), nullopt when it is gone.
    std::optional<qint64> recordVersion(const RecordKind &k, int id) const;
    // A hidden edit dialog filled from a row of the kind's rows: the row as the dialog shows it.
    std::unique_ptr<RecordDialog> shownRow(Kind kind, int row);
    // Reloads the kind keeping the row of id current; the row as the dialog
    // shows it, or nullptr when it is gone.
    std::unique_ptr<RecordDialog> storedRow(Kind kind, int id);
    // Deletes the row of id while it is still the version the question named
    // (asked: the row as it was shown); a row changed meanwhile is shown and
    // asked about again. False when the user keeps it.
    bool removeGuarded(const RecordKind &k, int id, std::optional<qint64> version, std::unique_ptr<RecordDialog> asked);
    // Saves an edit dialog's entries, asking what to do when another user
    // changed the row since read; false brings the dialog back.
    bool saveEditChecked(const RecordKind &k, RecordDialog &dialog, ColumnValues &read, std::optional<qint64> &version,
                         const ColumnValues &entries, QVariant &relocate);
    void reloadToLastRow(Kind kind);
    void reloadAfterEdit(const RecordKind &k, int id, const QVariant &relocateValue);
    // Shows the dialog until it is cancelled (false) or write takes its entries without an error.
    // write returns false to show the dialog again (the user keeps editing).
    bool runDialog(RecordDialog &dialog, const std::function<bool(const ColumnValues &)> &write);
    bool duplicateRow(const RecordKind &k, int row);
    // Runs a command: errors end it and are shown.
    void command(const std::function<void()> &body);
    // The "Attachments" list of a main kind's dialog (nullptr for other kinds).
    AttachmentPane *addAttachments(RecordDialog &dialog, Kind kind, int recordId);
    // Stores the list's changes after the record's save; a file that failed is shown.
    void storeAttachments(AttachmentPane *pane, Kind kind, int recordId);
    // Before a delete: a record with files asks whether they go too; false keeps the record.
    bool attachmentsMayGo(const RecordKind &k, int id);

    DataModule &m_dmod;
    RecordContext &m_context;
    AttachmentStore m_attachments;
};

} // namespace brevanta
