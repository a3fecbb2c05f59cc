#pragma once

#include <QString>

#include <optional>

namespace brevanta
{

// The conditions of a melting temperature: the defaults are Primer3's.
struct TmConditions {
    double monovalentMm = 50.0; // Na+ and K+, mM
    double divalentMm = 1.5;    // Mg2+, mM
    double dntpMm = 0.6;        // dNTP, mM (they bind Mg2+)
    double oligoNm = 50.0;      // each strand, nM

    // The conditions of the settings file, section "Oligo Tm", keys
    // "Monovalent mM", "Divalent mM", "dNTP mM" and "Oligo nM" (decimal
    // numbers with a point); a missing or unreadable key keeps its default.
    static TmConditions fromSettings();
    // The sodium-equivalent concentration in mM: monovalent + 120 * sqrt(Mg2+ - dNTP),
    // the divalent term counted only while the magnesium exceeds the dNTP.
    double sodiumEquivalentMm() const;
};

// The melting temperature in °C of an oligo with its perfect complement, by
// the nearest-neighbour method: SantaLucia's unified parameters (1998) with
// initiation by the terminal base pairs, the symmetry term for
// self-complementary oligos, SantaLucia's salt correction of the entropy
// (0.368 (N - 1) ln [Na+]) and the strand concentration C/4 (C for
// self-complementary oligos). N is counted as in Primer3: the least stable
// neighbour enthalpy, no initiation at an N end. Nothing (no value) for
// fewer than two bases, other degenerate codes, U or any other character.
std::optional<double> meltingTemperature(const QString &sequence, const TmConditions &conditions = TmConditions());

} // namespace brevanta
