#pragma once

#include "core/kind.h"
#include "import/importwizard.h"

#include <QObject>
#include <QPointer>

#include <vector>

namespace brevanta
{

// The five import wizards with their shared choices, and the "Undo this
// import" bar of each kind's record page. The main window places the
// wizards on its Settings page and the bars on its record pages.
class ImportWizards : public QObject
{
    Q_OBJECT
public:
    ImportWizards(DataModule &dmod, ImportHost &host, QObject *parent = nullptr);
    ~ImportWizards() override;

    ImportWizard *wizard(Kind kind) const;
    ImportUndoBar *undoBar(Kind kind) const;
    ImportChoices &choices() { return m_choices; }

    // Every wizard on its introduction page.
    void showIntros();
    // The start-up step that empties the species and location labels.
    void clearSelectionLabels();

private:
    ImportChoices m_choices;
    std::vector<QPointer<ImportWizard>> m_wizards;
    std::vector<QPointer<ImportUndoBar>> m_undoBars;
};

} // namespace brevanta
