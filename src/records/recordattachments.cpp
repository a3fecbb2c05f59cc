// The record workflow's attachments: the "Attachments" list of the dialogs of
// the five main kinds, the files stored with a save, and the question before
// a record with files is deleted.

#include "records/recordworkflow.h"

#include "attachments/attachmentpane.h"
#include "core/prompter.h"

#include <QFontMetrics>
#include <QPushButton>

namespace brevanta
{

AttachmentPane *RecordWorkflow::addAttachments(RecordDialog &dialog, Kind kind, int recordId)
{
    if (!AttachmentStore::keepsFiles(kind))
        return nullptr;
    // The list takes a band between the fields and the panel of "Cancel" and "Save".
    QWidget *panel = dialog.cancelButton()->parentWidget();
    const int band = dialog.fontMetrics().height() * 8;
    const int top = panel->y();
    const int margin = dialog.cancelButton()->x();
    dialog.setFixedSize(dialog.width(), dialog.height() + band);
    panel->move(panel->x(), top + band);
    auto *pane =
        new AttachmentPane(m_attachments, kind, recordId, &dialog, [this] { return passes(RecordGate::Delete); });
    pane->setGeometry(margin, top + margin / 2, dialog.width() - 2 * margin, band - margin);
    // After the fields, before "Cancel" and "Save" come round again.
    QWidget::setTabOrder(pane->findChild<QWidget *>(QStringLiteral("AttachmentList")),
                         pane->findChild<QWidget *>(QStringLiteral("AttachmentAdd")));
    return pane;
}

void RecordWorkflow::storeAttachments(AttachmentPane *pane, Kind kind, int recordId)
{
    if (!pane || !pane->hasChanges())
        return;
    const QString failed = pane->apply(recordId);
    if (!failed.isEmpty())
        prompter().error(QStringLiteral("The %1 was saved, but not every change of its attachments:\n\n%2")
                             .arg(QString::fromLatin1(recordKind(kind).naming.noun), failed));
}

bool RecordWorkflow::attachmentsMayGo(const RecordKind &k, int id)
{
    if (!AttachmentStore::keepsFiles(k.kind))
        return true;
    const int n = m_attachments.count(k.kind, id);
    if (n == 0)
        return true;
    return prompter().question(
        QStringLiteral("This %1 has %2 kept with it. Delete %3 with the %1?\n\nNo keeps the %1 and its files.")
            .arg(QString::fromLatin1(k.naming.noun),
                 n == 1 ? QStringLiteral("1 attachment") : QStringLiteral("%1 attachments").arg(n),
                 n == 1 ? QStringLiteral("it") : QStringLiteral("them")));
}

} // namespace brevanta
