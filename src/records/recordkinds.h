#pragma once

#include "core/kind.h"

#include <QFlags>
#include <QString>

#include <vector>

namespace brevanta
{

class StatementQuery;

// The rights gate a command passes before it acts.
enum class RecordGate { None, Write, Delete };

// What a column of a kind holds; it decides the value each statement gives it.
enum class ColumnRole {
    Id,     // new and copied rows: the next free ID of the table; never updated
    Entry,  // the dialog's entry (text as typed, key, date); copied from the row
    Number, // the record number: the entry as an integer; a copy takes the next number
    Colour, // the colour mark: 0 for a new row, copied with the row, never updated
    Stamp,  // the time stamp of a new or copied row; never updated
    Zero,   // 0 in the statements that name it
};

// How the statements name and bind a column, where they differ from the role.
enum class ColumnOption {
    NotInserted = 0x001,    // the INSERT of a new record leaves it out
    NotUpdated = 0x002,     // the UPDATE leaves it out
    NotCopied = 0x004,      // the duplicate's INSERT leaves it out
    TextOnInsert = 0x008,   // the number goes to the INSERT as typed; the database converts it
    TextOnUpdate = 0x010,   // the same in the UPDATE
    CopyKeepsStamp = 0x020, // the copy keeps its source's time stamp
    Tight = 0x040,          // the column lists join it to the one before with "," alone
    TightInCopy = 0x080,    // the same in the duplicate's column list only
    CapitalsInCopy = 0x100, // the duplicate spells the column and its parameter in capitals
    SetAfterName = 0x200,   // the UPDATE sets it right after the first column
};
Q_DECLARE_FLAGS(ColumnOptions, ColumnOption)
Q_DECLARE_OPERATORS_FOR_FLAGS(ColumnOptions)

// One column of a kind's table as its statements use it. name is the column
// as the INSERT's list spells it; the dialog entry and the copied field of
// that name (without regard to case) give its values.
struct RecordColumn {
    const char *name;
    ColumnRole role = ColumnRole::Entry;
    ColumnOptions options = {};
    const char *param = nullptr; // the INSERT's parameter; nullptr: the name
    const char *set = nullptr;   // the UPDATE's "column = :param"; nullptr: name and parameter

    QString paramName() const { return QLatin1String(param ? param : name); }
    QString columnName() const { return QLatin1String(name); }
};

enum class NumberRule { None, PerSpecies, Global };
enum class DuplicateRule { None, Selection, CurrentRowOnly };

enum class KindOption {
    SelectionGuard = 0x1,       // edit and delete refuse two or more selected rows
    NewAtCurrentLocation = 0x2, // a new record starts at the current row's location
    ValuesTight = 0x4,          // the INSERTs write ")VALUES" without a blank
};
Q_DECLARE_FLAGS(KindOptions, KindOption)
Q_DECLARE_OPERATORS_FOR_FLAGS(KindOptions)

// The gates of a kind's commands.
struct KindGates {
    RecordGate create;
    RecordGate edit;
    RecordGate remove;
    RecordGate duplicate;
};

// Everything in which the record kinds differ, described once: the table,
// its columns (from which the INSERT, UPDATE and duplicate statements are
// built), the numbering, the gates and the messages.
struct RecordKind {
    Kind kind;
    const char *table; // also the name given to nextFreeId
    NumberRule numberRule;
    int (*nextNumber)(StatementQuery &util); // Global numbers
    KindGates gates;
    KindOptions options;
    DuplicateRule duplicate;

    // After an edit, the row whose column of this name holds the value the
    // edit wrote becomes current (nullptr: the edited row's ID).
    const char *relocateColumn;

    const char *deleteQuestion;
    const char *duplicatedOne;  // nullptr: no message
    const char *duplicatedMany; // nullptr: no message

    std::vector<RecordColumn> columns;

    // Text columns narrower than 255 characters.
    std::vector<std::pair<const char *, int>> narrowColumns;

    // What names a row in the delete question: its number column (nullptr
    // when the kind has none), and its name column with the caption shown
    // before the name.
    struct Naming {
        const char *numberColumn;
        const char *nameColumn;
        const char *nameCaption;
        const char *noun; // "strain": what one record is called in messages
    } naming;

    int columnWidth(const QString &column) const;
    // The record number's column, or nullptr.
    const RecordColumn *numberColumn() const;
    bool has(KindOption option) const { return options.testFlag(option); }
    QString deleteSql() const;
};

const RecordKind &recordKind(Kind kind);

// A column through which records use a row of a reference list: it holds
// the row's ID, or (byName) names the row's name in a text, as the marker
// texts of strains and plasmids name antibiotics.
struct RecordUse {
    const char *table;
    const char *column;
    const char *one;  // "strain"
    const char *many; // "strains"
    bool byName;
};

// Everything that uses the rows of a kind. A row in use is not deleted: the
// records would point at nothing. refusal: %1 the row's name, %2 the counts
// ("11 strains and 2 oligos"). Kinds that nothing uses have no uses.
struct KindUses {
    const char *refusal;
    std::vector<RecordUse> uses;
};
const KindUses &kindUses(Kind kind);

// The eight kinds that have records and dialogs (every kind but User).
inline constexpr Kind kRecordKinds[] = {Kind::Strain,    Kind::Plasmid, Kind::Oligo,    Kind::Antibody,
                                        Kind::Inventory, Kind::Species, Kind::Location, Kind::Antibiotic};

} // namespace brevanta
