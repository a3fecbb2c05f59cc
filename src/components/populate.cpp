#include "components/populate.h"

#include "components/pakcomp.h"
#include "data/clientdataset.h"
#include "data/datamodule.h"

#include <QSqlQuery>
#include <QVariant>

namespace brevanta
{

namespace
{

void populate(TDMod &dmod, Kind kind, TCodedComboBox *cb, const QString &firstItem, const QString &textColumn)
{
    cb->clear();
    cb->CodedItems()->Add(0, firstItem);
    dmod.query(kind)->forEachRow([&](const QSqlQuery &q) {
        const QVariant text = q.value(textColumn);
        cb->CodedItems()->Add(q.value(QStringLiteral("ID")).toInt(), text.isNull() ? QString() : text.toString());
    });
    cb->SetKeyValue(0);
}

} // namespace

void PopulateSpeciesCB(TDMod &dmod, TCodedComboBox *cb)
{
    populate(dmod, Kind::Species, cb, QStringLiteral("All species"), QStringLiteral("NAME"));
}

void PopulateLocationsCB(TDMod &dmod, TCodedComboBox *cb)
{
    populate(dmod, Kind::Location, cb, QStringLiteral("Select location"), QStringLiteral("TEXT"));
}

void PopulatePlasmidsCB(TDMod &dmod, TCodedComboBox *cb)
{
    populate(dmod, Kind::Plasmid, cb, QStringLiteral("Select plasmid"), QStringLiteral("NAME"));
}

} // namespace brevanta
