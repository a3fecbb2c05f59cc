#pragma once

#include "records/recordkinds.h"

#include <QString>
#include <QVector>

namespace brevanta
{

// Where a statement parameter takes its value from.
enum class ParamSource {
    Entry,      // the dialog's entry for the column, as it gives it
    Integer,    // the dialog's entry converted to an integer by the program
    Zero,       // the integer 0
    NextId,     // the next free ID of the kind's table, taken at the moment of binding
    NextNumber, // the next record number (a strain's within the species of the copied row)
    Stamp,      // the current local date and time as text
    Copy,       // the column of the row being copied (null stays null)
};

// One named parameter of a statement and the column whose value it takes.
struct StatementParam {
    QString name;
    ParamSource source;
    QString column; // upper case: the key of a dialog's entries and the copied field
};

// A statement text and its parameters in the order they are bound.
struct RecordStatement {
    QString text;
    QVector<StatementParam> params;

    // The parameter that writes the column (without regard to case), or nullptr.
    const StatementParam *paramOf(const QString &column) const;
};

// The statements of a kind, built from its column list.
namespace RecordStatements
{

// The INSERT of a new record, its values from a dialog.
RecordStatement insertNew(const RecordKind &kind);
// The UPDATE of an edited record, " WHERE ID = " and the key after it.
RecordStatement update(const RecordKind &kind, int id);
// The INSERT of a copy of a row; an empty text when the kind has no duplicate.
RecordStatement duplicate(const RecordKind &kind);
// "DELETE FROM <table> WHERE ID = :ID".
RecordStatement remove(const RecordKind &kind);
// An UPDATE or DELETE by ID that changes the row only while it is the version
// read: the text plus " AND RDB$RECORD_VERSION = :ROW_VERSION", taking the
// entry of the column "RDB$RECORD_VERSION".
RecordStatement guarded(RecordStatement statement);
// How many records use a row through one column: "SELECT COUNT(*) AS USES
// FROM <table> WHERE <column> = :ID", or "... WHERE <column> CONTAINING
// :NAME" (without regard to case) for a use by name.
RecordStatement useCount(const RecordUse &use);

} // namespace RecordStatements
} // namespace brevanta
