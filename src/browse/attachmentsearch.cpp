/*
 * Builds the search choices from the grid titles, dropping the attachment-count column's title
 * when the kind's main grid has one, and appends kChoice last.
 */
#include "browse/attachmentsearch.h"

#include "browse/gridcolumns.h"
#include "data/attachmentcounts.h"

namespace brevanta
{
namespace AttachmentSearch
{

QStringList searchChoices(Kind kind, const QStringList &titles)
{
    QStringList choices = titles;
    if (const GridColumnSpec *count = GridColumns::mainGrid(kind).column(QLatin1String(kAttachmentCountField)))
        choices.removeAll(QLatin1String(count->title));
    choices << QLatin1String(kChoice);
    return choices;
}

} // namespace AttachmentSearch
} // namespace brevanta
