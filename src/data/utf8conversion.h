#pragma once

#include <QString>

namespace brevanta
{

// Writes a copy of the open database in which every text column has the
// character set UTF8: every table with its columns, primary key and indexes,
// and every row, its texts decoded as the program reads them. Each table is
// then read back and compared with the source row by row. The open database
// is only read.
namespace Utf8Conversion
{

struct Result {
    int tables = 0;
    qint64 rows = 0;
};

// Whether the open database has text columns without a character set.
bool isNeeded();

// Writes target, which must not exist yet. Throws AppError naming what
// failed; a half-written target is removed.
Result convert(const QString &target);

} // namespace Utf8Conversion

} // namespace brevanta
