/*
 * Answers the record workflow's questions from the main window. Rights and gates come from the
 * session, grids and datasets from the page host, and the species key from the host's search
 * state.
 */
#include "app/windowcontext.h"

#include "app/pagehost.h"
#include "browse/recordgrid.h"
#include "data/clientdataset.h"
#include "users/session.h"

namespace brevanta
{

int WindowContext::rightsLevel() const
{
    return session().userRights();
}

bool WindowContext::canWrite() const
{
    return session().canWrite();
}

bool WindowContext::canDelete() const
{
    return session().canDelete();
}

RecordGrid *WindowContext::mainGrid(Kind kind) const
{
    return m_host.mainGrid(kind);
}

QList<int> WindowContext::selectedIds(Kind kind, const ClientDataset &rows) const
{
    // Only a multi-select grid answers with its selection. A missing or single-select grid falls
    // back to the base class's answer from rows.
    if (const RecordGrid *grid = mainGrid(kind); grid && grid->isMultiSelect())
        return grid->selectedIds();
    return RecordContext::selectedIds(kind, rows);
}

QList<int> WindowContext::currentIds(Kind kind) const
{
    // The kind's dataset is dereferenced unchecked, so it must exist. Calling the base class
    // directly ignores any grid selection.
    const ClientDataset &rows = *m_host.dmod().dataset(kind);
    return RecordContext::selectedIds(kind, rows);
}

QList<int> WindowContext::commandIds(Kind kind) const
{
    const RecordGrid *grid = mainGrid(kind);
    // With multiple selection, three selected rows give those three keys, one gives the current
    // row's key, and none gives an empty list.
    if (grid && grid->isMultiSelect()) {
        if (grid->selectedCount() >= 2)
            return grid->selectedIds();
        if (grid->selectedCount() == 0)
            return {};
    }
    return currentIds(kind);
}

int WindowContext::speciesFilterKey() const
{
    return m_host.searchState().speciesKey;
}

QWidget *WindowContext::dialogOwner() const
{
    return &m_window;
}

} // namespace brevanta
