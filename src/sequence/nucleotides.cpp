/*
 * Checks, cleans and measures nucleotide text using IUPAC code sets. baseMask is the one table of
 * which codes exist: isCode and firstInvalid are built on it, so a code added there is accepted by
 * both. gcPercent and reverseComplement read the characters directly instead, leaving anything
 * unknown uncounted or in place.
 */
#include "sequence/nucleotides.h"

namespace brevanta
{

namespace nucleotides
{

namespace
{

// One bit per nucleotide, so a degenerate code is the union of the bases it stands for, and one
// code covers another when its bits are a superset.
constexpr int kA = 1, kC = 2, kG = 4, kT = 8;

} // namespace

int baseMask(QChar c)
{
    switch (c.toUpper().unicode()) {
    case 'A':
        return kA;
    case 'C':
        return kC;
    case 'G':
        return kG;
    case 'T':
    case 'U':
        return kT;
    case 'R':
        return kA | kG;
    case 'Y':
        return kC | kT;
    case 'S':
        return kC | kG;
    case 'W':
        return kA | kT;
    case 'K':
        return kG | kT;
    case 'M':
        return kA | kC;
    case 'B':
        return kC | kG | kT;
    case 'D':
        return kA | kG | kT;
    case 'H':
        return kA | kC | kT;
    case 'V':
        return kA | kC | kG;
    case 'N':
        return kA | kC | kG | kT;
    default:
        return 0;
    }
}

bool isCode(QChar c)
{
    return baseMask(c) != 0;
}

int firstInvalid(const QString &sequence)
{
    for (int i = 0; i < sequence.size(); ++i)
        if (!isCode(sequence.at(i)))
            return i;
    return -1;
}

QString cleaned(const QString &text)
{
    QString out;
    out.reserve(text.size());
    for (QChar c : text)
        if (!c.isSpace() && !c.isDigit())
            out.append(c);
    return out;
}

int length(const QString &sequence)
{
    return int(sequence.size());
}

double gcPercent(const QString &sequence)
{
    if (sequence.isEmpty())
        return 0.0;
    int gc = 0;
    for (QChar c : sequence) {
        const char u = char(c.toUpper().unicode());
        if (u == 'G' || u == 'C' || u == 'S')
            ++gc;
    }
    // The divisor is the whole length, non-code characters included: "GCAT" gives 2 of 4, that is
    // 50.0.
    return 100.0 * gc / double(sequence.size());
}

QString reverseComplement(const QString &sequence)
{
    // The two tables are parallel: the code at from[k] becomes to[k], e.g. R becomes Y and U
    // becomes A.
    static const char from[] = "ACGTURYKMBVDHSWN";
    static const char to[] = "TGCAAYRMKVBHDSWN";
    QString out(sequence.size(), QChar());
    const int n = int(sequence.size());
    for (int i = 0; i < n; ++i) {
        const QChar c = sequence.at(i);
        const bool lower = c.isLower();
        const char u = char(c.toUpper().unicode());
        QChar r = c;
        for (int k = 0; from[k]; ++k)
            if (from[k] == u) {
                r = QChar::fromLatin1(to[k]);
                if (lower)
                    r = r.toLower();
                break;
            }
        // Writing from the end reverses while complementing: "Acg" gives "cgT", each base keeping
        // its case.
        out[n - 1 - i] = r;
    }
    return out;
}

} // namespace nucleotides

} // namespace brevanta
