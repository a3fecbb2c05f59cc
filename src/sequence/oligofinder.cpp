/*
 * Indexes oligo sequences as 4-bit base masks and finds matches with a query in two directions: an
 * oligo or its reverse complement inside the query, and the query or its reverse complement inside
 * a longer oligo. The constructor turns each usable oligo into one or two patterns. It files each
 * pattern under a packed 2-bit code of its first bases, or among the unseeded patterns when those
 * bases hold a degenerate code. find converts the query once, runs both searches into one list and
 * sorts it. Every comparison uses the same rule: the query base's possible nucleotides must all
 * lie within the oligo base's.
 */
#include "sequence/oligofinder.h"

#include "sequence/nucleotides.h"

#include <algorithm>

namespace brevanta
{

namespace
{

// The base masks of a cleaned sequence; empty when a character is not a code.
QByteArray masksOf(const QString &text)
{
    const QString sequence = nucleotides::cleaned(text);
    QByteArray masks(sequence.size(), '\0');
    for (int i = 0; i < sequence.size(); ++i) {
        const int m = nucleotides::baseMask(sequence.at(i));
        // A single non-code makes the whole oligo unusable: it gets an empty entry and never
        // matches.
        if (m == 0)
            return QByteArray();
        masks[i] = char(m);
    }
    return masks;
}

// A query's masks: characters that are not codes stay 0 and match nothing.
QByteArray queryMasks(const QString &text)
{
    const QString sequence = nucleotides::cleaned(text);
    QByteArray masks(sequence.size(), '\0');
    for (int i = 0; i < sequence.size(); ++i)
        masks[i] = char(nucleotides::baseMask(sequence.at(i)));
    return masks;
}

QByteArray reverseComplementMasks(const QByteArray &masks)
{
    QByteArray out(masks.size(), '\0');
    const int n = int(masks.size());
    for (int i = 0; i < n; ++i) {
        const int m = masks.at(i);
        // A 1 <-> T 8, C 2 <-> G 4: the bits in reverse order.
        const int c = ((m & 1) << 3) | ((m & 2) << 1) | ((m & 4) >> 1) | ((m & 8) >> 3);
        out[n - 1 - i] = char(c);
    }
    return out;
}

// A query base matches an oligo base when it is one of the bases the oligo's code stands for.
inline bool matches(char oligo, char query)
{
    // The rule is one-way: a query A matches an oligo A, R, W, M, D, H, V or N, but a query R
    // matches only an oligo R, D, V or N; a zero query base matches nothing.
    return query != 0 && (query & ~oligo) == 0;
}

bool matchesAt(const QByteArray &pattern, const QByteArray &text, int at)
{
    const int n = int(pattern.size());
    // A site that overhangs either end of the text never matches.
    if (at < 0 || at + n > text.size())
        return false;
    const char *p = pattern.constData();
    const char *t = text.constData() + at;
    for (int i = 0; i < n; ++i)
        if (!matches(p[i], t[i]))
            return false;
    return true;
}

// 0..3 for a single base, -1 for a degenerate code or a non-code.
inline int baseCode(char mask)
{
    switch (mask) {
    case 1:
        return 0;
    case 2:
        return 1;
    case 4:
        return 2;
    case 8:
        return 3;
    default:
        return -1;
    }
}

bool seedCode(const QByteArray &masks, int length, quint32 *code)
{
    quint32 c = 0;
    for (int i = 0; i < length; ++i) {
        const int b = baseCode(masks.at(i));
        if (b < 0)
            return false;
        // The first base lands in the highest bits: ACG packs 0, 1, 2 as 0b000110 = 6; twelve
        // bases use 24 bits.
        c = (c << 2) | quint32(b);
    }
    *code = c;
    return true;
}

} // namespace

OligoFinder::OligoFinder(const QStringList &sequences)
{
    m_oligoMasks.reserve(sequences.size());
    for (int i = 0; i < sequences.size(); ++i) {
        const QByteArray forward = masksOf(sequences.at(i));
        // Appended even when empty, so m_oligoMasks stays indexed like the input list and hits
        // report the caller's indices.
        m_oligoMasks.append(forward);
        if (forward.isEmpty())
            continue;
        const QByteArray reverse = reverseComplementMasks(forward);
        m_patterns.append({forward, i, '+'});
        // A sequence equal to its own reverse complement, such as ACGT, gets only the '+' pattern,
        // so its sites are reported once.
        if (reverse != forward)
            m_patterns.append({reverse, i, '-'});
    }
    for (int p = 0; p < m_patterns.size(); ++p) {
        const QByteArray &masks = m_patterns.at(p).masks;
        // An oligo shorter than kSeed is seeded by its whole length, so m_seeds holds one hash per
        // distinct short length and one for kSeed.
        const int length = std::min(int(masks.size()), kSeed);
        quint32 code = 0;
        if (seedCode(masks, length, &code))
            m_seeds[length][code].append(p);
        else
            m_unseeded.append(p);
    }
}

void OligoFinder::findInQuery(const QByteArray &query, QVector<OligoHit> &hits) const
{
    const int n = int(query.size());
    for (auto bySeed = m_seeds.cbegin(); bySeed != m_seeds.cend(); ++bySeed) {
        const int length = bySeed.key();
        const QHash<quint32, QVector<int>> &seeds = bySeed.value();
        // Keeps only the codes of the last length bases; the guard avoids a shift by 32 bits,
        // which C++ leaves undefined.
        const quint32 mask = length >= 16 ? 0xffffffffu : ((quint32(1) << (2 * length)) - 1);
        quint32 code = 0;
        int run = 0; // single bases ending at i
        for (int i = 0; i < n; ++i) {
            const int b = baseCode(query.at(i));
            // A query base that is not a single nucleotide cannot match a single seed base under
            // the subset rule, so the window restarts after it.
            if (b < 0) {
                run = 0;
                continue;
            }
            code = ((code << 2) | quint32(b)) & mask;
            // With length 3 over ACGT: at i = 2 the code is ACG = 6; at i = 3 it becomes (6 << 2 |
            // 3) & 63 = 27, CGT, with start 1.
            if (++run < length)
                continue;
            const int start = i - length + 1;
            const auto found = seeds.constFind(code);
            if (found == seeds.cend())
                continue;
            for (int p : found.value()) {
                const Pattern &pattern = m_patterns.at(p);
                // The seed covers only the first bases; the full comparison checks the rest,
                // including any degenerate codes after the seed.
                if (matchesAt(pattern.masks, query, start))
                    hits.append({pattern.oligo, pattern.strand, start + 1, OligoHit::Place::InQuery});
            }
        }
    }
    for (int p : m_unseeded) {
        const Pattern &pattern = m_patterns.at(p);
        // Every start is tried, so the cost grows with the query length times the number of
        // unseeded patterns.
        for (int start = 0; start + pattern.masks.size() <= n; ++start)
            if (matchesAt(pattern.masks, query, start))
                hits.append({pattern.oligo, pattern.strand, start + 1, OligoHit::Place::InQuery});
    }
}

void OligoFinder::findQueryInOligos(const QByteArray &query, QVector<OligoHit> &hits) const
{
    if (query.isEmpty())
        return;
    const QByteArray reverse = reverseComplementMasks(query);
    for (int o = 0; o < m_oligoMasks.size(); ++o) {
        const QByteArray &oligo = m_oligoMasks.at(o);
        // Empty oligos are skipped here too, their size being 0.
        if (oligo.size() <= query.size())
            continue; // as long or shorter: a site in the query, if any
        for (int start = 0; start + query.size() <= oligo.size(); ++start) {
            // The oligo's code must cover the query's base, as for a site.
            auto holds = [&](const QByteArray &q) {
                for (int i = 0; i < q.size(); ++i)
                    if (!matches(oligo.at(start + i), q.at(i)))
                        return false;
                return true;
            };
            if (holds(query))
                hits.append({o, '+', start + 1, OligoHit::Place::InOligo});
            if (reverse != query && holds(reverse))
                hits.append({o, '-', start + 1, OligoHit::Place::InOligo});
        }
    }
}

QVector<OligoHit> OligoFinder::find(const QString &query) const
{
    const QByteArray masks = queryMasks(query);
    QVector<OligoHit> hits;
    findInQuery(masks, hits);
    findQueryInOligos(masks, hits);
    // place compares by enum order, putting InQuery before InOligo, and strand by character, '+'
    // before '-'.
    std::sort(hits.begin(), hits.end(), [](const OligoHit &a, const OligoHit &b) {
        if (a.oligo != b.oligo)
            return a.oligo < b.oligo;
        if (a.place != b.place)
            return a.place < b.place;
        if (a.position != b.position)
            return a.position < b.position;
        return a.strand < b.strand;
    });
    return hits;
}

} // namespace brevanta
