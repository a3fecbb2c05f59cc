// The search bar's searches as narrowings of held rows: the same kind rows,
// texts and lines the statement builders use, so that what the dataset picks
// in memory is what the statement asks the engine for.

#include "browse/browsekinds.h"
#include "browse/searchstatements.h"

namespace brevanta
{
namespace SearchStatements
{

namespace
{

QString s(const char *text)
{
    return QLatin1String(text);
}

// The LIKE pattern of the statement, its doubled quotes single again.
QString likePattern(const QString &text)
{
    return QLatin1Char('%') + searchLiteral(text).replace(QStringLiteral("''"), QStringLiteral("'")) + QLatin1Char('%');
}

HeldFilter::Test columnTest(Kind kind, const QString &column, const QString &text)
{
    HeldFilter::Test t;
    t.column = column;
    t.pattern = likePattern(text);
    t.castToUtf8 = searchedColumn(kind, column, text) != column;
    return t;
}

// Every row of the kind (the statement's first line), or of the species
// searched; the species as an equality on the rows of every species.
HeldNarrowing mainChoices(const BrowseKind &b, int speciesKey, HeldFilter filter)
{
    HeldNarrowing n;
    if (b.has(BrowseOption::SpeciesFilter) && speciesKey != 0) {
        n.choices.push_back({{b.first(), speciesLine(speciesKey, false)}, filter});
        filter.equal.emplace_back(QStringLiteral("SPECIESID"), speciesKey);
    }
    n.choices.push_back({{b.first()}, filter});
    return n;
}

// The flagged rows, as the search's flag line and as the list is first read.
HeldNarrowing customChoices(const BrowseKind &b, const HeldFilter &filter)
{
    HeldNarrowing n;
    n.choices.push_back({{b.first(), flagLine(b.kind, false)}, filter});
    n.choices.push_back({{b.first(), QStringLiteral("WHERE ") + s(b.flagColumn) + QStringLiteral(" = 1")}, filter});
    return n;
}

HeldFilter allColumnsFilter(const BrowseKind &b, const std::vector<const char *> &columns, const QString &text)
{
    HeldFilter f;
    if (!text.isEmpty())
        for (const char *c : columns)
            f.anyOf.push_back(columnTest(b.kind, s(c), text));
    return f;
}

// False when the kind has no such title (the engine then refuses the
// statement) or the rows held cannot answer it (attachment names live in
// their own table): the engine is asked.
bool oneColumnFilter(const DataModule &dmod, const BrowseKind &b, const QString &title, const QString &text,
                     HeldFilter &f)
{
    if (text.isEmpty())
        return true;
    const SearchTitle *t = b.title(title);
    if (!t)
        return false;
    HeldFilter::Test test = columnTest(b.kind, s(t->column), text);
    switch (t->lookup) {
    case SearchLookup::Location:
        test.castToUtf8 = false;
        test.lookup = dmod.dataset(Kind::Location);
        test.lookupColumn = QStringLiteral("TEXT");
        break;
    case SearchLookup::Species:
        test.castToUtf8 = false;
        test.lookup = dmod.dataset(Kind::Species);
        test.lookupColumn = QStringLiteral("NAME");
        break;
    case SearchLookup::Attachment:
        return false;
    case SearchLookup::None:
        break;
    }
    f.anyOf.push_back(test);
    return true;
}

} // namespace

HeldNarrowing narrowAllColumns(const DataModule &, int speciesKey, int searchKind, const QString &text)
{
    const std::optional<Kind> kind = kindOfSearchKind(searchKind);
    if (!kind)
        return {};
    const BrowseKind &b = browseKind(*kind);
    return mainChoices(b, speciesKey, allColumnsFilter(b, b.allColumns, text));
}

HeldNarrowing narrowOneColumn(const DataModule &dmod, int speciesKey, int searchKind, const QString &columnTitle,
                              const QString &text)
{
    const std::optional<Kind> kind = kindOfSearchKind(searchKind);
    if (!kind)
        return {};
    const BrowseKind &b = browseKind(*kind);
    HeldFilter f;
    if (!oneColumnFilter(dmod, b, columnTitle, text, f))
        return {};
    return mainChoices(b, speciesKey, f);
}

HeldNarrowing narrowCustomAllColumns(const DataModule &, Kind kind, const QString &text)
{
    if (!isMainKind(kind))
        return {};
    const BrowseKind &b = browseKind(kind);
    return customChoices(b, allColumnsFilter(b, b.customAllColumns, text));
}

HeldNarrowing narrowCustomOneColumn(const DataModule &dmod, Kind kind, const QString &columnTitle, const QString &text)
{
    if (!isMainKind(kind))
        return {};
    const BrowseKind &b = browseKind(kind);
    HeldFilter f;
    if (!oneColumnFilter(dmod, b, columnTitle, text, f))
        return {};
    return customChoices(b, f);
}

} // namespace SearchStatements
} // namespace brevanta
