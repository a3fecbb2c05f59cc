#pragma once

#include <QString>
#include <QStringList>

#include <utility>
#include <vector>

namespace brevanta
{

class ClientDataset;

// A narrowing of the rows a client dataset holds, told in the terms of the
// statement that would choose the same rows from the engine:
//   base
//   WHERE (UPPER(A) LIKE 'p' or UPPER(B) LIKE 'p' ...) AND E1 = v1 ...
// A row stays when any test holds (or there is none) and every equality
// holds. ClientDataset::showHeld answers it from memory only where it can
// match exactly as the engine does, and says so.
struct HeldFilter {
    struct Test {
        QString column;  // the row's column (a looked-up name: the key column)
        QString pattern; // the LIKE pattern as the engine receives it, quotes not doubled: "%URA3%"
        // The column is cast to UTF8 text before UPPER (the record number
        // searched for a text beyond ASCII); other integer columns cannot be.
        bool castToUtf8 = false;
        // A looked-up name: the row's key names a row of lookup whose
        // lookupColumn matches ("KEY IN (SELECT ID FROM T WHERE UPPER(C) LIKE 'p')").
        const ClientDataset *lookup = nullptr;
        QString lookupColumn;
    };
    std::vector<Test> anyOf;
    std::vector<std::pair<QString, int>> equal; // integer column = value
};

// The statements whose every row a dataset must hold to answer a narrowing
// ("SELECT * FROM T", "WHERE FLAG = 1"): any one of them will do, each with
// the filter that narrows it to the statement searched.
struct HeldNarrowing {
    std::vector<std::pair<QStringList, HeldFilter>> choices;
};

} // namespace brevanta
