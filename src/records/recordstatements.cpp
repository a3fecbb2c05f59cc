/*
 * Builds the SQL text and the ordered parameter list of each statement a record kind needs from
 * the kind's column descriptions. The statements are the INSERT for a new record or a copy, the
 * UPDATE by ID, the DELETE by ID, the row-version guard added to either, and the use count of a
 * reference row. Each column's role and options decide whether it appears, how it is spelled and
 * which ParamSource supplies its value. Every parameter also carries the column's upper-case name,
 * the key that callers use to look up its entry or copied field.
 */
#include "records/recordstatements.h"

#include <QStringList>

namespace brevanta
{

namespace
{

using O = ColumnOption;

// The new record's INSERT and the duplicate's INSERT each check their own exclusion flag, so a
// column can appear in one and be left out of the other.
bool inInsert(const RecordColumn &c, bool copy)
{
    return !c.options.testFlag(copy ? O::NotCopied : O::NotInserted);
}

bool inUpdate(const RecordColumn &c)
{
    // Only Entry and Number columns are ever assigned; Id, Colour, Stamp and Zero columns keep
    // their stored values through an edit.
    return (c.role == ColumnRole::Entry || c.role == ColumnRole::Number) && !c.options.testFlag(O::NotUpdated);
}

// For example, a Number column binds NextNumber in a copy. In a new record it binds Integer, or
// the raw Entry text when TextOnInsert is set. A Stamp column takes the source row's value only in
// a copy with CopyKeepsStamp.
ParamSource insertSource(const RecordColumn &c, bool copy)
{
    switch (c.role) {
    case ColumnRole::Id:
        return ParamSource::NextId;
    case ColumnRole::Entry:
        return copy ? ParamSource::Copy : ParamSource::Entry;
    case ColumnRole::Number:
        if (copy)
            return ParamSource::NextNumber;
        return c.options.testFlag(O::TextOnInsert) ? ParamSource::Entry : ParamSource::Integer;
    case ColumnRole::Colour:
        return copy ? ParamSource::Copy : ParamSource::Zero;
    case ColumnRole::Stamp:
        return copy && c.options.testFlag(O::CopyKeepsStamp) ? ParamSource::Copy : ParamSource::Stamp;
    case ColumnRole::Zero:
        break;
    }
    return ParamSource::Zero;
}

// INSERT INTO <table> (<columns>) VALUES (<parameters>), spelled as the kind's columns say.
RecordStatement insertStatement(const RecordKind &kind, bool copy)
{
    RecordStatement st;
    QString columns;
    QStringList params;
    for (const RecordColumn &c : kind.columns) {
        if (!inInsert(c, copy))
            continue;
        QString name = c.columnName();
        QString param = c.paramName();
        // Capitals change only the spelling in the text and the bound parameter name; the lookup
        // key in the third field stays the column name in upper case.
        if (copy && c.options.testFlag(O::CapitalsInCopy)) {
            name = name.toUpper();
            param = param.toUpper();
        }
        if (!columns.isEmpty()) {
            const bool tight = c.options.testFlag(O::Tight) || (copy && c.options.testFlag(O::TightInCopy));
            columns += tight ? QStringLiteral(",") : QStringLiteral(", ");
        }
        columns += name;
        params << QLatin1Char(':') + param;
        st.params.append({param, insertSource(c, copy), c.columnName().toUpper()});
    }
    // With columns ID and NAME on table T this gives "INSERT INTO T (ID, NAME) VALUES (:ID,
    // :NAME)", and with ValuesTight "...NAME)VALUES (...". Parameters are always joined with ", ",
    // whatever Tight says.
    st.text = QStringLiteral("INSERT INTO ") + QLatin1String(kind.table) + QStringLiteral(" (") + columns +
              QLatin1Char(')') + (kind.has(KindOption::ValuesTight) ? QString() : QStringLiteral(" ")) +
              QStringLiteral("VALUES (") + params.join(QStringLiteral(", ")) + QLatin1Char(')');
    return st;
}

// "column = :param" of the UPDATE and the parameter's name.
QString assignment(const RecordColumn &c, QString &param)
{
    if (!c.set) {
        param = c.paramName();
        return c.columnName() + QStringLiteral(" = :") + param;
    }
    const QString set = QLatin1String(c.set);
    // A custom set text gives its parameter name as everything after its first ':'. For example,
    // "NAME = :NEWNAME" binds "NEWNAME".
    param = set.mid(set.indexOf(QLatin1Char(':')) + 1);
    return set;
}

} // namespace

const StatementParam *RecordStatement::paramOf(const QString &column) const
{
    for (const StatementParam &p : params)
        if (p.column.compare(column, Qt::CaseInsensitive) == 0)
            return &p;
    return nullptr;
}

namespace RecordStatements
{

RecordStatement insertNew(const RecordKind &kind)
{
    return insertStatement(kind, false);
}

RecordStatement duplicate(const RecordKind &kind)
{
    // The empty statement marks a kind without copies; duplicateCurrent and duplicateSelection
    // check the rule before they get this far.
    if (kind.duplicate == DuplicateRule::None)
        return {};
    return insertStatement(kind, true);
}

RecordStatement update(const RecordKind &kind, int id)
{
    // The number of a kind that sets it early follows the first column.
    std::vector<const RecordColumn *> order;
    for (const RecordColumn &c : kind.columns)
        if (inUpdate(c) && !c.options.testFlag(O::SetAfterName))
            order.push_back(&c);
    // Each SetAfterName column is inserted at position 1, or at 0 when nothing precedes it.
    // Columns NAME, A, B and NUMBER (SetAfterName) therefore assign NAME, NUMBER, A, B. Of two
    // such columns, the later one in the list ends up first.
    for (const RecordColumn &c : kind.columns)
        if (inUpdate(c) && c.options.testFlag(O::SetAfterName))
            order.insert(order.begin() + std::min<size_t>(1, order.size()), &c);

    RecordStatement st;
    QStringList assignments;
    for (const RecordColumn *c : order) {
        QString param;
        assignments << assignment(*c, param);
        const bool asText = c->role == ColumnRole::Entry || c->options.testFlag(O::TextOnUpdate);
        st.params.append({param, asText ? ParamSource::Entry : ParamSource::Integer, c->columnName().toUpper()});
    }
    st.text = QStringLiteral("UPDATE ") + QLatin1String(kind.table) + QStringLiteral(" SET ") +
              assignments.join(QStringLiteral(", ")) + QStringLiteral(" WHERE ID = ") + QString::number(id);
    return st;
}

RecordStatement remove(const RecordKind &kind)
{
    return {QStringLiteral("DELETE FROM ") + QLatin1String(kind.table) + QStringLiteral(" WHERE ID = :ID"),
            {{QStringLiteral("ID"), ParamSource::Entry, QStringLiteral("ID")}}};
}

RecordStatement guarded(RecordStatement statement)
{
    // The text is appended to the trailing "WHERE ID = ..." of update or remove, so the row's
    // version has to match as well. The version's value is the entry keyed RDB$RECORD_VERSION.
    statement.text += QStringLiteral(" AND RDB$RECORD_VERSION = :ROW_VERSION");
    statement.params.append(
        {QStringLiteral("ROW_VERSION"), ParamSource::Entry, QStringLiteral("RDB$RECORD_VERSION")});
    return statement;
}

RecordStatement useCount(const RecordUse &use)
{
    const QString head = QStringLiteral("SELECT COUNT(*) AS USES FROM ") + QLatin1String(use.table) +
                         QStringLiteral(" WHERE ") + QLatin1String(use.column);
    if (use.byName)
        return {head + QStringLiteral(" CONTAINING :NAME"), {{QStringLiteral("NAME"), ParamSource::Copy, QString()}}};
    return {head + QStringLiteral(" = :ID"), {{QStringLiteral("ID"), ParamSource::Copy, QStringLiteral("ID")}}};
}

} // namespace RecordStatements
} // namespace brevanta
