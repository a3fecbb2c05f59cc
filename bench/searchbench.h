#pragma once

class QJsonObject;
class QString;
class QTextStream;

namespace brevanta
{
class DataModule;
}

// The search bar's searches over the strains held in memory: prints them and
// sets "search_all_first_ms" (the first search, which makes the upper-case
// copies of the columns), "search_column_ms" (one column), "search_type_ms"
// (the slowest keystroke of typing text with search while typing on).
// Returns the all-columns search once the copies are made ("search_all_ms");
// the strains are left showing that search.
double searchFigures(brevanta::DataModule &dmod, const QString &text, QJsonObject &figures, QTextStream &out);
