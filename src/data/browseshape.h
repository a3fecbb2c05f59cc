#pragma once

#include <QString>
#include <QStringList>

#include <vector>

namespace brevanta
{

// What a client dataset needs to know of its browse statement to keep its
// rows without reading them all again: the one table it reads ("SELECT *
// FROM T" as its first line), the lines that choose the rows, and the one
// column of its "ORDER BY c" line, if it has one. Any other statement (a
// join, a subselect, a second order column, DISTINCT, FIRST, ...) is not
// simple: such a dataset always reads in full.
struct BrowseShape {
    bool simple = false;
    QString table;    // upper case
    QStringList base; // the statement without its order line
    // The base as the engine reads it: words outside quotes in upper case,
    // blanks and line breaks as one blank. Equal keys choose the same rows.
    QString baseKey;
    QString orderColumn; // upper case; empty when unordered

    static BrowseShape parse(const QStringList &lines);

    bool ordered() const { return !orderColumn.isEmpty(); }
    // What the dataset runs: ordered statements get ID as the second order
    // column, so rows with equal values come in one defined order that the
    // in-memory sort repeats.
    QString fetchText(const QString &original) const;
    // The rows of the statement among ids (unordered).
    QString rowsText(const std::vector<int> &ids) const;
};

} // namespace brevanta
