#include "sequence/meltingtemperature.h"

#include "core/settingsfile.h"

#include <cmath>

namespace brevanta
{

namespace
{

constexpr double kGasConstant = 1.987; // cal / (K mol)
constexpr double kKelvin = 273.15;

// Bases A C G T N as 0..4; -1 for anything else.
int baseIndex(QChar c)
{
    switch (c.toUpper().unicode()) {
    case 'A':
        return 0;
    case 'C':
        return 1;
    case 'G':
        return 2;
    case 'T':
        return 3;
    case 'N':
        return 4;
    default:
        return -1;
    }
}

// Neighbour enthalpies (kcal/mol) and entropies (cal/K/mol) by 5' base (row)
// and 3' base (column), A C G T N. The ten unified pairs of SantaLucia
// (1998), each with its complement; a pair with N takes the least stable
// enthalpy and Primer3's entropy of that neighbour.
constexpr double kEnthalpy[5][5] = {
    {-7.9, -8.4, -7.8, -7.2, -7.2},  // AA AC AG AT AN
    {-8.5, -8.0, -10.6, -7.8, -7.8}, // CA CC CG CT CN
    {-8.2, -9.8, -8.0, -8.4, -8.0},  // GA GC GG GT GN
    {-7.2, -8.2, -8.5, -7.9, -7.2},  // TA TC TG TT TN
    {-7.2, -8.0, -7.8, -7.2, -7.2},  // NA NC NG NT NN
};
constexpr double kEntropy[5][5] = {
    {-22.2, -22.4, -21.0, -20.4, -22.4}, {-22.7, -19.9, -27.2, -21.0, -27.2}, {-22.2, -24.4, -19.9, -22.4, -24.4},
    {-21.3, -22.2, -22.7, -22.2, -22.7}, {-16.8, -21.0, -22.0, -21.5, -22.0},
};

// Initiation by a terminal pair: G or C, A or T (none for N).
void addInitiation(int base, double &enthalpy, double &entropy)
{
    if (base == 1 || base == 2) {
        enthalpy += 0.1;
        entropy += -2.8;
    } else if (base == 0 || base == 3) {
        enthalpy += 2.3;
        entropy += 4.1;
    }
}

// Even length and equal to its own reverse complement (N pairs with N).
bool selfComplementary(const QVector<int> &bases)
{
    const int n = int(bases.size());
    if (n % 2 != 0)
        return false;
    for (int i = 0; i < n / 2; ++i) {
        const int a = bases[i];
        const int b = bases[n - 1 - i];
        if (a == 4 ? b != 4 : b != 3 - a) // A-T 0-3, C-G 1-2
            return false;
    }
    return true;
}

double settingOr(const QString &key, double def)
{
    bool ok = false;
    const double v = readStringSetting(QStringLiteral("Oligo Tm"), key).trimmed().toDouble(&ok);
    return ok && v >= 0 ? v : def;
}

} // namespace

TmConditions TmConditions::fromSettings()
{
    TmConditions c;
    c.monovalentMm = settingOr(QStringLiteral("Monovalent mM"), c.monovalentMm);
    c.divalentMm = settingOr(QStringLiteral("Divalent mM"), c.divalentMm);
    c.dntpMm = settingOr(QStringLiteral("dNTP mM"), c.dntpMm);
    c.oligoNm = settingOr(QStringLiteral("Oligo nM"), c.oligoNm);
    if (c.oligoNm <= 0)
        c.oligoNm = TmConditions().oligoNm;
    return c;
}

double TmConditions::sodiumEquivalentMm() const
{
    double na = monovalentMm;
    if (divalentMm > dntpMm)
        na += 120.0 * std::sqrt(divalentMm - dntpMm);
    return na;
}

std::optional<double> meltingTemperature(const QString &sequence, const TmConditions &conditions)
{
    const int n = int(sequence.size());
    if (n < 2)
        return std::nullopt;
    QVector<int> bases(n);
    for (int i = 0; i < n; ++i) {
        bases[i] = baseIndex(sequence.at(i));
        if (bases[i] < 0)
            return std::nullopt;
    }
    double enthalpy = 0; // kcal/mol
    double entropy = 0;  // cal/K/mol
    for (int i = 0; i + 1 < n; ++i) {
        enthalpy += kEnthalpy[bases[i]][bases[i + 1]];
        entropy += kEntropy[bases[i]][bases[i + 1]];
    }
    addInitiation(bases.first(), enthalpy, entropy);
    addInitiation(bases.last(), enthalpy, entropy);

    const double sodium = conditions.sodiumEquivalentMm() / 1000.0; // M
    if (sodium <= 0)
        return std::nullopt;
    entropy += 0.368 * (n - 1) * std::log(sodium);

    double strands = conditions.oligoNm * 1e-9; // M
    if (selfComplementary(bases))
        entropy += -1.4;
    else
        strands /= 4.0;
    if (strands <= 0)
        return std::nullopt;
    return enthalpy * 1000.0 / (entropy + kGasConstant * std::log(strands)) - kKelvin;
}

} // namespace brevanta
