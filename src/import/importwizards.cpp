/*
 * Builds one undo bar and one wizard for each entry of importKinds(), keeping them in that order,
 * and every wizard shares the same m_choices. Lookups and the broadcast calls walk these lists,
 * skipping any entry whose QPointer has become null.
 */
#include "import/importwizards.h"

#include "import/importkinds.h"

namespace brevanta
{

ImportWizards::ImportWizards(DataModule &dmod, ImportHost &host, QObject *parent) : QObject(parent)
{
    for (const ImportKind &kind : importKinds()) {
        auto *bar = new ImportUndoBar(kind, dmod, host);
        m_undoBars.emplace_back(bar);
        m_wizards.emplace_back(new ImportWizard(kind, dmod, host, m_choices, *bar));
    }
}

ImportWizards::~ImportWizards()
{
    // Pieces that were never placed in a window belong to nobody else.
    for (const QPointer<ImportWizard> &w : m_wizards)
        if (w && !w->parent())
            delete w.data();
    for (const QPointer<ImportUndoBar> &b : m_undoBars)
        if (b && !b->parent())
            delete b.data();
}

ImportWizard *ImportWizards::wizard(Kind kind) const
{
    // Searches by the wizard's own kind, so the order of the list does not matter here.
    for (const QPointer<ImportWizard> &w : m_wizards)
        if (w && w->kind().kind == kind)
            return w;
    return nullptr;
}

ImportUndoBar *ImportWizards::undoBar(Kind kind) const
{
    const auto &kinds = importKinds();
    for (size_t i = 0; i < kinds.size(); ++i)
        if (kinds[i].kind == kind)
            return m_undoBars[i];
    return nullptr;
}

void ImportWizards::showIntros()
{
    for (const QPointer<ImportWizard> &w : m_wizards)
        if (w)
            w->showIntro();
}

void ImportWizards::clearSelectionLabels()
{
    for (const QPointer<ImportWizard> &w : m_wizards)
        if (w)
            w->clearSelectionLabels();
}

} // namespace brevanta
