#pragma once

#include "data/datamodule.h"
#include "records/recordkinds.h"

#include <QList>
#include <QVariant>

#include <functional>

class QWidget;

namespace brevanta
{

class ClientDataset;
class RecordDialog;

// What the record workflow needs from the main window.
class RecordContext
{
public:
    virtual ~RecordContext() = default;

    // The rights level of the logged-in account (0 administrator .. 3 read only).
    virtual int rightsLevel() const = 0;
    // The gates over that level: CanWrite (2 or lower) and CanDelete (1 or lower).
    virtual bool canWrite() const { return rightsLevel() <= 2; }
    virtual bool canDelete() const { return rightsLevel() <= 1; }

    // The IDs of the selected rows of the kind's grid, in selection order.
    // By default the current row of the kind's dataset alone (none when empty).
    virtual QList<int> selectedIds(Kind kind, const ClientDataset &rows) const;
    // The current row of the kind's grid; by default the dataset's cursor.
    virtual int currentRow(Kind kind, const ClientDataset &rows) const;
    // The key of the strain page's species filter (SpeciesCB's KeyValue).
    virtual int speciesFilterKey() const { return 0; }

    // The owner of the record dialogs (the main window).
    virtual QWidget *dialogOwner() const { return nullptr; }
    // Shows a record dialog modally and returns its result (QDialog::Accepted for "Save").
    virtual int showModal(RecordDialog &dialog);
};

// The record workflow of every kind: create, save new, edit current, save
// edit, duplicate one row or the selection, delete; with the rights gates, the
// selection guards, the questions, one statement on the kind's statement query
// and the kind's reload. The commands show their refusals and errors through
// the prompter and return; the save steps throw.
//
// A "Save" whose number box holds no integer, or whose text is longer than
// its column, shows what is wrong and keeps the dialog open; a statement the
// database refuses is shown with the engine's text and the dialog comes back
// with every entry as typed.
class RecordWorkflow
{
public:
    RecordWorkflow(DataModule &dmod, RecordContext &context);

    void create(Kind kind);
    void saveNew(Kind kind, RecordDialog &dialog);
    void editCurrent(Kind kind);
    void saveEdit(Kind kind, RecordDialog &dialog);
    // The single duplicate of the current row (the species pop-up's "Duplicate").
    void duplicateCurrent(Kind kind);
    void duplicateSelection(Kind kind);
    void remove(Kind kind);

    // The operations by their names; each is one call, ready for a one-line handler.
    void CreateNewStrain() { create(Kind::Strain); }
    void SaveNewStrain(RecordDialog &dialog) { saveNew(Kind::Strain, dialog); }
    void EditCurrentStrain() { editCurrent(Kind::Strain); }
    void EditStrain(RecordDialog &dialog) { saveEdit(Kind::Strain, dialog); }
    void DuplicateStrain() { duplicateCurrent(Kind::Strain); }
    void DuplicateStrainMulti() { duplicateSelection(Kind::Strain); }
    void DeleteStrain() { remove(Kind::Strain); }

    void CreateNewPlasmid() { create(Kind::Plasmid); }
    void SaveNewPlasmid(RecordDialog &dialog) { saveNew(Kind::Plasmid, dialog); }
    void EditCurrentPlasmid() { editCurrent(Kind::Plasmid); }
    void EditPlasmid(RecordDialog &dialog) { saveEdit(Kind::Plasmid, dialog); }
    void DuplicatePlasmid() { duplicateCurrent(Kind::Plasmid); }
    void DuplicatePlasmidMulti() { duplicateSelection(Kind::Plasmid); }
    void DeletePlasmid() { remove(Kind::Plasmid); }

    void CreateNewOligo() { create(Kind::Oligo); }
    void SaveNewOligo(RecordDialog &dialog) { saveNew(Kind::Oligo, dialog); }
    void EditCurrentOligo() { editCurrent(Kind::Oligo); }
    void EditOligo(RecordDialog &dialog) { saveEdit(Kind::Oligo, dialog); }
    void DuplicateOligo() { duplicateCurrent(Kind::Oligo); }
    void DuplicateOligoMulti() { duplicateSelection(Kind::Oligo); }
    void DeleteOligo() { remove(Kind::Oligo); }

    void CreateNewAntibody() { create(Kind::Antibody); }
    void SaveNewAntibody(RecordDialog &dialog) { saveNew(Kind::Antibody, dialog); }
    void EditCurrentAntibody() { editCurrent(Kind::Antibody); }
    void EditAntibody(RecordDialog &dialog) { saveEdit(Kind::Antibody, dialog); }
    void DuplicateAntibody() { duplicateCurrent(Kind::Antibody); }
    void DuplicateAntibodyMulti() { duplicateSelection(Kind::Antibody); }
    void DeleteAntibody() { remove(Kind::Antibody); }

    void CreateNewInventory() { create(Kind::Inventory); }
    void SaveNewInventory(RecordDialog &dialog) { saveNew(Kind::Inventory, dialog); }
    void EditCurrentInventory() { editCurrent(Kind::Inventory); }
    void EditInventory(RecordDialog &dialog) { saveEdit(Kind::Inventory, dialog); }
    void DuplicateInventory() { duplicateCurrent(Kind::Inventory); }
    void DuplicateInventoryMulti() { duplicateSelection(Kind::Inventory); }
    void DeleteInventory() { remove(Kind::Inventory); }

    void CreateNewSpecies() { create(Kind::Species); }
    void SaveNewSpecies(RecordDialog &dialog) { saveNew(Kind::Species, dialog); }
    void EditCurrentSpecies() { editCurrent(Kind::Species); }
    void EditSpecies(RecordDialog &dialog) { saveEdit(Kind::Species, dialog); }
    void DuplicateSpecies() { duplicateCurrent(Kind::Species); }
    void DeleteSpecies() { remove(Kind::Species); }

    void CreateNewLocation() { create(Kind::Location); }
    void SaveNewLocation(RecordDialog &dialog) { saveNew(Kind::Location, dialog); }
    void EditCurrentLocation() { editCurrent(Kind::Location); }
    void EditLocation(RecordDialog &dialog) { saveEdit(Kind::Location, dialog); }
    void DeleteLocation() { remove(Kind::Location); }

    void CreateNewAntibiotic() { create(Kind::Antibiotic); }
    void SaveNewAntibiotic(RecordDialog &dialog) { saveNew(Kind::Antibiotic, dialog); }
    void EditCurrentAntibiotic() { editCurrent(Kind::Antibiotic); }
    void EditAntibiotic(RecordDialog &dialog) { saveEdit(Kind::Antibiotic, dialog); }
    void DeleteAntibiotic() { remove(Kind::Antibiotic); }

    // The message of every refused gate.
    static QString rightsMessage();

private:
    bool passes(RecordGate gate) const;
    void fillCombos(RecordDialog &dialog);
    void fillFromRow(RecordDialog &dialog, const ClientDataset &rows, int row);
    int proposedNumber(const RecordKind &k, int speciesKey) const;
    bool checkEntries(const RecordKind &k, const StatementSpec &statement, RecordDialog &dialog) const;
    // Sets the statement's parameters from the dialog or the copied row; returns
    // the value bound to relocateParam (when given).
    QVariant bind(const RecordKind &k, const StatementSpec &statement, const RecordDialog *dialog, int row,
                  const char *relocateParam = nullptr);
    // The number to store from an insert's number box (see the definition).
    int keepNumberFree(const RecordKind &k, const RecordDialog &dialog, int number) const;
    // Runs an insert, again with the next free key when another connection took its ID.
    void insertWithFreeKey(const RecordKind &k, const StatementSpec &statement, const RecordDialog *dialog, int row);
    QVariant writeNew(const RecordKind &k, RecordDialog &dialog);
    QVariant writeEdit(const RecordKind &k, RecordDialog &dialog);
    void reloadToLastRow(Kind kind);
    void reloadAfterEdit(const RecordKind &k, RecordDialog &dialog, const QVariant &relocateValue);
    // Shows the dialog until it is cancelled or its statement is written.
    bool runDialog(RecordDialog &dialog, const std::function<QVariant()> &write, QVariant &written);
    bool duplicateRow(const RecordKind &k, int row);
    // Runs a command: errors end it and are shown.
    void command(const std::function<void()> &body);

    DataModule &m_dmod;
    RecordContext &m_context;
};

} // namespace brevanta
