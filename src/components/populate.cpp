/*
 * Fills a keyed combo box from a reference list. It clears the combo, adds the first item with key
 * 0, then adds one item per row of the kind's query, using the row's ID as the key and the given
 * column as the text. A null text gives an empty caption. Finally it selects key 0.
 */
#include "components/populate.h"

#include "components/keyedcombobox.h"
#include "data/clientdataset.h"
#include "data/datamodule.h"

#include <QVariant>

namespace brevanta
{

namespace
{

void populate(DataModule &dmod, Kind kind, KeyedComboBox *cb, const QString &firstItem, const QString &textColumn)
{
    cb->clear();
    cb->codedItems()->add(0, firstItem);
    dmod.query(kind)->forEachRow([&](const BrowseRow &q) {
        const QVariant text = q.value(textColumn);
        cb->codedItems()->add(q.value(QStringLiteral("ID")).toInt(), text.isNull() ? QString() : text.toString());
    });
    // This emits keyChanged but not changed, as for any selection made from code.
    cb->setKeyValue(0);
}

} // namespace

void populateSpecies(DataModule &dmod, KeyedComboBox *cb)
{
    populate(dmod, Kind::Species, cb, QStringLiteral("All species"), QStringLiteral("NAME"));
}

void populateLocations(DataModule &dmod, KeyedComboBox *cb)
{
    populate(dmod, Kind::Location, cb, QStringLiteral("Select location"), QStringLiteral("TEXT"));
}

void populatePlasmids(DataModule &dmod, KeyedComboBox *cb)
{
    populate(dmod, Kind::Plasmid, cb, QStringLiteral("Select plasmid"), QStringLiteral("NAME"));
}

} // namespace brevanta
