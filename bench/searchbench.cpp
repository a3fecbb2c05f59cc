/*
 * Times the search bar's searches over the strain rows, and after each kind checks that the rows
 * held were filtered without asking the engine, throwing AppError otherwise. An empty all-columns
 * search resets the strains before the first search with text is timed alone. The all-columns and
 * one-column figures are each the best of five runs. The typing figure replays text one character
 * at a time in three runs, keeps each keystroke's fastest run, and reports the slowest of those.
 */
#include "searchbench.h"

#include "benchtools.h"

#include "browse/searchstatements.h"
#include "core/errors.h"
#include "data/clientdataset.h"

#include <QElapsedTimer>
#include <QJsonObject>
#include <QTextStream>

#include <algorithm>
#include <cmath>
#include <functional>

using namespace brevanta;

namespace
{

// Throws unless the data set's last refresh took the held-rows path; what names the search in the
// message.
void requireHeld(const ClientDataset &rows, const QString &what)
{
    if (rows.lastRefreshPath() != ClientDataset::RefreshPath::Held)
        throw AppError(QStringLiteral("%1 asked the engine instead of the rows held").arg(what));
}

} // namespace

double searchFigures(DataModule &dmod, const QString &text, QJsonObject &figures, QTextStream &out)
{
    ClientDataset &strains = *dmod.dataset(Kind::Strain);
    // An empty search first, so the timed search starts from no search.
    SearchStatements::searchAllColumns(dmod, 0, 0, QString());
    const double first = bench::timeOnce([&] { SearchStatements::searchAllColumns(dmod, 0, 0, text); });
    requireHeld(strains, QStringLiteral("the all-columns search"));
    // 1e18 is a start that any real time is below, so min takes the first run's time.
    double all = 1e18;
    for (int run = 0; run < 5; ++run)
        all = std::min(all, bench::timeOnce([&] { SearchStatements::searchAllColumns(dmod, 0, 0, text); }));

    double column = 1e18;
    for (int run = 0; run < 5; ++run)
        column = std::min(column, bench::timeOnce([&] {
                              SearchStatements::searchOneColumn(dmod, 0, 0, QStringLiteral("Genotype"), text);
                          }));
    requireHeld(strains, QStringLiteral("the one-column search"));

    // Typing the text a key at a time, each keystroke's search as the search
    // bar runs it after the pause: the search, then the record shown before
    // made current again. Each keystroke's best of three typings.
    std::vector<double> keys(static_cast<size_t>(text.size()), 1e18);
    for (int run = 0; run < 3; ++run) {
        SearchStatements::searchAllColumns(dmod, 0, 0, QString());
        // Each typing run starts from no search with the middle row current, for example row 500
        // of 1,000 records, so every keystroke has a record to carry over.
        strains.setCurrentRow(strains.recordCount() / 2);
        for (qsizetype k = 1; k <= text.size(); ++k) {
            const double ms = bench::timeOnce([&] {
                // The current ID is read before the search and located after it, so putting the
                // record back is timed with the search.
                const QVariant current = strains.fieldValue(QStringLiteral("ID"));
                SearchStatements::searchAllColumns(dmod, 0, 0, text.left(k));
                strains.locate(QStringLiteral("ID"), current);
            });
            requireHeld(strains, QStringLiteral("the search while typing"));
            // keys[k - 1] holds the best of three for the prefix of length k: for "abc",
            // keys[0..2] hold "a", "ab" and "abc".
            keys[static_cast<size_t>(k - 1)] = std::min(keys[static_cast<size_t>(k - 1)], ms);
        }
    }
    const double typing = *std::max_element(keys.begin(), keys.end());
    // An untimed search on the full text, because the typing loop ended on the located record.
    SearchStatements::searchAllColumns(dmod, 0, 0, text);

    out << QStringLiteral("%1 %2 ms (first search, upper-case copies made: %3 ms)")
               .arg(QStringLiteral("search all, rows held"), -28)
               .arg(all, 9, 'f', 1)
               .arg(first, 0, 'f', 1)
        << Qt::endl;
    out << QStringLiteral("%1 %2 ms").arg(QStringLiteral("search one column, held"), -28).arg(column, 9, 'f', 1)
        << Qt::endl;
    out << QStringLiteral("%1 %2 ms (slowest keystroke)")
               .arg(QStringLiteral("search while typing"), -28)
               .arg(typing, 9, 'f', 1)
        << Qt::endl;
    auto r = [](double v) { return std::round(v * 100.0) / 100.0; };
    figures[QStringLiteral("search_all_first_ms")] = r(first);
    figures[QStringLiteral("search_column_ms")] = r(column);
    figures[QStringLiteral("search_type_ms")] = r(typing);
    return all;
}
