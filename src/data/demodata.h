#pragma once

#include <QSqlDatabase>

namespace brevanta
{

// Realistic laboratory rows for the demo database and the benchmark.
namespace DemoData
{

struct Size {
    int species = 0;
    int locations = 0;
    int antibiotics = 0;
    int strains = 0;
    int plasmids = 0;
    int oligos = 0;
    int antibodies = 0;
    int inventory = 0;

    // Some tens of records of each main kind.
    static Size demo();
    // strains rows over 20 species and 30 locations, the other kinds in proportion.
    static Size bench(int strains);
};

// Inserts the rows into an open database with the schema (keys from 1, or
// after the largest key present). Throws DbError.
void fill(QSqlDatabase db, const Size &size);

} // namespace DemoData

} // namespace brevanta
