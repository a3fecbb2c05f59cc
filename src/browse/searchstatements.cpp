/*
 * Builds the SQL lines of the search bar's browse statements and runs them against a kind's query
 * and client dataset. The builders resolve a search kind or custom page to a BrowseKind row and
 * turn the text into condition lines: an OR group over many columns, or one column's test. They
 * then add the species or custom-list flag line, joined with AND or WHERE, and an optional ORDER
 * BY. The procedures first build a HeldNarrowing from the same inputs, then hand both to runMain
 * or runCustom. Those clear any figure sort, swap the statement in, and either narrow the held
 * rows or re-read, restoring the previous statement if that throws.
 */
#include "browse/searchstatements.h"

#include "browse/browsekinds.h"
#include "core/fieldtext.h"
#include "data/clientdataset.h"
#include "data/engineupper.h"
#include "data/statementquery.h"

#include <algorithm>
#include <functional>
#include <string>

namespace brevanta
{
namespace SearchStatements
{

namespace
{

// Wraps the kinds table's Latin-1 column and statement texts as QString.
QString s(const char *text)
{
    return QLatin1String(text);
}

// The first line, the condition lines, the species line of strains, the order line.
QStringList mainStatement(const BrowseKind &b, int speciesKey, const QStringList &condition, const QStringList &order)
{
    QStringList lines{b.first()};
    lines << condition;
    // The species line joins with AND only when a condition exists; the all-columns condition
    // closes its own parenthesis, so the AND applies to the whole OR group. A species key of 0
    // adds no line.
    if (b.has(BrowseOption::SpeciesFilter) && speciesKey != 0)
        lines << speciesLine(speciesKey, !condition.isEmpty());
    lines << order;
    return lines;
}

// The first line, the condition lines, the custom-list flag line, the order line.
QStringList customStatement(const BrowseKind &b, const QStringList &condition, const QString &order)
{
    QStringList lines{b.first()};
    lines << condition;
    // The flag line is always added, so a custom statement always has a WHERE, taken from the
    // condition or from the flag line itself.
    lines << flagLine(b.kind, !condition.isEmpty());
    lines << order;
    return lines;
}

// Null for a search kind with no Kind; the builders then return no lines, which run treats as
// nothing to do.
const BrowseKind *mainKind(int searchKind)
{
    const std::optional<Kind> kind = kindOfSearchKind(searchKind);
    return kind ? &browseKind(*kind) : nullptr;
}

void run(BrowseQuery *query, ClientDataset *dataset, const std::function<void()> &reread, const QStringList &lines,
         RowAfter after, const HeldNarrowing *narrowing)
{
    // An empty list leaves the query and the dataset untouched; this is how an unknown kind or
    // page ends up doing nothing.
    if (lines.isEmpty())
        return;
    // Kept so that the catch below can put the old statement back.
    const QStringList previous = query->sql();
    query->setSql(lines);
    try {
        // With a narrowing, showHeld gets the first try, and the database is read only when it
        // returns false; because showHeld sits inside the try, a throw from it also restores the
        // previous statement.
        if (!narrowing || !dataset->showHeld(*narrowing))
            reread();
    } catch (...) {
        // A rejected statement must not stay behind: every later reload of
        // the kind would fail with it.
        query->setSql(previous);
        throw;
    }
    // The first row becomes current only when there are rows; an empty result moves nothing.
    if (after == RowAfter::First && dataset->recordCount() > 0)
        dataset->first();
}

} // namespace

QString searchLiteral(const QString &text)
{
    // Character by character, as the engine's UPPER() does: QString::toUpper
    // would widen some characters ("ß" to "SS") that the engine keeps.
    // Control characters (a NUL pasted into the search box) are dropped: the
    // statement cannot hold them, and nobody searches for them.
    std::u32string upper;
    for (char32_t c : withoutControls(text).toUcs4())
        upper.push_back(engineUpper(c));
    QString literal = QString::fromUcs4(upper.data(), static_cast<qsizetype>(upper.size()));
    // The doubling runs on the upper-cased text, so a search for ' puts '' inside the pattern.
    literal.replace(QLatin1Char('\''), QStringLiteral("''"));
    return literal;
}

QString columnOfTitle(Kind kind, const QString &title)
{
    const SearchTitle *t = browseKind(kind).title(title);
    // A title the kind does not know gives an empty string, which orderLine turns into a bare
    // "ORDER BY ".
    return t ? s(t->column) : QString();
}

QString columnCondition(Kind kind, const QString &title, const QString &text)
{
    // Every branch below ends with this LIKE tail; a quote in the text appears doubled inside it.
    const QString like = QString(QStringLiteral(" LIKE '%") + searchLiteral(text) + QStringLiteral("%'"));
    const SearchTitle *t = browseKind(kind).title(title);
    // Without a known title, the test is "UPPER()" followed by the LIKE tail, with no column
    // inside.
    if (!t)
        return QString(QStringLiteral("UPPER()") + like);
    // Looked-up names are matched through a subquery on the lookup table's text, so the key column
    // is compared with IN rather than with LIKE.
    switch (t->lookup) {
    case SearchLookup::Location:
        return QString(s(t->column) + QStringLiteral(" IN (SELECT ID FROM LOCATIONS WHERE UPPER(TEXT)") + like +
                       QLatin1Char(')'));
    case SearchLookup::Species:
        return QString(s(t->column) + QStringLiteral(" IN (SELECT ID FROM SPECIES WHERE UPPER(NAME)") + like +
                       QLatin1Char(')'));
    case SearchLookup::Attachment:
        // The subquery also requires TABLENAME to be this kind's table, so attachments of other
        // tables with the same record id do not match.
        return QString(s(t->column) + QStringLiteral(" IN (SELECT RECORDID FROM ATTACHMENTS WHERE TABLENAME = '") +
                       s(browseKind(kind).table) + QStringLiteral("' AND UPPER(FILENAME)") + like + QLatin1Char(')'));
    case SearchLookup::None:
        break;
    }
    // SearchLookup::None falls through to the plain test, where searchedColumn may cast the number
    // column.
    return QString(QStringLiteral("UPPER(") + searchedColumn(kind, s(t->column), text) + QLatin1Char(')') + like);
}

QString searchedColumn(Kind kind, const QString &column, const QString &text)
{
    // The ASCII test runs on the raw text, not on the literal; an empty text counts as ASCII,
    // because all_of is true on an empty range.
    const bool ascii = std::all_of(text.cbegin(), text.cend(), [](QChar c) { return c.unicode() < 0x80; });
    // Only the kind's numberColumn is ever cast; for example, text "ä1" on that column gives
    // "CAST(column AS VARCHAR(11) CHARACTER SET UTF8)", while "a1" leaves the column bare.
    if (ascii || column != QLatin1String(browseKind(kind).numberColumn))
        return column;
    return QString(QStringLiteral("CAST(") + column + QStringLiteral(" AS VARCHAR(11) CHARACTER SET UTF8)"));
}

QStringList allColumnsConditionLines(Kind kind, const std::vector<const char *> &columns, const QString &text)
{
    // The literal is made once and shared; searchedColumn gets the raw text because it checks for
    // non-ASCII characters.
    const QString t = searchLiteral(text);
    QStringList lines;
    for (size_t i = 0; i < columns.size(); ++i) {
        // With columns A and B this gives "WHERE (UPPER(A) LIKE '%T%'" and "or UPPER(B) LIKE
        // '%T%')"; a single column is both first and last, giving "WHERE (UPPER(A) LIKE '%T%')";
        // an empty vector gives no lines.
        const bool first = i == 0;
        const bool last = i + 1 == columns.size();
        lines << QString((first ? QStringLiteral("WHERE (UPPER(") : QStringLiteral("or UPPER(")) +
                         searchedColumn(kind, s(columns[i]), text) + QStringLiteral(") LIKE '%") + t +
                         (last ? QStringLiteral("%')") : QStringLiteral("%'")));
    }
    return lines;
}

QString oneColumnConditionLine(Kind kind, const QString &title, const QString &text)
{
    return QString(QStringLiteral("WHERE ") + columnCondition(kind, title, text));
}

QString speciesLine(int speciesKey, bool afterCondition)
{
    // The key is written as a quoted number; for example, key 12 after a condition gives "AND
    // SPECIESID = '12'".
    return QString((afterCondition ? QStringLiteral("AND SPECIESID = '") : QStringLiteral("WHERE SPECIESID = '")) +
                   QString::number(speciesKey) + QLatin1Char('\''));
}

QString flagLine(Kind kind, bool afterCondition)
{
    return QString((afterCondition ? QStringLiteral("AND ") : QStringLiteral("WHERE ")) +
                   s(browseKind(kind).flagColumn) + QStringLiteral(" = '1'"));
}

QString orderLine(const QString &column)
{
    return QString(QStringLiteral("ORDER BY ") + column);
}

QStringList searchAllColumns(int speciesKey, int searchKind, const QString &text)
{
    const BrowseKind *b = mainKind(searchKind);
    if (!b)
        return {};
    const bool hasText = !text.isEmpty();
    // With an empty text there is no condition, so mainStatement starts the species line with
    // WHERE.
    const QStringList condition = hasText ? allColumnsConditionLines(b->kind, b->allColumns, text) : QStringList();
    // Strains of one species without a text come in the engine's order.
    const bool ordered = hasText || !(b->has(BrowseOption::SpeciesFilter) && speciesKey != 0);
    // For example, strains with species key 4 and an empty text give the first line and "WHERE
    // SPECIESID = '4'" with no ORDER BY; any non-empty text adds the kind's searchOrder.
    return mainStatement(*b, speciesKey, condition, ordered ? QStringList{s(b->searchOrder)} : QStringList());
}

QStringList searchOneColumn(int speciesKey, int searchKind, const QString &columnTitle, const QString &text)
{
    const BrowseKind *b = mainKind(searchKind);
    if (!b)
        return {};
    const bool hasText = !text.isEmpty();
    const QStringList condition =
        hasText ? QStringList{oneColumnConditionLine(b->kind, columnTitle, text)} : QStringList();
    // Without text, species-filter kinds are ordered only when all species are shown (key 0), and
    // other kinds only with EmptyOneColumnOrdered; the order column is the chosen title's column.
    const bool ordered = hasText || (b->has(BrowseOption::SpeciesFilter) ? speciesKey == 0
                                                                         : b->has(BrowseOption::EmptyOneColumnOrdered));
    return mainStatement(*b, speciesKey, condition,
                         ordered ? QStringList{orderLine(columnOfTitle(b->kind, columnTitle))} : QStringList());
}

QStringList sortAllColumnsSearch(int speciesKey, int searchKind, const QString &text, const QString &orderColumn)
{
    const BrowseKind *b = mainKind(searchKind);
    if (!b)
        return {};
    const QStringList condition =
        text.isEmpty() ? QStringList() : allColumnsConditionLines(b->kind, b->allColumns, text);
    // Unlike the searches, the order line is always present, even for an empty text on one
    // species.
    return mainStatement(*b, speciesKey, condition, {orderLine(orderColumn)});
}

QStringList searchCustomAllColumns(Kind kind, const QString &text)
{
    // isMainKind guards browseKind; a kind outside the main ones gives no lines.
    if (!isMainKind(kind))
        return {};
    const BrowseKind &b = browseKind(kind);
    const QStringList condition =
        text.isEmpty() ? QStringList() : allColumnsConditionLines(b.kind, b.customAllColumns, text);
    // Custom lists use the kind's own customAllColumns and customOrder, separate from the main
    // grid's.
    return customStatement(b, condition, s(b.customOrder));
}

QStringList searchCustomOneColumn(Kind kind, const QString &columnTitle, const QString &text)
{
    if (!isMainKind(kind))
        return {};
    const BrowseKind &b = browseKind(kind);
    const QStringList condition =
        text.isEmpty() ? QStringList() : QStringList{oneColumnConditionLine(b.kind, columnTitle, text)};
    return customStatement(b, condition, orderLine(columnOfTitle(b.kind, columnTitle)));
}

QStringList sortCustomAllColumnsSearch(Kind kind, const QString &text, const QString &orderColumn)
{
    if (!isMainKind(kind))
        return {};
    const BrowseKind &b = browseKind(kind);
    const QStringList condition =
        text.isEmpty() ? QStringList() : allColumnsConditionLines(b.kind, b.customSortAllColumns, text);
    return customStatement(b, condition, orderLine(orderColumn));
}

QStringList searchCustomAllColumns(int pagePosition, const QString &text)
{
    // A page position without a kind gives an empty list, so nothing runs.
    const std::optional<Kind> kind = kindOfCustomPage(pagePosition);
    return kind ? searchCustomAllColumns(*kind, text) : QStringList();
}

QStringList searchCustomOneColumn(int pagePosition, const QString &columnTitle, const QString &text)
{
    const std::optional<Kind> kind = kindOfCustomPage(pagePosition);
    return kind ? searchCustomOneColumn(*kind, columnTitle, text) : QStringList();
}

QStringList sortCustomAllColumnsSearch(int pagePosition, const QString &text, const QString &orderColumn)
{
    const std::optional<Kind> kind = kindOfCustomPage(pagePosition);
    return kind ? sortCustomAllColumnsSearch(*kind, text, orderColumn) : QStringList();
}

void runMain(DataModule &dmod, Kind kind, const QStringList &lines, RowAfter after, const HeldNarrowing *narrowing)
{
    // Clearing first stops a figure sort from an earlier title click from re-sorting the new rows;
    // titleClickSort sets it again after the run.
    dmod.dataset(kind)->setCalculatedOrder(QString()); // a new statement orders the rows itself
    // The reload lambda captures dmod and kind by reference; run only calls it before returning
    // and does not keep it.
    run(
        dmod.query(kind), dmod.dataset(kind), [&] { dmod.reload(kind); }, lines, after, narrowing);
}

void runCustom(DataModule &dmod, Kind kind, const QStringList &lines, RowAfter after, const HeldNarrowing *narrowing)
{
    dmod.customDataset(kind)->setCalculatedOrder(QString());
    run(
        dmod.customQuery(kind), dmod.customDataset(kind), [&] { dmod.reloadCustom(kind); }, lines, after, narrowing);
}

void searchAllColumns(DataModule &dmod, int speciesKey, int searchKind, const QString &text)
{
    if (const std::optional<Kind> kind = kindOfSearchKind(searchKind)) {
        // held is built before the statement, from the same arguments, and must outlive runMain,
        // which gets only its address.
        const HeldNarrowing held = narrowAllColumns(dmod, speciesKey, searchKind, text);
        runMain(dmod, *kind, searchAllColumns(speciesKey, searchKind, text), RowAfter::Keep, &held);
    }
}

void searchCustomAllColumns(DataModule &dmod, Kind kind, const QString &text)
{
    if (isMainKind(kind)) {
        const HeldNarrowing held = narrowCustomAllColumns(dmod, kind, text);
        runCustom(dmod, kind, searchCustomAllColumns(kind, text), RowAfter::Keep, &held);
    }
}

void searchCustomAllColumns(DataModule &dmod, int pagePosition, const QString &text)
{
    if (const std::optional<Kind> kind = kindOfCustomPage(pagePosition))
        searchCustomAllColumns(dmod, *kind, text);
}

void searchOneColumn(DataModule &dmod, int speciesKey, int searchKind, const QString &columnTitle, const QString &text)
{
    if (const std::optional<Kind> kind = kindOfSearchKind(searchKind)) {
        const HeldNarrowing held = narrowOneColumn(dmod, speciesKey, searchKind, columnTitle, text);
        runMain(dmod, *kind, searchOneColumn(speciesKey, searchKind, columnTitle, text), RowAfter::Keep, &held);
    }
}

void searchCustomOneColumn(DataModule &dmod, Kind kind, const QString &columnTitle, const QString &text)
{
    if (isMainKind(kind)) {
        const HeldNarrowing held = narrowCustomOneColumn(dmod, kind, columnTitle, text);
        runCustom(dmod, kind, searchCustomOneColumn(kind, columnTitle, text), RowAfter::Keep, &held);
    }
}

void searchCustomOneColumn(DataModule &dmod, int pagePosition, const QString &columnTitle, const QString &text)
{
    if (const std::optional<Kind> kind = kindOfCustomPage(pagePosition))
        searchCustomOneColumn(dmod, *kind, columnTitle, text);
}

void sortAllColumnsSearch(DataModule &dmod, int speciesKey, int searchKind, const QString &text,
                          const QString &orderColumn)
{
    // No narrowing is passed, so a sort always re-reads from the database, and the first row
    // becomes current.
    if (const std::optional<Kind> kind = kindOfSearchKind(searchKind))
        runMain(dmod, *kind, sortAllColumnsSearch(speciesKey, searchKind, text, orderColumn), RowAfter::First);
}

void sortCustomAllColumnsSearch(DataModule &dmod, Kind kind, const QString &text, const QString &orderColumn)
{
    if (!isMainKind(kind))
        return;
    // Kinds with CustomSortReopens start at the first row after the sort; the others keep the
    // current row's position.
    const RowAfter after = browseKind(kind).has(BrowseOption::CustomSortReopens) ? RowAfter::First : RowAfter::Keep;
    runCustom(dmod, kind, sortCustomAllColumnsSearch(kind, text, orderColumn), after);
}

void sortCustomAllColumnsSearch(DataModule &dmod, int pagePosition, const QString &text, const QString &orderColumn)
{
    if (const std::optional<Kind> kind = kindOfCustomPage(pagePosition))
        sortCustomAllColumnsSearch(dmod, *kind, text, orderColumn);
}

} // namespace SearchStatements
} // namespace brevanta
