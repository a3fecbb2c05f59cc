/*
 * Shows a record's attachments inside its dialog and holds every change until apply. The list is
 * rebuilt from three sources: stored attachments read from the store, the ids marked for removal,
 * and the files added in this dialog. Rows in m_rows match the list's rows by index, and a
 * non-empty path marks a file not yet stored. Files dropped anywhere on the dialog are added.
 * apply then deletes the marked ids and stores the added files under the saved record's id.
 */
#include "attachments/attachmentpane.h"

#include "components/databasetrouble.h"
#include "core/errors.h"
#include "core/filecopy.h"
#include "core/prompter.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMimeData>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>

#include <memory>

namespace brevanta
{

namespace
{

QPushButton *button(const QString &name, const QString &caption, QWidget *parent)
{
    auto *b = new QPushButton(caption, parent);
    b->setObjectName(name);
    // Keeps these buttons from becoming the dialog's default button when they take focus.
    b->setAutoDefault(false);
    b->setCursor(Qt::PointingHandCursor);
    return b;
}

// The local files a drag carries; empty when it carries anything else.
QStringList droppedFiles(const QMimeData *data)
{
    QStringList paths;
    if (!data || !data->hasUrls())
        return paths;
    for (const QUrl &url : data->urls()) {
        // A single non-local URL rejects the whole drag: a local file together with a web link
        // gives an empty list, so the drop is not taken.
        if (!url.isLocalFile())
            return {};
        paths << url.toLocalFile();
    }
    return paths;
}

std::unique_ptr<WorkProgress> progressFor(qint64 size, const QString &title)
{
    // Files of kProgressFrom bytes or less get no window. The callers then pass a null progress to
    // the store.
    return size > AttachmentStore::kProgressFrom ? prompter().progress(title) : nullptr;
}

} // namespace

// A negative recordId stands for a record with nothing stored yet, so reload lists no stored
// attachments. canDelete may be empty, in which case removals need only the user's confirmation.
AttachmentPane::AttachmentPane(AttachmentStore &store, Kind kind, int recordId, QWidget *dialog,
                               std::function<bool()> canDelete)
    : QWidget(dialog), m_store(store), m_kind(kind), m_recordId(recordId), m_canDelete(std::move(canDelete))
{
    setObjectName(QStringLiteral("AttachmentPane"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *caption = new QLabel(QStringLiteral("Attachments"), this);
    layout->addWidget(caption);
    auto *row = new QHBoxLayout;
    m_list = new QListWidget(this);
    m_list->setObjectName(QStringLiteral("AttachmentList"));
    m_list->setToolTip(QStringLiteral("Files kept with this record; drop files on the dialog to add them"));
    caption->setBuddy(m_list);
    row->addWidget(m_list, 1);
    auto *buttons = new QVBoxLayout;
    QPushButton *add = button(QStringLiteral("AttachmentAdd"), QStringLiteral("Add.."), this);
    m_open = button(QStringLiteral("AttachmentOpen"), QStringLiteral("Open"), this);
    m_saveAs = button(QStringLiteral("AttachmentSaveAs"), QStringLiteral("Save as.."), this);
    m_remove = button(QStringLiteral("AttachmentRemove"), QStringLiteral("Remove"), this);
    for (QPushButton *b : {add, m_open, m_saveAs, m_remove})
        buttons->addWidget(b);
    buttons->addStretch();
    row->addLayout(buttons);
    layout->addLayout(row, 1);
    connect(add, &QPushButton::clicked, this, &AttachmentPane::askForFiles);
    connect(m_open, &QPushButton::clicked, this, &AttachmentPane::openCurrent);
    connect(m_saveAs, &QPushButton::clicked, this, &AttachmentPane::saveCurrentAs);
    connect(m_remove, &QPushButton::clicked, this, &AttachmentPane::removeCurrent);
    connect(m_list, &QListWidget::itemDoubleClicked, this, &AttachmentPane::openCurrent);
    // Open, Save as and Remove act on the current row, so they are usable only while there is one.
    connect(m_list, &QListWidget::currentRowChanged, this, [this](int r) {
        for (QPushButton *b : {m_open, m_saveAs, m_remove})
            b->setEnabled(r >= 0);
    });
    watchDrops(dialog);
    reload();
}

void AttachmentPane::watchDrops(QWidget *widget)
{
    // Boxes that take dropped text would take a file's path: a file goes to the list wherever it is dropped.
    widget->setAcceptDrops(true);
    // Only children that exist at this moment get the filter. Widgets added to the dialog later
    // are not watched.
    widget->installEventFilter(this);
    for (QWidget *child : widget->findChildren<QWidget *>())
        if (child->acceptDrops() || child == m_list || child == m_list->viewport())
            child->installEventFilter(this);
    m_list->viewport()->setAcceptDrops(true);
    m_list->setDragDropMode(QAbstractItemView::DropOnly);
}

bool AttachmentPane::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::DragEnter || event->type() == QEvent::DragMove) {
        // A DragEnter event is also a QDragMoveEvent, so one cast serves both types.
        auto *drag = static_cast<QDragMoveEvent *>(event);
        if (!droppedFiles(drag->mimeData()).isEmpty()) {
            drag->setDropAction(Qt::CopyAction);
            drag->accept();
            // Returning true keeps the watched widget from handling the drag itself, for example a
            // text box taking the file's path.
            return true;
        }
    } else if (event->type() == QEvent::Drop) {
        auto *drop = static_cast<QDropEvent *>(event);
        const QStringList paths = droppedFiles(drop->mimeData());
        if (!paths.isEmpty()) {
            drop->setDropAction(Qt::CopyAction);
            drop->accept();
            // The files are added wherever on the dialog they were dropped. Drops that carry no
            // local files fall through to the widget's usual handling.
            addFiles(paths);
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void AttachmentPane::reload()
{
    // Cleared first, so a failed read leaves no stale rows; the error is reported and the list
    // shows only files added in this dialog.
    m_stored.clear();
    if (m_recordId >= 0) {
        try {
            m_stored = m_store.list(m_kind, m_recordId);
        } catch (const AppError &e) {
            reportDatabaseError(m_store.dataModule(), prompter(), e, true,
                                QStringLiteral("Reading the record's attachments"));
        }
    }
    fill();
}

void AttachmentPane::fill()
{
    const int was = m_list->currentRow();
    m_rows.clear();
    // Stored rows come first, then pending files. So the last row is the newest added file.
    for (const AttachmentInfo &a : m_stored)
        if (!m_removed.contains(a.id))
            m_rows.append({a, QString()});
    for (const QString &path : m_added) {
        AttachmentInfo a;
        const QFileInfo info(path);
        a.fileName = info.fileName();
        // A pending file's size is read from disk at each fill, not when it was added.
        a.size = info.size();
        m_rows.append({a, path});
    }
    m_list->clear();
    for (const Row &r : m_rows) {
        QString text = r.stored.fileName + QStringLiteral("  (") + AttachmentStore::sizeText(r.stored.size);
        text += r.path.isEmpty() ? QStringLiteral(", ") + QLocale().toString(r.stored.added, QLocale::ShortFormat)
                                 : QStringLiteral(", added when the record is saved");
        text += QLatin1Char(')');
        m_list->addItem(text);
    }
    // The previous row is clamped into range. For example, row 4 with now 3 rows becomes 2, and -1
    // with any rows becomes 0.
    const int row = m_rows.isEmpty() ? -1 : qBound(0, was, int(m_rows.size()) - 1);
    m_list->setCurrentRow(row);
    for (QPushButton *b : {m_open, m_saveAs, m_remove})
        b->setEnabled(row >= 0);
}

QStringList AttachmentPane::fileNames() const
{
    QStringList names;
    // Names as the list shows them: removed stored files are left out, pending ones are included.
    for (const Row &r : m_rows)
        names << r.stored.fileName;
    return names;
}

void AttachmentPane::setCurrentRow(int row)
{
    m_list->setCurrentRow(row);
}

const AttachmentPane::Row *AttachmentPane::current() const
{
    const int row = m_list->currentRow();
    // Null when no row is current or the index lies beyond m_rows.
    return row >= 0 && row < m_rows.size() ? &m_rows[row] : nullptr;
}

void AttachmentPane::askForFiles()
{
    Prompter::FileDialog dialog;
    dialog.title = QStringLiteral("Add attachments");
    dialog.filter = QStringLiteral("All files (*.*)|*");
    // An empty optional, when the dialog is cancelled, adds nothing.
    if (const std::optional<QStringList> paths = prompter().openFiles(dialog))
        addFiles(*paths);
}

void AttachmentPane::addFiles(const QStringList &paths)
{
    QStringList refused;
    for (const QString &path : paths) {
        if (path.isEmpty())
            continue;
        const QString absolute = QFileInfo(path).absoluteFilePath();
        // Paths are compared in absolute form, so the same file reached by a relative path is not
        // added twice.
        if (m_added.contains(absolute))
            continue;
        try {
            AttachmentStore::checkFile(absolute);
            m_added << absolute;
        } catch (const AppError &e) {
            // A refused file does not stop the others. All refusals are shown together in one
            // message after the list is refreshed.
            refused << e.message();
        }
    }
    fill();
    if (!m_rows.isEmpty() && !m_added.isEmpty())
        m_list->setCurrentRow(int(m_rows.size()) - 1);
    if (!refused.isEmpty())
        prompter().error(refused.join(QLatin1Char('\n')));
}

void AttachmentPane::openCurrent()
{
    const Row *r = current();
    if (!r)
        return;
    QString path = r->path;
    try {
        // A pending file opens from its own path. A stored one is first copied to a temporary
        // file.
        if (path.isEmpty()) {
            std::unique_ptr<WorkProgress> progress =
                progressFor(r->stored.size, QStringLiteral("Opening \"%1\"").arg(r->stored.fileName));
            path = m_store.temporaryCopy(r->stored, progress.get());
        }
    } catch (const Cancelled &) {
        // Cancelling the copy through its progress window ends the open without a message.
        return;
    } catch (const AppError &e) {
        reportDatabaseError(m_store.dataModule(), prompter(), e, true, QStringLiteral("Opening the attachment"));
        return;
    }
    // When no program opens the file, the error names the temporary copy so the user can still
    // reach it.
    if (!prompter().openUrl(QUrl::fromLocalFile(path).toString(QUrl::FullyEncoded)))
        prompter().error(QStringLiteral("No program of the desktop opened \"%1\" (a copy is at \"%2\").")
                             .arg(r->stored.fileName, path));
}

void AttachmentPane::saveCurrentAs()
{
    const Row *r = current();
    if (!r)
        return;
    Prompter::FileDialog dialog;
    dialog.title = QStringLiteral("Save attachment as");
    dialog.fileName = r->stored.fileName;
    const std::optional<QString> target = prompter().saveFile(dialog);
    // A cancelled dialog or an empty name saves nothing.
    if (!target || target->isEmpty())
        return;
    try {
        if (!r->path.isEmpty()) {
            copyFile(r->path, *target);
        } else {
            std::unique_ptr<WorkProgress> progress =
                progressFor(r->stored.size, QStringLiteral("Saving \"%1\"").arg(r->stored.fileName));
            // A stored attachment is written out by its id, while a pending file is simply copied
            // from its path.
            m_store.saveAs(r->stored.id, *target, progress.get());
        }
    } catch (const Cancelled &) {
    } catch (const AppError &e) {
        reportDatabaseError(m_store.dataModule(), prompter(), e, true, QStringLiteral("Saving the attachment"));
    }
}

void AttachmentPane::removeCurrent()
{
    const Row *r = current();
    if (!r)
        return;
    // A pending file is dropped at once, without a permission check or a question.
    if (!r->path.isEmpty()) {
        // Added in this dialog: nothing is stored yet.
        m_added.removeAll(r->path);
        fill();
        return;
    }
    // The permission check comes before the question, so a user who may not delete is never asked.
    if (m_canDelete && !m_canDelete())
        return;
    if (!prompter().question(QStringLiteral("Remove the attachment \"%1\" from this record? It is deleted from the "
                                            "database when the record is saved.")
                                 .arg(r->stored.fileName)))
        return;
    // Only marked here. The database row is deleted when apply runs.
    m_removed << r->stored.id;
    fill();
}

QString AttachmentPane::apply(int recordId)
{
    QStringList failed;
    // Removals run before additions. A failure is collected and the remaining items are still
    // processed.
    for (int id : std::as_const(m_removed)) {
        try {
            m_store.remove(id);
        } catch (const AppError &e) {
            failed << e.message();
        }
    }
    // The marks are cleared even when some deletions failed, so a failed item is not tried again
    // by a later apply.
    m_removed.clear();
    const QStringList added = m_added;
    m_added.clear();
    for (const QString &path : added) {
        const QFileInfo info(path);
        try {
            std::unique_ptr<WorkProgress> progress =
                progressFor(info.size(), QStringLiteral("Attaching \"%1\"").arg(info.fileName()));
            m_store.add(m_kind, recordId, path, progress.get());
        } catch (const AppError &e) {
            failed << e.message();
        }
    }
    // Later reloads then list the attachments stored under the saved record's id.
    m_recordId = recordId;
    // Empty when every change succeeded; otherwise one failure message per line.
    return failed.join(QLatin1Char('\n'));
}

} // namespace brevanta
