#pragma once

// How a client dataset holds its rows: integer columns and UTF-8 text
// columns, one entry a stored row. Shared by the dataset's own source files
// only.

#include "data/clientdataset.h"
#include "data/fbstatement.h"

#include <QByteArray>
#include <QString>
#include <QStringEncoder>

#include <QElapsedTimer>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace brevanta
{

namespace datasetstorage
{

struct IntColumn {
    std::vector<qint32> values;
    std::vector<bool> nulls;
};

// UTF-8 texts of one column back to back, with the end offset of each row.
struct TextColumn {
    char *data = nullptr;
    size_t size = 0;
    size_t capacity = 0;
    std::vector<quint32> ends;
    std::vector<bool> nulls;

    TextColumn() = default;
    TextColumn(const TextColumn &) = delete;
    TextColumn &operator=(const TextColumn &) = delete;
    TextColumn(TextColumn &&o) noexcept { *this = std::move(o); }
    TextColumn &operator=(TextColumn &&o) noexcept
    {
        std::swap(data, o.data);
        std::swap(size, o.size);
        std::swap(capacity, o.capacity);
        ends.swap(o.ends);
        nulls.swap(o.nulls);
        return *this;
    }
    ~TextColumn() { std::free(data); }

    void reserve(size_t need)
    {
        if (need <= capacity)
            return;
        size_t cap = capacity ? capacity : 4096;
        while (cap < need)
            cap += cap / 2 + 64; // a buffer shrunk to a few bytes still grows
        char *p = static_cast<char *>(std::realloc(data, cap));
        if (!p)
            throw std::bad_alloc();
        data = p;
        capacity = cap;
    }
    void shrink()
    {
        if (capacity > size && size > 0) {
            if (char *p = static_cast<char *>(std::realloc(data, size))) {
                data = p;
                capacity = size;
            }
        }
        ends.shrink_to_fit();
    }
    void append(const char *bytes, int length, bool isNull)
    {
        if (length > 0) {
            reserve(size + static_cast<size_t>(length));
            std::memcpy(data + size, bytes, static_cast<size_t>(length));
            size += static_cast<size_t>(length);
        }
        ends.push_back(static_cast<quint32>(size));
        nulls.push_back(isNull);
    }
    void append(QStringView s, QStringEncoder &enc, bool isNull)
    {
        if (!s.isEmpty()) {
            reserve(size + static_cast<size_t>(enc.requiredSpace(s.size())));
            char *end = enc.appendToBuffer(data + size, s);
            size = static_cast<size_t>(end - data);
        }
        ends.push_back(static_cast<quint32>(size));
        nulls.push_back(isNull);
    }
    size_t begin(int row) const { return row == 0 ? 0 : ends[static_cast<size_t>(row - 1)]; }
    void truncate(int rows)
    {
        size = begin(rows);
        ends.resize(static_cast<size_t>(rows));
        nulls.resize(static_cast<size_t>(rows));
    }
    QByteArray::size_type length(int row) const
    {
        return static_cast<QByteArray::size_type>(ends[static_cast<size_t>(row)] - begin(row));
    }
};

} // namespace datasetstorage

using datasetstorage::IntColumn;
using datasetstorage::TextColumn;

struct ClientDataset::Storage {
    std::vector<IntColumn> ints;
    std::vector<TextColumn> texts;
    // The texts as the engine's UPPER gives them, per text column, made when
    // first searched and extended as rows are appended (held searches).
    std::vector<TextColumn> upper;
    // How often each byte occurs in each upper-case copy: a search looks for
    // the pattern's rarest byte first.
    std::vector<std::array<quint32, 256>> upperBytes;

    // Drops the stored rows from rows on.
    void truncate(int rows)
    {
        for (IntColumn &c : ints) {
            c.values.resize(static_cast<size_t>(rows));
            c.nulls.resize(static_cast<size_t>(rows));
        }
        for (TextColumn &c : texts)
            c.truncate(rows);
        for (TextColumn &c : upper)
            if (static_cast<int>(c.ends.size()) > rows)
                c.truncate(rows);
    }
};

// A read of a browse statement: the open statement, which result column
// feeds each field, and what the columns without a character set held so far.
struct ClientDataset::Reader {
    std::unique_ptr<FbStatement> owned; // a read in progress owns its statement
    FbStatement *st = nullptr;
    std::vector<int> source; // per field; -1 for none
    std::vector<char> legacy, sawUtf8, sawLegacy;
    bool anyLegacy = false;
    QStringEncoder enc{QStringEncoder::Utf8};
};

} // namespace brevanta
