#pragma once

#include "attachments/attachmentstore.h"

#include <QStringList>
#include <QWidget>

#include <functional>

class QListWidget;
class QPushButton;

namespace brevanta
{

// The "Attachments" list of a record dialog with "Add..", "Open",
// "Save as.." and "Remove"; files dropped on the dialog (from the desktop's
// file manager) are added as with "Add..".
//
// What the list shows changes nothing until the record is saved: added files
// are kept by their path and stored by apply() after the record's own save
// (so a new record takes its files with its first save), removed ones are
// deleted from the database then; "Cancel" leaves the record's files as they
// were. A file over the size limit, or one that cannot be read, is refused
// when it is added, naming it.
class AttachmentPane : public QWidget
{
    Q_OBJECT
public:
    // dialog: the window whose drops add files; recordId -1 for a record not
    // saved yet. canDelete: the rights gate of "Remove" (it says why it refuses).
    AttachmentPane(AttachmentStore &store, Kind kind, int recordId, QWidget *dialog, std::function<bool()> canDelete);

    // What the list shows: stored files not removed, then the added ones.
    QStringList fileNames() const;
    bool hasChanges() const { return !m_added.isEmpty() || !m_removed.isEmpty(); }

    // Adds files as "Add.." does: each is checked; refusals are shown.
    void addFiles(const QStringList &paths);
    // The row shown (0..), as the list's buttons act on the current row.
    void setCurrentRow(int row);
    void openCurrent();
    void saveCurrentAs();
    void removeCurrent();

    // Stores the changes with the record recordId (the new record's ID after
    // its first save): removed files are deleted, added ones stored, each with
    // progress when large. A file that fails is named in the text returned
    // (empty when every change was stored); the others are stored.
    QString apply(int recordId);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct Row {
        AttachmentInfo stored; // id 0 for an added file
        QString path;          // an added file's path
    };
    void reload();
    void fill();
    void askForFiles();
    const Row *current() const;
    void watchDrops(QWidget *widget);

    AttachmentStore &m_store;
    Kind m_kind;
    int m_recordId;
    std::function<bool()> m_canDelete;
    QList<AttachmentInfo> m_stored;
    QList<int> m_removed;
    QStringList m_added;
    QList<Row> m_rows;
    QListWidget *m_list = nullptr;
    QPushButton *m_open = nullptr;
    QPushButton *m_saveAs = nullptr;
    QPushButton *m_remove = nullptr;
};

} // namespace brevanta
