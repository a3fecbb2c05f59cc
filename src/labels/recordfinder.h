#pragma once

#include "core/kind.h"
#include "labels/labelcode.h"

#include <QList>
#include <QObject>

#include <functional>

namespace brevanta
{

class DataModule;

// Takes a scanned code to its record: the kind's page, the record as the
// current row (the page's search or species filter widened first when it
// hides the record) and, when [Scanner] OpenEditDialog is 1, its edit dialog.
// A code that names no record, or that is not a code, says so.
class RecordFinder : public QObject
{
    Q_OBJECT
public:
    // What the finder needs of the main window.
    struct Hooks {
        std::function<void(Kind kind)> showPage;
        // Shows every record of the kind (strains: of that species).
        std::function<void(Kind kind, int speciesId)> showAll;
        std::function<void(Kind kind)> editCurrent;
    };

    RecordFinder(DataModule &dmod, Hooks hooks, QObject *parent = nullptr);

    // The IDs of the records a code names, lowest first (numbers are not
    // checked for uniqueness, so there may be more than one); throws DbError.
    QList<int> idsFor(const LabelCode &code) const;

    // Goes to the record of the code; every problem is shown. True when a
    // record was made current.
    bool go(const QString &text);

private:
    DataModule &m_dmod;
    Hooks m_hooks;
};

} // namespace brevanta
