#pragma once

#include "data/datamodule.h"
#include "records/oligosequencefields.h"
#include "records/recorddialog.h"

namespace brevanta
{

// The strain dialog: species, number, the plasmid picker with "Add", the
// texts and the location. Choosing a species renumbers a new strain; "Add"
// appends the picked plasmid's name and its selection marker.
class TNewStrainForm : public RecordDialog
{
    Q_OBJECT
public:
    explicit TNewStrainForm(QWidget *parent = nullptr);

    // The data module whose utilQuery numbers and whose PlasmidDataset gives markers.
    void setDataModule(DataModule *dmod) { m_dmod = dmod; }

    // The user chose a species: the number box gets that species' next number.
    virtual void speciesChanged();
    // The user chose in the picker: "Add" is enabled for a plasmid, not for "Select plasmid".
    void plasmidPicked();
    void addPlasmid();

protected:
    TNewStrainForm(QWidget *parent, const DialogSpec &spec);

private:
    void wire();
    DataModule *m_dmod = nullptr;
};

// The edit dialog keeps the number when the species changes.
class TEditStrainForm : public TNewStrainForm
{
    Q_OBJECT
public:
    explicit TEditStrainForm(QWidget *parent = nullptr);
    void speciesChanged() override;
};

// The other dialogs have no behaviour beyond their frame and controls.
#define BREVANTA_PLAIN_DIALOG_CTORS(Class)                                                                             \
public:                                                                                                                \
    explicit Class(QWidget *parent = nullptr);                                                                         \
                                                                                                                       \
protected:                                                                                                             \
    Class(QWidget *parent, const DialogSpec &spec) : RecordDialog(parent, spec) {}

class TNewPlasmidForm : public RecordDialog
{
    Q_OBJECT
    BREVANTA_PLAIN_DIALOG_CTORS(TNewPlasmidForm)
};
// The oligo dialog checks and measures its sequence (OligoSequenceFields).
class TNewOligoForm : public RecordDialog
{
    Q_OBJECT
public:
    explicit TNewOligoForm(QWidget *parent = nullptr);
    OligoSequenceFields *sequenceFields() const { return m_sequenceFields; }

protected:
    TNewOligoForm(QWidget *parent, const DialogSpec &spec);
    bool checkOwnEntries() override;

private:
    OligoSequenceFields *m_sequenceFields = nullptr;
};
class TNewAntibodyForm : public RecordDialog
{
    Q_OBJECT
    BREVANTA_PLAIN_DIALOG_CTORS(TNewAntibodyForm)
};
class TNewInventoryForm : public RecordDialog
{
    Q_OBJECT
    BREVANTA_PLAIN_DIALOG_CTORS(TNewInventoryForm)
};
class TNewSpeciesForm : public RecordDialog
{
    Q_OBJECT
    BREVANTA_PLAIN_DIALOG_CTORS(TNewSpeciesForm)
};
class TNewStorageForm : public RecordDialog
{
    Q_OBJECT
    BREVANTA_PLAIN_DIALOG_CTORS(TNewStorageForm)
};
class TNewAntibioticForm : public RecordDialog
{
    Q_OBJECT
    BREVANTA_PLAIN_DIALOG_CTORS(TNewAntibioticForm)
};

#undef BREVANTA_PLAIN_DIALOG_CTORS

class TEditPlasmidForm : public TNewPlasmidForm
{
    Q_OBJECT
public:
    explicit TEditPlasmidForm(QWidget *parent = nullptr);
};
class TEditOligoForm : public TNewOligoForm
{
    Q_OBJECT
public:
    explicit TEditOligoForm(QWidget *parent = nullptr);
};
class TEditAntibodyForm : public TNewAntibodyForm
{
    Q_OBJECT
public:
    explicit TEditAntibodyForm(QWidget *parent = nullptr);
};
class TEditInventoryForm : public TNewInventoryForm
{
    Q_OBJECT
public:
    explicit TEditInventoryForm(QWidget *parent = nullptr);
};
class TEditSpeciesForm : public TNewSpeciesForm
{
    Q_OBJECT
public:
    explicit TEditSpeciesForm(QWidget *parent = nullptr);
};
class TEditLocationForm : public TNewStorageForm
{
    Q_OBJECT
public:
    explicit TEditLocationForm(QWidget *parent = nullptr);
};
class TEditAntibioticForm : public TNewAntibioticForm
{
    Q_OBJECT
public:
    explicit TEditAntibioticForm(QWidget *parent = nullptr);
};

// A new or edit dialog of a kind, created for one use (the caller owns it).
RecordDialog *createRecordDialog(Kind kind, bool edit, QWidget *parent = nullptr);

} // namespace brevanta
