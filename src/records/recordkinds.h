#pragma once

#include "core/kind.h"

#include <QString>

#include <vector>

namespace brevanta
{

class StatementQuery;

// The rights gate a command passes before it acts.
enum class RecordGate { None, Write, Delete };

// Where a statement parameter takes its value from.
enum class Src {
    Text,       // a dialog box's text exactly as typed (empty box: empty text)
    Integer,    // a dialog box's text converted to an integer by the program
    Key,        // a keyed combo box's KeyValue
    Date,       // a date picker's date as regional short-date text
    Zero,       // the integer 0
    NextId,     // the next free ID of the kind's table, taken at the moment of binding
    NextNumber, // the next record number (a strain's within the species of the copied row)
    Stamp,      // the current local date and time as text
    Column,     // a column of the row being copied (null stays null)
};

// One named parameter of a statement. from names the dialog control or the
// copied column; nullptr means the control or column of the parameter's name.
struct Binding {
    const char *param;
    Src src;
    const char *from = nullptr;
};

// A statement: its pieces, joined without anything between them, and the
// values of its parameters in the order they are taken.
struct StatementSpec {
    const char *text;
    std::vector<Binding> bindings;
};

enum class NumberRule { None, PerSpecies, Global };
enum class DuplicateRule { None, Selection, CurrentRowOnly };

// Everything in which the record kinds differ.
struct RecordKind {
    Kind kind;
    const char *table; // also the name given to GetNextFreeID
    NumberRule numberRule;
    int (*nextNumber)(StatementQuery &util); // Global numbers
    const char *numberBox;                   // the dialog's number box, nullptr when none

    RecordGate createGate;
    RecordGate editGate;
    RecordGate deleteGate;
    RecordGate duplicateGate;
    bool selectionGuard; // edit and delete refuse two or more selected rows
    DuplicateRule duplicate;
    bool newLocationFromCurrentRow; // a new record starts at the current row's location

    // After an edit, the row whose relocateField equals the value bound to
    // relocateParam becomes current (nullptr: the edited row's ID).
    const char *relocateField;
    const char *relocateParam;

    const char *deleteQuestion;
    const char *duplicatedOne;  // nullptr: no message
    const char *duplicatedMany; // nullptr: no message

    StatementSpec insert;
    StatementSpec update; // " WHERE ID = " and the key follow
    StatementSpec duplicateInsert;
    const char *deleteSql;

    // Text columns narrower than 255 characters.
    std::vector<std::pair<const char *, int>> narrowColumns;

    // What names a row in the delete question: its number column (nullptr
    // when the kind has none), and its name column with the caption shown
    // before the name.
    struct Naming {
        const char *numberColumn;
        const char *nameColumn;
        const char *nameCaption;
    } naming;

    int columnWidth(const QString &column) const;
};

const RecordKind &recordKind(Kind kind);

// The eight kinds that have records and dialogs (every kind but User).
inline constexpr Kind kRecordKinds[] = {Kind::Strain,    Kind::Plasmid, Kind::Oligo,    Kind::Antibody,
                                        Kind::Inventory, Kind::Species, Kind::Location, Kind::Antibiotic};

} // namespace brevanta
