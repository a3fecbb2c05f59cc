// Searches answered from the rows a dataset holds: the engine's UPPER and
// LIKE repeated in memory, byte for byte, over the held rows of the
// statement the search narrows.

#include "core/errors.h"
#include "data/changejournal.h"
#include "data/clientdataset.h"
#include "data/clientdatasetstorage.h"
#include "data/engineupper.h"
#include "data/textcolumns.h"

#include <charconv>
#include <cstring>
#include <unordered_set>

namespace brevanta
{

namespace
{

// Byte count of a UTF-8 sequence from its first byte: 0xC3 gives 2, 0xE2 gives 3, 0xF0 gives 4,
// and any byte below 0x80 gives 1.
int utf8Length(unsigned char lead)
{
    return lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
}

// Encodes one code point in one to four bytes by its range: U+00C9 becomes 0xC3 0x89 (0xC0 | 3,
// then 0x80 | 9).
void appendUtf8(std::string &out, char32_t c)
{
    if (c < 0x80) {
        out.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (c >> 6)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (c >> 12)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (c >> 18)));
        out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
}

// UPPER of one UTF-8 text into out, each character as the engine maps it
// (one character for one, as the search text's literal is made).
void upperInto(std::string &out, const char *bytes, size_t length)
{
    // ASCII letters move up by 32; any other character is decoded, mapped by engineUpper and
    // encoded again, so its upper form may take a different number of bytes than the original.
    out.clear();
    for (size_t i = 0; i < length;) {
        const unsigned char b = static_cast<unsigned char>(bytes[i]);
        if (b < 0x80) {
            out.push_back(b >= 'a' && b <= 'z' ? static_cast<char>(b - 32) : static_cast<char>(b));
            ++i;
            continue;
        }
        // A sequence cut short by the end of the text is decoded from the bytes there are, so the
        // loop never reads past length.
        const int n = std::min(utf8Length(b), static_cast<int>(length - i));
        char32_t c = n == 2 ? (b & 0x1F) : n == 3 ? (b & 0x0F) : (b & 0x07);
        for (int k = 1; k < n; ++k)
            c = (c << 6) | (static_cast<unsigned char>(bytes[i + static_cast<size_t>(k)]) & 0x3F);
        appendUtf8(out, engineUpper(c));
        i += static_cast<size_t>(n);
    }
}

constexpr size_t kNotFound = static_cast<size_t>(-1);

// The first place of needle in data[from, total), looking for its byte at
// probe with memchr and comparing the rest there.
size_t findInfix(const char *data, size_t total, size_t from, const std::string &needle, size_t probe)
{
    const size_t n = needle.size();
    const char key = needle[probe];
    size_t at = from + probe;
    while (at < total) {
        const void *p = std::memchr(data + at, key, total - at);
        if (!p)
            return kNotFound;
        const size_t start = static_cast<size_t>(static_cast<const char *>(p) - data) - probe;
        // Candidates only move right, so once one overruns total no later one fits either.
        if (start + n > total)
            return kNotFound;
        if (std::memcmp(data + start, needle.data(), n) == 0)
            return start;
        at = start + probe + 1;
    }
    return kNotFound;
}

// A LIKE pattern without ESCAPE: "%" any run of characters, "_" exactly one
// character, everything else itself.
class LikePattern
{
public:
    // Splitting on '%' and dropping empty parts turns "%AB%%C" into segments AB and C, not
    // anchored at the start but anchored at the end. m_empty tells "" from "%", which both have no
    // segments.
    explicit LikePattern(const QString &pattern)
    {
        const QByteArray bytes = pattern.toUtf8();
        m_anchoredStart = !bytes.startsWith('%');
        m_anchoredEnd = !bytes.endsWith('%');
        m_empty = bytes.isEmpty();
        for (const QByteArray &part : bytes.split('%'))
            if (!part.isEmpty())
                m_segments.push_back(std::string(part.constData(), static_cast<size_t>(part.size())));
        m_underscore = bytes.contains('_');
        m_ascii =
            std::all_of(bytes.cbegin(), bytes.cend(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
    }

    bool isAscii() const { return m_ascii; }
    // Whether some decimal text could match: no character but digits, "-" and the wildcards.
    bool couldMatchNumber() const
    {
        for (const std::string &seg : m_segments)
            for (const char c : seg)
                if (!(c >= '0' && c <= '9') && c != '-' && c != '_')
                    return false;
        return true;
    }
    bool hasUnderscore() const { return m_underscore; }
    // "%text%" with no "_": found by one scan of a whole column.
    const std::string *plainInfix() const
    {
        // Only then can one memmem or column scan decide a match, with no per-character stepping.
        return !m_anchoredStart && !m_anchoredEnd && !m_underscore && m_segments.size() == 1 ? &m_segments[0] : nullptr;
    }

    // An anchored first segment must match at byte 0, and an anchored last one must end exactly at
    // n. Other segments take the leftmost place from pos on where they fit. "A%C" on "ABC": A ends
    // at 1; C fails at 1 ('B') and fits at 2, ending at 3 == n, so it matches.
    bool matches(const char *v, size_t n) const
    {
        if (m_segments.empty())
            return m_empty ? n == 0 : true; // "" only the empty text, "%" any
        size_t pos = 0;
        const size_t last = m_segments.size() - 1;
        for (size_t i = 0; i <= last; ++i) {
            const std::string &seg = m_segments[i];
            const bool atStart = i == 0 && m_anchoredStart;
            const bool atEnd = i == last && m_anchoredEnd;
            if (atStart) {
                const size_t end = matchAt(seg, v, n, 0);
                if (end == npos || (atEnd && end != n))
                    return false;
                pos = end;
                continue;
            }
            bool found = false;
            // Steps by whole characters, so an '_' inside the segment lines up with a whole UTF-8
            // sequence; s may reach n so that an empty tail is still tried.
            for (size_t s = pos; s <= n;
                 s += s < n ? static_cast<size_t>(utf8Length(static_cast<unsigned char>(v[s]))) : 1) {
                // Without '_' and away from an anchored end, the first place memmem finds is the
                // leftmost fit, and none at all means no match anywhere later.
                if (!atEnd && !m_underscore) {
                    const void *p = memmem(v + s, n - s, seg.data(), seg.size());
                    if (!p)
                        return false;
                    pos = static_cast<size_t>(static_cast<const char *>(p) - v) + seg.size();
                    found = true;
                    break;
                }
                const size_t end = matchAt(seg, v, n, s);
                if (end != npos && (!atEnd || end == n)) {
                    pos = end;
                    found = true;
                    break;
                }
            }
            if (!found)
                return false;
        }
        return true;
    }

private:
    static constexpr size_t npos = static_cast<size_t>(-1);

    // The end of seg matched at pos, or npos.
    static size_t matchAt(const std::string &seg, const char *v, size_t n, size_t pos)
    {
        for (const char c : seg) {
            if (pos >= n)
                return npos;
            if (c == '_') {
                pos += static_cast<size_t>(utf8Length(static_cast<unsigned char>(v[pos])));
                if (pos > n)
                    return npos;
            } else if (v[pos++] != c) {
                return npos;
            }
        }
        return pos;
    }

    std::vector<std::string> m_segments;
    bool m_anchoredStart = false;
    bool m_anchoredEnd = false;
    bool m_empty = false;
    bool m_underscore = false;
    bool m_ascii = true;
};

} // namespace

bool ClientDataset::matchable(const DatasetField &f) const
{
    // Integers and texts with a character set are compared as held.
    if (f.type == DatasetField::Integer || !f.legacy)
        return true;
    // Without the shared text-column information the engine's conversion of the column is not
    // known, so no in-memory match is tried.
    if (!m_texts)
        return false;
    // The statement compares such a column converted to UTF8 text: its bytes
    // as UTF-8 (a column seen holding UTF-8 only), or every value decoded
    // from the legacy encoding. The text held is the same where the rows
    // held no value of the other sort.
    const bool asUtf8 = m_texts->styleOf(f.sourceTable, f.sourceColumn) == TextColumns::Style::Utf8 ||
                        m_texts->codec().engineName().isEmpty();
    return asUtf8 ? !f.sawLegacy : !f.sawUtf8;
}

bool ClientDataset::unchangedSinceRead() const
{
    // Needs a simple statement, a change counter recorded at read and the same journal epoch. The
    // counter read now must equal the recorded one, and the journal must have no entries after
    // m_syncSeq. A database error counts as changed, so the caller asks the engine.
    if (!m_active || !m_loaded.simple || !m_syncCounter || m_syncEpoch != ChangeJournal::epoch())
        return false;
    try {
        const std::optional<qint64> counter = ChangeJournal::readCounter(m_loaded.table, m_query->connectionName());
        return counter && *counter == *m_syncCounter &&
               ChangeJournal::since(m_query->connectionName(), m_loaded.table, m_syncSeq).empty();
    } catch (const DbError &) {
        return false;
    }
}

bool ClientDataset::holdsEveryRowOf(const QStringList &base) const
{
    if (!holdsAllRows() || !m_heldValid)
        return false;
    // Same table and base key as the held rows, and the table untouched since they were read.
    const BrowseShape b = BrowseShape::parse(base);
    return b.simple && b.table == m_heldShape.table && b.baseKey == m_heldShape.baseKey && unchangedSinceRead();
}

// The anyOf tests are joined by OR through hit, one flag per stored row; the equal tests are
// joined by AND; only held rows can end up kept. With no anyOf tests hit stays empty and is never
// read.
bool ClientDataset::heldFilterRows(const HeldFilter &filter, std::vector<char> &keep) const
{
    const size_t stored = static_cast<size_t>(m_storedCount);
    std::vector<char> hit(filter.anyOf.empty() ? 0 : stored, 0);
    std::string scratch;
    // The upper-case copy of a text column, extended to every stored row.
    auto upperOf = [&scratch](const ClientDataset &d, const DatasetField &f) -> const TextColumn & {
        Storage &st = *d.m_storage;
        if (st.upper.size() < st.texts.size()) {
            st.upper.resize(st.texts.size());
            st.upperBytes.resize(st.texts.size(), std::array<quint32, 256>{});
        }
        const TextColumn &from = st.texts[static_cast<size_t>(f.storage)];
        TextColumn &to = st.upper[static_cast<size_t>(f.storage)];
        std::array<quint32, 256> &counts = st.upperBytes[static_cast<size_t>(f.storage)];
        for (int s = static_cast<int>(to.ends.size()); s < d.m_storedCount; ++s) {
            upperInto(scratch, from.data + from.begin(s), static_cast<size_t>(from.length(s)));
            to.append(scratch.data(), static_cast<int>(scratch.size()), from.nulls[static_cast<size_t>(s)]);
            for (const char c : scratch)
                ++counts[static_cast<unsigned char>(c)];
        }
        return to;
    };
    auto textMatches = [](const TextColumn &up, int s, const LikePattern &like) {
        return !up.nulls[static_cast<size_t>(s)] &&
               like.matches(up.data + up.begin(s), static_cast<size_t>(up.length(s)));
    };

    for (const HeldFilter::Test &test : filter.anyOf) {
        const int fi = fieldIndex(test.column);
        if (fi < 0 || field(fi).kind != DatasetField::Data)
            return false;
        const DatasetField &f = field(fi);
        const LikePattern like(test.pattern);
        // The other dataset must hold, unchanged, every row of its whole table. Keys are the IDs
        // whose text matches: with rows 3 "MOUSE" and 8 "RAT", pattern "%MO%" gives {3}, and rows
        // here with key 3 are hit.
        if (test.lookup) {
            // The keys whose row of the other table matches.
            const ClientDataset &other = *test.lookup;
            if (f.type != DatasetField::Integer || !other.holdsAllRows() || !other.m_heldValid ||
                !other.holdsEveryRowOf({QStringLiteral("SELECT * FROM ") + other.m_heldShape.table}))
                return false;
            const int oid = other.fieldIndex(QStringLiteral("ID"));
            const int ocol = other.fieldIndex(test.lookupColumn);
            if (oid < 0 || ocol < 0 || other.field(oid).kind != DatasetField::Data ||
                other.field(oid).type != DatasetField::Integer || other.field(ocol).kind != DatasetField::Data ||
                other.field(ocol).type != DatasetField::Text || !other.matchable(other.field(ocol)))
                return false;
            const TextColumn &up = upperOf(other, other.field(ocol));
            const IntColumn &ids = other.m_storage->ints[static_cast<size_t>(other.field(oid).storage)];
            std::unordered_set<qint32> keys;
            for (int s : other.m_held)
                if (!ids.nulls[static_cast<size_t>(s)] && textMatches(up, s, like))
                    keys.insert(ids.values[static_cast<size_t>(s)]);
            const IntColumn &key = m_storage->ints[static_cast<size_t>(f.storage)];
            for (int s : m_held)
                if (!key.nulls[static_cast<size_t>(s)] && keys.count(key.values[static_cast<size_t>(s)]))
                    hit[static_cast<size_t>(s)] = 1;
            continue;
        }
        if (!matchable(f))
            return false;
        if (f.type == DatasetField::Integer) {
            // UPPER of a number is its decimal text; a text beyond ASCII is
            // compared with it only through a cast to UTF8 text.
            if (!like.isAscii() && !test.castToUtf8)
                return false;
            // A pattern no decimal text could match adds no hits; this is no failure, the other
            // tests still count.
            if (!like.couldMatchNumber())
                continue;
            const IntColumn &c = m_storage->ints[static_cast<size_t>(f.storage)];
            char digits[16];
            for (int s : m_held) {
                if (c.nulls[static_cast<size_t>(s)] || hit[static_cast<size_t>(s)])
                    continue;
                // A 32-bit number takes at most 11 characters, such as "-2147483648", so 16 bytes
                // always suffice.
                const auto r = std::to_chars(digits, digits + sizeof digits, c.values[static_cast<size_t>(s)]);
                if (like.matches(digits, static_cast<size_t>(r.ptr - digits)))
                    hit[static_cast<size_t>(s)] = 1;
            }
            continue;
        }
        const TextColumn &up = upperOf(*this, f);
        if (const std::string *infix = like.plainInfix()) {
            // The pattern's byte that is rarest in the column is looked for
            // first (memchr), the rest compared where it stands.
            const std::array<quint32, 256> &counts = m_storage->upperBytes[static_cast<size_t>(f.storage)];
            // For needle "AXE", if 'X' has the lowest count in the column, memchr looks for 'X'
            // and the whole needle is compared where it stands.
            size_t probe = 0;
            for (size_t k = 1; k < infix->size(); ++k)
                if (counts[static_cast<unsigned char>((*infix)[k])] <
                    counts[static_cast<unsigned char>((*infix)[probe])])
                    probe = k;
            // One scan of the whole column; a find counts when it lies within
            // one row. Rows another column matched already are stepped over.
            const size_t total = up.size;
            // from is a byte offset into the column buffer, row the stored row it lies in; rows
            // already hit are passed over by jumping to their end offset.
            size_t from = 0, row = 0;
            for (;;) {
                while (row < stored && hit[row])
                    from = up.ends[row++];
                if (row >= stored || from >= total)
                    break;
                const size_t at = findInfix(up.data, total, from, *infix, probe);
                if (at == kNotFound)
                    break;
                // ends holds each row's end offset, so the first row whose end lies past the find
                // is the row containing it.
                while (up.ends[row] <= at)
                    ++row;
                // A find that crosses into the next row does not count: with rows "AB" and "CD"
                // (ends 2 and 4), "BC" found at 1 ends at 3, past 2, and the scan resumes at byte
                // 2.
                if (at + infix->size() <= up.ends[row]) {
                    hit[row] = 1;
                    from = up.ends[row++];
                } else {
                    from = at + 1;
                }
            }
            continue;
        }
        for (int s : m_held)
            if (!hit[static_cast<size_t>(s)] && textMatches(up, s, like))
                hit[static_cast<size_t>(s)] = 1;
    }

    std::vector<std::pair<const IntColumn *, qint32>> equal;
    for (const auto &[column, value] : filter.equal) {
        const int fi = fieldIndex(column);
        // Equality tests apply only to integer data fields; a match needs a value that is not null
        // and equal.
        if (fi < 0 || field(fi).kind != DatasetField::Data || field(fi).type != DatasetField::Integer)
            return false;
        equal.emplace_back(&m_storage->ints[static_cast<size_t>(field(fi).storage)], value);
    }
    keep.assign(stored, 0);
    for (int s : m_held) {
        const size_t i = static_cast<size_t>(s);
        if (!filter.anyOf.empty() && !hit[i])
            continue;
        bool kept = true;
        for (const auto &[c, value] : equal)
            if (c->nulls[i] || c->values[i] != value) {
                kept = false;
                break;
            }
        keep[i] = kept;
    }
    return true;
}

bool ClientDataset::showHeld(const HeldNarrowing &narrowing)
{
    const BrowseShape shape = BrowseShape::parse(m_query->sql());
    const int id = fieldIndex(QStringLiteral("ID"));
    // Unordered rows come in whatever order the engine's plan gives.
    if (!holdsAllRows() || !shape.simple || !shape.ordered() || shape.table != m_heldShape.table || id < 0 ||
        field(id).kind != DatasetField::Data || field(id).type != DatasetField::Integer)
        return false;
    const int orderField = sortableField(shape.orderColumn);
    if (orderField < 0)
        return false;
    // The first choice whose base the held rows fully cover decides: a filter that cannot be
    // matched in memory returns false without trying the others.
    for (const auto &[base, filter] : narrowing.choices) {
        if (!holdsEveryRowOf(base))
            continue;
        std::vector<char> keep;
        if (!heldFilterRows(filter, keep))
            return false;
        // The held rows in the statement's order, sorted once per order column.
        const std::vector<int> *sorted = &m_held;
        // Held rows read in this column's order and by ID are used as they are; otherwise a sorted
        // copy is kept under the column's name and reused by the next search in the same order.
        if (!m_heldOrderedById || m_heldShape.orderColumn != shape.orderColumn) {
            if (m_heldSortedColumn != shape.orderColumn) {
                m_heldSorted = m_held;
                sortStored(m_heldSorted, orderField);
                m_heldSortedColumn = shape.orderColumn;
            }
            sorted = &m_heldSorted;
        }
        std::vector<int> rows;
        for (int s : *sorted)
            if (keep[static_cast<size_t>(s)])
                rows.push_back(s);
        // Announced before the order list is swapped; m_orderedById holds because the rows now
        // come in column order, then by ID.
        emit aboutToRefresh();
        m_order.swap(rows);
        m_rowCount = static_cast<int>(m_order.size());
        m_loaded = shape;
        m_orderedById = true;
        m_lastPath = RefreshPath::Held;
        finishRefresh();
        return true;
    }
    return false;
}

} // namespace brevanta
