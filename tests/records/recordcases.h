/*
 * Describes each record kind as the record tests expect it. One KindCase per kind holds its SQL
 * table, the object names of its name and number boxes, and a seed template. It also holds the
 * exact statement texts the new, edit, duplicate and delete commands must set, the dialog class
 * names and captions, three behaviour flags and the messages. kCases lists eight kinds: the first
 * five carry record numbers and duplicate messages, and the last three do not. seedRow fills the
 * template, standardRows builds four rows from it, and deleteQuestion assembles the confirmation
 * text a delete must show.
 */
#pragma once

// The record kinds as the tests see them: tables, boxes, seed rows and the
// exact statement texts each kind's commands must set.

#include "core/kind.h"

#include <QString>
#include <QStringList>

namespace brevanta
{

// One kind's expectations; each const char * is either a string literal in kCases or nullptr, and
// nullptr marks a feature the kind lacks.
struct KindCase {
    Kind kind;
    // Lower-case kind word, the same one the captions and delete questions use ("strain",
    // "antibiotic").
    const char *label;
    // SQL table the seed, count and value queries address; it need not match the kind's name, so
    // Strain maps to STRAINS and Antibiotic to SELECTION.
    const char *table;
    // Object name of the dialog's line edit for the name, given to typeInto as it stands; its case
    // differs between kinds ("STRAINNAMEEDIT", "Abname", "name") and must match exactly.
    const char *nameBox;
    // Column that box writes; Location and Antibiotic keep the name in TEXT.
    const char *nameColumn;
    // Box and column need not share a name: Inventory types into "number" but stores INVENTORYNO.
    const char *numberBox;    // nullptr: no record number
    const char *numberColumn; // nullptr: no record number
    // $NAME is pasted between single quotes, so a seeded name must hold no quote. The Species,
    // Location and Antibiotic templates have no $NO, so the number given to seedRow is dropped
    // there.
    const char *seed;         // $ID $NAME $NO $COLOR
    // Exact text the new-record command must set, spacing and column order included, so any
    // changed blank fails the comparison.
    const char *insertSql;
    // None of the update texts sets COLOR, so an edit leaves a row's colour mark alone.
    const char *updateSql; // without " WHERE ID = "
    // nullptr for Location and Antibiotic. Antibody's duplicate names color although its insert
    // does not, which newColorNull and copiesColor record together.
    const char *duplicateSql;
    // Every delete binds the row through the :ID placeholder.
    const char *deleteSql;
    // Class names as className() reports them, without the namespace; Location's new dialog is
    // TNewStorageForm while its edit dialog is TEditLocationForm.
    const char *newClass;
    const char *editClass;
    // Window titles; Location's new caption uses the storage wording, and Inventory's reads "New
    // inventory" without "Add".
    const char *newCaption;
    const char *editCaption;
    // True for Antibody and Inventory, whose insertSql has no color column.
    bool newColorNull;  // the insert names no COLOR
    // False for Inventory, whose duplicate omits COLOR, and for Location and Antibiotic, which
    // have no duplicate.
    bool copiesColor;   // the duplicate copies COLOR
    // False for Antibody, whose update leaves abnumber out, and for the three kinds without a
    // number.
    bool editsNumber;   // the edit writes the number
    // Together with singular, nullptr for Species, Location and Antibiotic, even though Species
    // does have a duplicate statement.
    const char *plural; // "Strains have been duplicated."
    const char *singular;
    // First line of the text deleteQuestion builds.
    const char *question;
};

// The order is relied on: the first kMainCaseCount entries are the five kinds with a number box
// and duplicate messages.
inline const KindCase kCases[] = {
    {Kind::Strain,
     "strain",
     "STRAINS",
     "STRAINNAMEEDIT",
     "NAME",
     "STRAINNO",
     "STRAINNO",
     "INSERT INTO STRAINS (ID, NAME, SPECIESID, STRAINNO, COLOR, LOCATION) VALUES ($ID, '$NAME', 1, $NO, $COLOR, 0)",
     "INSERT INTO STRAINS (id, name,speciesid, selmarker, color, comment1, comment2, othermarker, reference, keyword, "
     "phenotype, genotype, orgin, project, strainno, location, allplasmids, strainposition, timeadded) VALUES (:id, "
     ":name, :speciesID, :selmarker, :color, :comment1, :comment2, :othermarker, :reference, :keyword, :phenotype, "
     ":genotype, :orgin, :project, :strainno, :location, :allplasmids, :strainposition, :timeadded)",
     "UPDATE STRAINS SET name = :name, strainno = :strainno, speciesID = :speciesID, selmarker = :selmarker, comment1 "
     "= :comment1, comment2 = :comment2, othermarker = :othermarker, reference = :reference, keyword = :keyword, "
     "phenotype = :phenotype, genotype = :genotype, orgin = :orgin, project = :project, location = :location, "
     "allplasmids = :allplasmids, strainposition = :strainposition",
     "INSERT INTO STRAINS (id,name,speciesid, selmarker, color, comment1, comment2, othermarker, reference, keyword, "
     "phenotype, genotype, orgin, project, strainno, location, allplasmids, strainposition, timeadded) VALUES (:id, "
     ":name, :speciesID, :selmarker, :color, :comment1, :comment2, :othermarker, :reference, :keyword, :phenotype, "
     ":genotype, :orgin, :project, :strainno, :location, :allplasmids, :strainposition, :timeadded)",
     "DELETE FROM STRAINS WHERE ID = :ID",
     "TNewStrainForm",
     "TEditStrainForm",
     "Add new strain",
     "Edit strain",
     false,
     true,
     true,
     "Strains have been duplicated.",
     "Strain has been duplicated.",
     "Do you want to delete this strain permanently?"},
    {Kind::Plasmid,
     "plasmid",
     "PLASMID",
     "NAME",
     "NAME",
     "PLASMIDNO",
     "PLASMIDNO",
     "INSERT INTO PLASMID (ID, NAME, PLASMIDNO, COLOR, LOCATION) VALUES ($ID, '$NAME', $NO, $COLOR, 0)",
     "INSERT INTO PLASMID (id, name, polylinker, lenghtbp, reference, selmarker, othermarker, comment1, comment2, "
     "orgin, keyword, plasmidno, color, location, timeadded)VALUES (:id, :name, :polylinker, :lengthbp, :reference, "
     ":selmarker, :othermarker, :comment1, :comment2, :orgin, :keyword, :plasmidno, :color, :location, :timeadded)",
     "UPDATE PLASMID SET name = :name, POLYLINKER = :POLYLINKER, lenghtbp = :lenghtbp, reference = :reference, "
     "selmarker = :selmarker, othermarker = :othermarker, comment1 = :comment1, comment2 = :comment2, orgin = :orgin, "
     "keyword = :keyword, plasmidno = :plasmidno, location = :location",
     "INSERT INTO PLASMID (id, name, polylinker, lenghtbp, reference, selmarker, othermarker, comment1, comment2, "
     "orgin, keyword, plasmidno, color, location, timeadded)VALUES (:id, :name, :polylinker, :lengthbp, :reference, "
     ":selmarker, :othermarker, :comment1, :comment2, :orgin, :keyword, :plasmidno, :color, :location, :timeadded)",
     "DELETE FROM PLASMID WHERE ID = :ID",
     "TNewPlasmidForm",
     "TEditPlasmidForm",
     "Add new plasmid",
     "Edit plasmid",
     false,
     true,
     true,
     "Plasmids have been duplicated.",
     "Plasmid has been duplicated.",
     "Do you want to delete this plasmid permanently?"},
    {Kind::Oligo,
     "oligo",
     "OLIGO",
     "NAME",
     "NAME",
     "OLIGONO",
     "OLIGONO",
     "INSERT INTO OLIGO (ID, NAME, OLIGONO, COLOR, LOCATION) VALUES ($ID, '$NAME', $NO, $COLOR, 0)",
     "INSERT INTO OLIGO (id,name,color,sequence, re, comment1, comment2, reference, project, oligono, lengthbp, "
     "keyword, location, timeadded) VALUES (:id, :name, :color, :sequence, :re, :comment1, :comment2, :reference, "
     ":project, :oligono, :lengthbp, :keyword, :location, :timeadded)",
     "UPDATE OLIGO SET NAME = :name, sequence = :sequence, re = :re, comment1 = :comment1, comment2 = :comment2, "
     "REFERENCE = :REFERENCE, project = :project, oligono = :oligono, lengthbp = :lengthbp, keyword = :keyword, "
     "location = :location",
     "INSERT INTO OLIGO (id,name,color,sequence, re, comment1, comment2, reference, project, oligono, lengthbp, "
     "keyword, location, timeadded) VALUES (:id, :name, :color, :sequence, :re, :comment1, :comment2, :reference, "
     ":project, :oligono, :lengthbp, :keyword, :location, :timeadded)",
     "DELETE FROM OLIGO WHERE ID = :ID",
     "TNewOligoForm",
     "TEditOligoForm",
     "Add new oligo",
     "Edit oligo",
     false,
     true,
     true,
     "Oligos have been duplicated.",
     "Oligo has been duplicated.",
     "Do you want to delete this oligo permanently?"},
    {Kind::Antibody,
     "antibody",
     "ANTIBODY",
     "Abname",
     "ABNAME",
     "abnumber",
     "ABNUMBER",
     "INSERT INTO ANTIBODY (ID, ABNAME, ABNUMBER, COLOR, LOCATIONID) VALUES ($ID, '$NAME', $NO, $COLOR, 0)",
     "INSERT INTO ANTIBODY (id, abnumber, abname, excite, emit, locationid, absize, isotype, concentration, "
     "clonenumber, specificity, comment1, comment2, project, keyword, reference, timeadded) VALUES (:id, :abnumber, "
     ":abname, :excite, :emit, :locationid, :absize, :isotype, :concentration, :clonenumber, :specificity, :comment1, "
     ":comment2, :project, :keyword, :reference, :timeadded)",
     "UPDATE ANTIBODY SET abname = :abname, excite = :excite, emit = :emit, locationid = :locationid, absize = "
     ":absize, isotype = :isotype, concentration = :concentration, clonenumber = :clonenumber, specificity = "
     ":specificity, comment1 = :comment1, comment2 = :comment2, project = :project, keyword = :keyword, reference = "
     ":reference",
     "INSERT INTO ANTIBODY (id, abnumber, abname, excite, emit, locationid, absize, isotype, concentration, "
     "clonenumber, specificity, comment1, comment2, project, keyword, reference, color, timeadded) VALUES (:id, "
     ":abnumber, :abname, :excite, :emit, :locationid, :absize, :isotype, :concentration, :clonenumber, :specificity, "
     ":comment1, :comment2, :project, :keyword, :reference, :color, :timeadded)",
     "DELETE FROM ANTIBODY WHERE ID = :ID",
     "TNewAntibodyForm",
     "TEditAntibodyForm",
     "Add new antibody",
     "Edit antibody",
     true,
     true,
     false,
     "Antibodies have been duplicated.",
     "Antibody has been duplicated.",
     "Do you want to delete this antibody permanently?"},
    {Kind::Inventory,
     "inventory",
     "INVENTORY",
     "name",
     "NAME",
     "number",
     "INVENTORYNO",
     "INSERT INTO INVENTORY (ID, NAME, INVENTORYNO, COLOR, LOCATIONID, TIMEADDED, DOP) VALUES ($ID, '$NAME', $NO, "
     "$COLOR, 0, 'stamp $ID', '2013-03-11')",
     "INSERT INTO INVENTORY (id, name, invposition, cost, ref, company, inventoryno, owner, dop, keyword, comment1, "
     "comment2, timeadded, locationid) VALUES (:id, :name, :invposition, :cost, :ref, :company, :inventoryno, :owner, "
     ":dop, :keyword, :comment1, :comment2, :timeadded, :locationid)",
     "UPDATE INVENTORY SET name = :name, invposition = :invposition, cost = :cost, ref = :ref, company = :company, "
     "inventoryno = :inventoryno, owner = :owner, dop = :dop, keyword = :keyword, comment1 = :comment1, comment2 = "
     ":comment2, locationid = :locationid",
     "INSERT INTO INVENTORY (id, name, invposition, cost, ref, company, inventoryno, owner, DOP, keyword, comment1, "
     "comment2, timeadded, customid, locationid) VALUES (:id, :name, :invposition, :cost, :ref, :company, "
     ":inventoryno, :owner, :DOP, :keyword, :comment1, :comment2, :timeadded, :customid, :locationid)",
     "DELETE FROM INVENTORY WHERE ID = :ID",
     "TNewInventoryForm",
     "TEditInventoryForm",
     "New inventory",
     "Edit inventory",
     true,
     false,
     true,
     "Inventories have been duplicated.",
     "Inventory has been duplicated.",
     "Do you want to delete this inventory permanently?"},
    {Kind::Species,
     "species",
     "SPECIES",
     "NAME",
     "NAME",
     nullptr,
     nullptr,
     "INSERT INTO SPECIES (ID, NAME, COLOR) VALUES ($ID, '$NAME', $COLOR)",
     "INSERT INTO SPECIES (id,name, comment1, comment2, reference, color)VALUES (:id, :name, :comment1, :comment2, "
     ":reference, :color)",
     "UPDATE SPECIES SET name = :name, comment1 = :comment1, comment2 = :comment2, reference = :reference",
     "INSERT INTO SPECIES (id,name, comment1, comment2, reference, color)VALUES (:id, :name, :comment1, :comment2, "
     ":reference, :color)",
     "DELETE FROM SPECIES WHERE ID = :ID",
     "TNewSpeciesForm",
     "TEditSpeciesForm",
     "Add new species",
     "Edit species",
     false,
     true,
     false,
     nullptr,
     nullptr,
     "Do you want to delete this species permanently?"},
    {Kind::Location,
     "location",
     "LOCATIONS",
     "TEXT",
     "TEXT",
     nullptr,
     nullptr,
     "INSERT INTO LOCATIONS (ID, TEXT, COLOR) VALUES ($ID, '$NAME', $COLOR)",
     "INSERT INTO LOCATIONS (id,text,comment1,comment2,color) VALUES (:id, :text, :comment1, :comment2, :color)",
     "UPDATE LOCATIONS SET TEXT = :text, comment1 = :comment1, comment2 = :comment2",
     nullptr,
     "DELETE FROM LOCATIONS WHERE ID = :ID",
     "TNewStorageForm",
     "TEditLocationForm",
     "Add new storage",
     "Edit location",
     false,
     false,
     false,
     nullptr,
     nullptr,
     "Do you want to delete this location permanently?"},
    {Kind::Antibiotic,
     "antibiotic",
     "SELECTION",
     "TEXT",
     "TEXT",
     nullptr,
     nullptr,
     "INSERT INTO SELECTION (ID, TEXT, COLOR) VALUES ($ID, '$NAME', $COLOR)",
     "INSERT INTO SELECTION (id,text,conc,comment1,comment2,color,abr)VALUES (:id, :text, :conc, :comment1, :comment2, "
     ":color, :abr)",
     "UPDATE SELECTION SET text = :text, conc = :conc, comment1 = :comment1, comment2 = :comment2, abr = :abr",
     nullptr,
     "DELETE FROM SELECTION WHERE ID = :ID",
     "TNewAntibioticForm",
     "TEditAntibioticForm",
     "Add new antibiotic",
     "Edit antibiotic",
     false,
     false,
     false,
     nullptr,
     nullptr,
     "Do you want to delete this antibiotic permanently?"},
};

// Derived from the array size, eight here, so adding a kind needs no edit to this count.
inline constexpr int kCaseCount = int(sizeof(kCases) / sizeof(kCases[0]));
// Counts the leading Strain to Inventory entries; it is not derived and must be kept in step with
// the order of kCases.
inline constexpr int kMainCaseCount = 5;

// Turns a kCases text into a QString; Latin-1 suffices because every text here is plain ASCII.
inline QString q(const char *text)
{
    return QString::fromLatin1(text);
}

// The seed statement of one row.
inline QString seedRow(const KindCase &c, int id, const QString &name, int number, int color)
{
    // Starts from the kind's template; each replace below swaps every occurrence, so Inventory's
    // 'stamp $ID' receives the ID as well.
    QString sql = q(c.seed);
    sql.replace(QStringLiteral("$ID"), QString::number(id));
    // The name goes in unescaped, inside the template's quotes; the number and colour are plain
    // integers.
    sql.replace(QStringLiteral("$NAME"), name);
    sql.replace(QStringLiteral("$NO"), QString::number(number));
    sql.replace(QStringLiteral("$COLOR"), QString::number(color));
    // Example: Strain with id 3, name gamma, number 7 and colour 0 gives "... VALUES (3, 'gamma',
    // 1, 7, 0, 0)".
    return sql;
}

// Four rows: alpha (number 1), beta (2, marked), gamma (7), delta (10, marked).
inline QStringList standardRows(const KindCase &c)
{
    // Numbers 1, 2, 7 and 10 part from the IDs after beta, so a test can tell an ID from a number;
    // colour 1 on beta and delta is the mark, 0 none. Kinds without a number keep only ID, name
    // and colour.
    return {seedRow(c, 1, QStringLiteral("alpha"), 1, 0), seedRow(c, 2, QStringLiteral("beta"), 2, 1),
            seedRow(c, 3, QStringLiteral("gamma"), 7, 0), seedRow(c, 4, QStringLiteral("delta"), 10, 1)};
}

// The delete question of a row: the kind's question, a blank line, then the
// row's number and name ("Number: 7", "Name: gamma"), or the reference list's
// text under its own caption ("Species: gamma").
inline QString deleteQuestion(const KindCase &c, int number, const QString &name)
{
    // Starts with the question and one newline; the next newline, added before the number line or
    // the caption line, makes the blank line.
    QString text = q(c.question) + QLatin1Char('\n');
    // Only kinds with a number column get the Number line; Species, Location and Antibiotic skip
    // it.
    if (c.numberColumn)
        text += QStringLiteral("\nNumber: ") + QString::number(number);
    // Reference lists caption the name with their own kind word; every other kind uses "Name".
    const QString caption = c.kind == Kind::Species      ? QStringLiteral("Species")
                            : c.kind == Kind::Location   ? QStringLiteral("Location")
                            : c.kind == Kind::Antibiotic ? QStringLiteral("Antibiotic")
                                                         : QStringLiteral("Name");
    // Example: Strain, 7, gamma gives the question, an empty line, "Number: 7", then "Name:
    // gamma"; Species with gamma gives the question, an empty line and "Species: gamma".
    return text + QLatin1Char('\n') + caption + QStringLiteral(": ") + name;
}

} // namespace brevanta
