/*
 * Defines the concrete dialog of each record kind, and createRecordDialog, which picks one by kind
 * and the edit flag. Each New dialog is built from its kind's new spec. Each Edit dialog derives
 * from its New dialog and passes the edit spec through the protected constructor, so the two share
 * their behaviour. Only the strain and oligo dialogs add behaviour: the strain dialog wires its
 * species and plasmid combos and its "Add" button, and the oligo dialog hands its save check to
 * OligoSequenceFields.
 */
#include "records/recorddialogs.h"

#include "components/databasetrouble.h"
#include "components/keyedcombobox.h"
#include "core/errors.h"
#include "core/prompter.h"
#include "data/allocation.h"
#include "data/clientdataset.h"
#include "records/dialogspecs.h"

#include <QLineEdit>
#include <QPushButton>

namespace brevanta
{

// ------------------------------------------------------------------- strains

TNewStrainForm::TNewStrainForm(QWidget *parent) : RecordDialog(parent, dialogSpec(Kind::Strain, false))
{
    // Both constructors call wire, so the edit dialog gets the same connections; the three
    // controls named in wire must exist in both strain specs.
    wire();
}

TNewStrainForm::TNewStrainForm(QWidget *parent, const DialogSpec &spec) : RecordDialog(parent, spec)
{
    wire();
}

void TNewStrainForm::wire()
{
    // Only a choice by the user fires these; selecting a key from code does not.
    connect(combo(QStringLiteral("SPECIESIDCB")), &KeyedComboBox::changed, this, [this] { speciesChanged(); });
    connect(combo(QStringLiteral("StrainPlasmidCB")), &KeyedComboBox::changed, this, &TNewStrainForm::plasmidPicked);
    connect(qobject_cast<QPushButton *>(control(QStringLiteral("AddPlasmidButton"))), &QPushButton::clicked, this,
            &TNewStrainForm::addPlasmid);
}

// Does nothing until a data module is set. Otherwise it asks Allocation for the chosen species'
// next free number, puts it in STRAINNO and records it as kProposedNumber. A database error is
// reported, and the box keeps its previous text.
void TNewStrainForm::speciesChanged()
{
    if (!m_dmod)
        return;
    try {
        const int species = combo(QStringLiteral("SPECIESIDCB"))->keyValue();
        const int next = Allocation::nextFreeStrainNumber(*m_dmod->utilQuery(), species);
        setText(QStringLiteral("STRAINNO"), QString::number(next));
        setProperty(kProposedNumber, QString::number(next));
    } catch (const AppError &e) {
        reportDatabaseError(*m_dmod, prompter(), e, true, QStringLiteral("Proposing the strain number"));
    }
}

void TNewStrainForm::plasmidPicked()
{
    // Key 0 disables "Add"; any other key enables it.
    control(QStringLiteral("AddPlasmidButton"))->setEnabled(combo(QStringLiteral("StrainPlasmidCB"))->keyValue() != 0);
}

// Appends the picked combo text to ALLPLASMIDS, comma-separated: "pA" followed by "pB" gives "pA,
// pB". Picking the same plasmid twice lists it twice.
void TNewStrainForm::addPlasmid()
{
    const QString plasmid = combo(QStringLiteral("StrainPlasmidCB"))->currentText();
    const QString plasmids = text(QStringLiteral("ALLPLASMIDS"));
    setText(QStringLiteral("ALLPLASMIDS"),
            plasmids.isEmpty() ? plasmid : QString(plasmids + QStringLiteral(", ") + plasmid));

    // The plasmid's marker, from the first plasmid of that name the plasmid page holds.
    QString marker;
    // With no data module or no row of that name, the marker stays empty.
    if (m_dmod) {
        const ClientDataset *plasmidRows = m_dmod->dataset(Kind::Plasmid);
        const int row = plasmidRows->findRow(plasmidRows->fieldIndex(QStringLiteral("NAME")), plasmid);
        if (row >= 0)
            marker = plasmidRows->text(row, plasmidRows->fieldIndex(QStringLiteral("SELMARKER")));
    }
    // ", " is inserted only when both parts are non-empty. An empty marker leaves the text as it
    // was, and an empty box takes the marker alone.
    const QString markers = text(QStringLiteral("SELMARKER"));
    if (!markers.isEmpty() && !marker.isEmpty())
        setText(QStringLiteral("SELMARKER"), markers + QStringLiteral(", ") + marker);
    else
        setText(QStringLiteral("SELMARKER"), markers + marker);
}

TEditStrainForm::TEditStrainForm(QWidget *parent) : TNewStrainForm(parent, dialogSpec(Kind::Strain, true)) {}

// speciesChanged is virtual, so this empty body replaces the renumbering in the edit dialog.
void TEditStrainForm::speciesChanged()
{
    // An edited strain keeps its number in its new species.
}

// --------------------------------------------------------- the other dialogs

TNewPlasmidForm::TNewPlasmidForm(QWidget *parent) : RecordDialog(parent, dialogSpec(Kind::Plasmid, false)) {}
// Delegates to the protected constructor. OligoSequenceFields is created there, after RecordDialog
// has built the controls it works on.
TNewOligoForm::TNewOligoForm(QWidget *parent) : TNewOligoForm(parent, dialogSpec(Kind::Oligo, false)) {}
TNewOligoForm::TNewOligoForm(QWidget *parent, const DialogSpec &spec)
    : RecordDialog(parent, spec), m_sequenceFields(new OligoSequenceFields(*this))
{
}
// Returning false keeps the dialog open, before the caller's save check runs.
bool TNewOligoForm::checkOwnEntries()
{
    return m_sequenceFields->checkBeforeSave();
}
TNewAntibodyForm::TNewAntibodyForm(QWidget *parent) : RecordDialog(parent, dialogSpec(Kind::Antibody, false)) {}
TNewInventoryForm::TNewInventoryForm(QWidget *parent) : RecordDialog(parent, dialogSpec(Kind::Inventory, false)) {}
TNewSpeciesForm::TNewSpeciesForm(QWidget *parent) : RecordDialog(parent, dialogSpec(Kind::Species, false)) {}
TNewStorageForm::TNewStorageForm(QWidget *parent) : RecordDialog(parent, dialogSpec(Kind::Location, false)) {}
TNewAntibioticForm::TNewAntibioticForm(QWidget *parent) : RecordDialog(parent, dialogSpec(Kind::Antibiotic, false)) {}

TEditPlasmidForm::TEditPlasmidForm(QWidget *parent) : TNewPlasmidForm(parent, dialogSpec(Kind::Plasmid, true)) {}
TEditOligoForm::TEditOligoForm(QWidget *parent) : TNewOligoForm(parent, dialogSpec(Kind::Oligo, true)) {}
TEditAntibodyForm::TEditAntibodyForm(QWidget *parent) : TNewAntibodyForm(parent, dialogSpec(Kind::Antibody, true)) {}
TEditInventoryForm::TEditInventoryForm(QWidget *parent) : TNewInventoryForm(parent, dialogSpec(Kind::Inventory, true))
{
}
TEditSpeciesForm::TEditSpeciesForm(QWidget *parent) : TNewSpeciesForm(parent, dialogSpec(Kind::Species, true)) {}
// The location's edit dialog derives from TNewStorageForm, the location's new dialog.
TEditLocationForm::TEditLocationForm(QWidget *parent) : TNewStorageForm(parent, dialogSpec(Kind::Location, true)) {}
TEditAntibioticForm::TEditAntibioticForm(QWidget *parent)
    : TNewAntibioticForm(parent, dialogSpec(Kind::Antibiotic, true))
{
}

// Returns a new dialog the caller owns. Kind::User, and any kind not listed, falls out of the
// switch and throws AppError.
RecordDialog *createRecordDialog(Kind kind, bool edit, QWidget *parent)
{
    switch (kind) {
    case Kind::Strain:
        return edit ? new TEditStrainForm(parent) : new TNewStrainForm(parent);
    case Kind::Plasmid:
        return edit ? new TEditPlasmidForm(parent) : new TNewPlasmidForm(parent);
    case Kind::Oligo:
        return edit ? new TEditOligoForm(parent) : new TNewOligoForm(parent);
    case Kind::Antibody:
        return edit ? new TEditAntibodyForm(parent) : new TNewAntibodyForm(parent);
    case Kind::Inventory:
        return edit ? new TEditInventoryForm(parent) : new TNewInventoryForm(parent);
    case Kind::Species:
        return edit ? new TEditSpeciesForm(parent) : new TNewSpeciesForm(parent);
    case Kind::Location:
        return edit ? new TEditLocationForm(parent) : new TNewStorageForm(parent);
    case Kind::Antibiotic:
        return edit ? new TEditAntibioticForm(parent) : new TNewAntibioticForm(parent);
    case Kind::User:
        break;
    }
    throw AppError(QStringLiteral("User accounts have dialogs of their own."));
}

} // namespace brevanta
