#pragma once

#include <QHash>
#include <QString>
#include <QStringList>
#include <QVector>

namespace brevanta
{

// Where an oligo was found for a query sequence.
struct OligoHit {
    enum class Place {
        InQuery, // the oligo, or its reverse complement, occurs in the query (a binding site)
        InOligo  // the query, or its reverse complement, occurs in the oligo
    };
    int oligo = -1;    // index into the oligos the finder was built from
    char strand = '+'; // '+' the sequence as written, '-' its reverse complement
    int position = 0;  // 1-based: the site's first base on the query (InQuery) or on the oligo (InOligo)
    Place place = Place::InQuery;

    bool operator==(const OligoHit &o) const
    {
        return oligo == o.oligo && strand == o.strand && position == o.position && place == o.place;
    }
};

// Finds a lab's oligos in a query sequence on both strands. Built once from
// the oligos' sequences (spaces, line breaks and digits are ignored, case does
// not matter; an empty or unreadable sequence never matches), it answers a
// query of any length by one pass over the query: the seeds (first bases) of
// every oligo and of its reverse complement are kept in a hash by their
// 2-bit code, each position of the query looks its seed up, and only the
// oligos found are compared base by base. Degenerate codes of an oligo match
// every base they stand for (R matches A and G); oligos with a code in their
// seed are compared at every position.
class OligoFinder
{
public:
    explicit OligoFinder(const QStringList &sequences);

    // Every oligo site in the query and every oligo that holds the query, in
    // order of oligo, place, position and strand. A palindromic site is given once, as '+'.
    QVector<OligoHit> find(const QString &query) const;

    // The number of bases of a seed: oligos at least this long share one hash.
    static constexpr int kSeed = 12;

private:
    struct Pattern {
        QByteArray masks; // base masks, A 1 C 2 G 4 T 8
        int oligo;
        char strand;
    };
    void findInQuery(const QByteArray &query, QVector<OligoHit> &hits) const;
    void findQueryInOligos(const QByteArray &query, QVector<OligoHit> &hits) const;

    QVector<Pattern> m_patterns;
    // Seed code -> patterns, by seed length (kSeed for long oligos, the whole oligo for short ones).
    QHash<int, QHash<quint32, QVector<int>>> m_seeds;
    QVector<int> m_unseeded; // patterns compared at every position
    QVector<QByteArray> m_oligoMasks;
};

} // namespace brevanta
