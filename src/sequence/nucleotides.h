#pragma once

#include <QString>

namespace brevanta
{

// Nucleotide sequences as the lab types them: the IUPAC codes
// ACGTUNRYSWKMBDHV in either case. Lower case is kept everywhere (labs mark
// tails and mismatches with it); comparisons ignore it.
namespace nucleotides
{

// The codes a sequence may hold, in capitals.
inline constexpr const char *kCodes = "ACGTUNRYSWKMBDHV";

// Whether a character is one of the codes, in either case.
bool isCode(QChar c);
// The index of the first character that is not a code, or -1.
int firstInvalid(const QString &sequence);
// The sequence without spaces, tabs, line breaks and digits (as pasted from
// a sequence file or a numbered listing); every other character is kept.
QString cleaned(const QString &text);

// The number of bases (characters) of a sequence.
int length(const QString &sequence);
// G, C and S (G or C) among all bases, in percent; 0 for an empty sequence.
double gcPercent(const QString &sequence);

// The reverse complement, each code complemented by its IUPAC partner
// (A-T, C-G, R-Y, K-M, B-V, D-H; S, W and N are their own), U read as T,
// the case of each base kept. Other characters are kept in place.
QString reverseComplement(const QString &sequence);

// The base's set of possible nucleotides as bits A 1, C 2, G 4, T (and U) 8; 0 for a non-code.
int baseMask(QChar c);

} // namespace nucleotides

} // namespace brevanta
