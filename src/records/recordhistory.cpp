// The record workflow's history commands: "History.." of the current record
// (grid pop-ups) or of the record an edit dialog shows, and the deleted
// records of every kind.

#include "records/recordworkflow.h"

#include "core/rights.h"
#include "data/clientdataset.h"
#include "history/deletedrecordswindow.h"
#include "history/historywindow.h"
#include "records/dialogspecs.h"

#include <QPushButton>

namespace brevanta
{

// Runs the window modally and returns when it closes; its result is not used.
void RecordContext::showWindow(QDialog &window)
{
    window.exec();
}

// Searches the edit spec first, then the new spec. The first control of that column with a caption
// gives it, trimmed and without a trailing colon. TIMEADDED gets a fixed caption; any other column
// gives its own name.
QString RecordWorkflow::columnCaption(Kind kind, const QString &column)
{
    for (bool edit : {true, false})
        for (const ControlSpec &c : dialogSpec(kind, edit).controls)
            if (c.column && c.caption && column.compare(QLatin1String(c.column), Qt::CaseInsensitive) == 0) {
                QString caption = QString::fromUtf8(c.caption).trimmed();
                if (caption.endsWith(QLatin1Char(':')))
                    caption.chop(1);
                return caption;
            }
    if (column.compare(QLatin1String("TIMEADDED"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("Time added");
    return column;
}

// Does nothing when there is no current row; otherwise it shows the history of that row's ID.
void RecordWorkflow::showHistory(Kind kind)
{
    command([&] {
        ClientDataset &rows = *m_dmod.dataset(kind);
        const int row = m_context.currentRow(kind, rows);
        if (row < 0)
            return;
        showHistoryOf(kind, rows.intValue(row, rows.fieldIndex(QStringLiteral("ID"))), m_context.dialogOwner());
    });
}

// The window is shown only when load() succeeds.
void RecordWorkflow::showHistoryOf(Kind kind, int id, QWidget *owner)
{
    HistoryWindow window(m_dmod, kind, id, &RecordWorkflow::columnCaption, owner);
    if (window.load())
        m_context.showWindow(window);
}

// The window opens on strains and is shown only when showKind succeeds.
void RecordWorkflow::showDeletedRecords()
{
    DeletedRecordsWindow window(m_dmod, m_context.canWrite(), m_context.rightsLevel() == rights::kAdministrator,
                                m_context.dialogOwner());
    if (window.showKind(Kind::Strain))
        m_context.showWindow(window);
}

// The button is placed 7 pixels right of "Cancel", 90 wide, with the same top and height. recordId
// is read when clicked, so it uses the id set after the button was added.
void RecordWorkflow::addHistoryButton(RecordDialog &dialog, Kind kind)
{
    QWidget *panel = dialog.cancelButton()->parentWidget();
    auto *button = new QPushButton(QStringLiteral("History.."), panel);
    button->setObjectName(QStringLiteral("HistoryButton"));
    const QRect cancel = dialog.cancelButton()->geometry();
    button->setGeometry(cancel.right() + 7, cancel.top(), 90, cancel.height());
    button->setAutoDefault(false);
    button->setCursor(Qt::PointingHandCursor);
    RecordDialog *d = &dialog;
    QObject::connect(button, &QPushButton::clicked, d, [this, d, kind] { showHistoryOf(kind, d->recordId(), d); });
}

} // namespace brevanta
