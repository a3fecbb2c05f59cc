// Nucleotide sequences: codes, cleaning, measures, the melting temperature
// against Primer3's oligotm, and finding oligos on both strands.
#include "sequence/meltingtemperature.h"
#include "sequence/nucleotides.h"
#include "sequence/oligofinder.h"

#include <QProcess>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QTest>

#include <cmath>

using namespace brevanta;

namespace
{

// Builds a string of length characters, each drawn with the given generator from alphabet, so a
// fixed seed gives the same string on every run; a length of 0 gives an empty string.
QString randomBases(QRandomGenerator &random, int length, const char *alphabet = "ACGT")
{
    const int choices = int(qstrlen(alphabet));
    QString s;
    for (int i = 0; i < length; ++i)
        s.append(QLatin1Char(alphabet[random.bounded(choices)]));
    return s;
}

} // namespace

// Qt Test runs each private slot as one case, and a slot ending in _data supplies the rows that
// the slot of the same name reads with QFETCH.
class TestSequence : public QObject
{
    Q_OBJECT

private slots:
    void codesAndCleaning_data();
    void codesAndCleaning();
    void measures();
    void reverseComplement_data();
    void reverseComplement();
    void meltingTemperatureWithoutReference();
    void meltingTemperatureMatchesOligotm();
    void findsPlantedOligosOnBothStrands();
    void findsOligosHoldingTheQuery();
    void degenerateOligosAndQueries();
};

// Cleaning drops white space and digits but keeps every letter, its case and other signs such as
// the dash. firstInvalid is a 0-based index into the cleaned text, or -1 when every character is a
// nucleotide code: "ACG TXA" cleans to "ACGTXA", where X sits at index 4.
void TestSequence::codesAndCleaning_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("cleaned");
    QTest::addColumn<int>("firstInvalid");
    QTest::newRow("plain") << "ACGT"
                           << "ACGT" << -1;
    QTest::newRow("lower case kept") << "acgtNNrysw"
                                     << "acgtNNrysw" << -1;
    QTest::newRow("all codes") << "ACGTUNRYSWKMBDHVacgtunryswkmbdhv"
                               << "ACGTUNRYSWKMBDHVacgtunryswkmbdhv" << -1;
    QTest::newRow("spaces, breaks, digits") << "  1 acgtacgtac gtac\r\n   21 GGCC\tTT\n"
                                            << "acgtacgtacgtacGGCCTT" << -1;
    QTest::newRow("bad letter") << "ACG TXA"
                                << "ACGTXA" << 4;
    QTest::newRow("dash") << "ACG-T"
                          << "ACG-T" << 3;
    QTest::newRow("empty") << ""
                           << "" << -1;
}

void TestSequence::codesAndCleaning()
{
    QFETCH(QString, text);
    QFETCH(QString, cleaned);
    QFETCH(int, firstInvalid);
    QCOMPARE(nucleotides::cleaned(text), cleaned);
    // firstInvalid is given the cleaned text, so the expected index counts only characters that
    // survive cleaning.
    QCOMPARE(nucleotides::firstInvalid(nucleotides::cleaned(text)), firstInvalid);
}

// S counts as G or C, and N takes part in the length but not in the GC count: "SNAT" gives 1 of 4,
// 25%, and "acgtGGCC" gives 6 of 8, 75%. An empty sequence gives 0 rather than a division by zero.
void TestSequence::measures()
{
    QCOMPARE(nucleotides::length(QStringLiteral("acgtGGCC")), 8);
    QCOMPARE(nucleotides::gcPercent(QStringLiteral("acgtGGCC")), 75.0);
    QCOMPARE(nucleotides::gcPercent(QStringLiteral("AATT")), 0.0);
    QCOMPARE(nucleotides::gcPercent(QStringLiteral("SNAT")), 25.0);
    QCOMPARE(nucleotides::gcPercent(QString()), 0.0);
}

// The bases are reversed and then complemented, case kept: "AACGTTTG" reversed is "GTTTGCAA",
// which complements to "CAAACGTT". Among degenerate codes, R and Y swap, as do K and M, B and V,
// and D and H, while S, W and N stay the same. U complements to A, so "AUG" gives "CAT".
void TestSequence::reverseComplement_data()
{
    QTest::addColumn<QString>("sequence");
    QTest::addColumn<QString>("reverse");
    QTest::newRow("plain") << "AACGTTTG"
                           << "CAAACGTT";
    QTest::newRow("case kept") << "aaCGt"
                               << "aCGtt";
    QTest::newRow("degenerate") << "RYKMBVDHSWN"
                                << "NWSDHBVKMRY";
    QTest::newRow("U read as T") << "AUG"
                                 << "CAT";
}

void TestSequence::reverseComplement()
{
    QFETCH(QString, sequence);
    QFETCH(QString, reverse);
    QCOMPARE(nucleotides::reverseComplement(sequence), reverse);
}

// A single base, a degenerate code other than N, and U each give no temperature, while N is
// accepted. Lower case gives exactly the same figure as upper case.
void TestSequence::meltingTemperatureWithoutReference()
{
    // Figures of the method at Primer3's default conditions, and refusals.
    const std::optional<double> tm = meltingTemperature(QStringLiteral("ACGTACGTACGTACGTAC"));
    QVERIFY(tm);
    QVERIFY(std::abs(*tm - 53.713) < 0.01);
    QCOMPARE(*meltingTemperature(QStringLiteral("acgtacgtacgtacgtac")), *tm);
    QVERIFY(!meltingTemperature(QStringLiteral("A")));
    QVERIFY(!meltingTemperature(QStringLiteral("ACGTRACGT")));
    QVERIFY(!meltingTemperature(QStringLiteral("ACGUACGT")));
    QVERIFY(meltingTemperature(QStringLiteral("ACGTNACGT")));
    TmConditions c;
    // By default the sodium equivalent is 50 plus 120 times the square root of 0.9 mM of free
    // divalent ions.
    QCOMPARE(c.sodiumEquivalentMm(), 50.0 + 120.0 * std::sqrt(0.9));
    c.dntpMm = 2.0; // every Mg2+ bound
    // With dNTP raised to 2.0 the test expects no free divalent ions to remain, so only the 50 mM
    // monovalent part is left.
    QCOMPARE(c.sodiumEquivalentMm(), 50.0);
}

void TestSequence::meltingTemperatureMatchesOligotm()
{
    // The comparison runs only where the executable is on PATH; otherwise the case is skipped
    // rather than failed.
    const QString oligotm = QStandardPaths::findExecutable(QStringLiteral("oligotm"));
    if (oligotm.isEmpty())
        QSKIP("Primer3's oligotm is not installed (package primer3): the melting temperatures are not compared.");

    struct Condition {
        double mv, dv, dntp, dna;
    };
    // Each row gives mv, dv, dntp and dna in the order copied into monovalentMm, divalentMm,
    // dntpMm and oligoNm below, and i % 4 cycles through the four rows.
    const Condition conditions[] = {{50, 1.5, 0.6, 50}, {50, 0, 0, 50}, {100, 3, 0.8, 250}, {20, 1, 2, 500}};
    // A fixed seed draws the same 240 oligos on every run, so any mismatch can be reproduced.
    QRandomGenerator random(20261213);
    int compared = 0;
    int refusedAlike = 0;
    for (int i = 0; i < 240; ++i) {
        const Condition &c = conditions[i % 4];
        // bounded(26) yields 0 to 25, so lengths run from 15 to 40.
        const int length = 15 + random.bounded(26);
        QString oligo = randomBases(random, length);
        // i % 10 == 7 and i % 20 == 3 never hold for the same i, so an oligo gets either one N or
        // one other code, never both. That makes 24 oligos with N and 12 with other codes; i % 6
        // == 1 lowers the case of 40 oligos.
        if (i % 10 == 7) // a few with N, handled by both
            oligo[random.bounded(length)] = QLatin1Char('N');
        if (i % 20 == 3) // a few with other codes, refused by both
            oligo[random.bounded(length)] = QLatin1Char("RYKMSWBDHV"[random.bounded(10)]);
        if (i % 6 == 1)
            oligo = oligo.toLower();

        QProcess run;
        // The four concentrations go to oligotm as well, and -tp and -sc are fixed at 1, so both
        // sides compute with the same settings.
        run.start(oligotm,
                  {QStringLiteral("-mv"), QString::number(c.mv), QStringLiteral("-dv"), QString::number(c.dv),
                   QStringLiteral("-n"), QString::number(c.dntp), QStringLiteral("-d"), QString::number(c.dna),
                   QStringLiteral("-tp"), QStringLiteral("1"), QStringLiteral("-sc"), QStringLiteral("1"), oligo});
        QVERIFY2(run.waitForFinished(10000), "oligotm did not finish");
        bool ok = false;
        // A run counts as refused when oligotm exits non-zero or its trimmed output is not one
        // number.
        const double reference = QString::fromLatin1(run.readAllStandardOutput()).trimmed().toDouble(&ok);
        const bool refused = run.exitCode() != 0 || !ok;

        TmConditions mine;
        mine.monovalentMm = c.mv;
        mine.divalentMm = c.dv;
        mine.dntpMm = c.dntp;
        mine.oligoNm = c.dna;
        const std::optional<double> tm = meltingTemperature(oligo, mine);
        if (refused) {
            // When oligotm refuses an oligo, meltingTemperature must refuse it too; value_or(0)
            // only fills the failure message.
            QVERIFY2(!tm, qPrintable(QStringLiteral("oligotm refuses %1, we give %2").arg(oligo).arg(tm.value_or(0))));
            ++refusedAlike;
            continue;
        }
        QVERIFY2(tm, qPrintable(QStringLiteral("no Tm for %1, oligotm gives %2").arg(oligo).arg(reference)));
        // Results must agree within 0.1 degree.
        QVERIFY2(std::abs(*tm - reference) <= 0.1,
                 qPrintable(QStringLiteral("%1: %2 here, %3 by oligotm").arg(oligo).arg(*tm).arg(reference)));
        ++compared;
    }
    // If only the 12 oligos with other codes are refused, 228 of the 240 are compared, above the
    // floor of 200.
    QVERIFY2(compared >= 200, qPrintable(QString::number(compared)));
    QVERIFY(refusedAlike > 0);
}

void TestSequence::findsPlantedOligosOnBothStrands()
{
    QRandomGenerator random(4242);
    // A template of 20,000 bases and 60 oligos of 8 to 40 bases planted at
    // known places, half as written, half as reverse complement.
    QString genome = randomBases(random, 20000);
    QStringList oligos;
    QVector<OligoHit> expected;
    for (int i = 0; i < 60; ++i) {
        // Lengths run from 8 to 40.
        const int length = 8 + random.bounded(33);
        QString oligo;
        do
            oligo = randomBases(random, length);
        while (oligo == nucleotides::reverseComplement(oligo));
        // Plants start at 1-based positions 1, 331, and so on up to 19471. Each is at most 40
        // bases long, so plants neither overlap nor run past base 20000.
        const int position = 1 + i * 330; // apart from each other
        const char strand = i % 2 ? '-' : '+';
        // The position is 1-based, hence position - 1 for replace. A minus-strand plant is
        // reported at the leftmost template base of its reverse complement, just like a
        // plus-strand one.
        genome.replace(position - 1, length, strand == '+' ? oligo : nucleotides::reverseComplement(oligo));
        // The case and the line break change only the list entry, after planting, so the finder
        // must clean its oligos to find them.
        if (i % 3 == 0)
            oligo = oligo.toLower();
        if (i % 5 == 0)
            oligo = oligo.left(4) + QStringLiteral(" \n") + oligo.mid(4); // as stored by an older program
        oligos << oligo;
        // A hit is the oligo's index in the list, the strand, the 1-based position and where the
        // match lies. The expected hits are built in increasing index and position.
        expected.append({i, strand, position, OligoHit::Place::InQuery});
    }
    // Oligos that occur nowhere: random 25-mers, and the empty and unreadable ones.
    oligos << randomBases(random, 25) << QString() << QStringLiteral("not a sequence");

    const OligoFinder finder(oligos);
    QVector<OligoHit> found = finder.find(genome);
    // Chance sites of the short oligos elsewhere in the template are real sites too:
    // check them base by base and keep the planted ones for the comparison.
    QVector<OligoHit> planted;
    for (const OligoHit &h : found) {
        // Each hit is checked against the template itself, with the cleaned oligo in upper case
        // and the site reverse complemented on the minus strand.
        const QString site = nucleotides::cleaned(oligos.at(h.oligo)).toUpper();
        const QString there = genome.mid(h.position - 1, site.size());
        QCOMPARE(h.strand == '+' ? there : nucleotides::reverseComplement(there), site);
        if (expected.contains(h))
            planted.append(h);
    }
    // planted keeps the order of found, so this comparison also requires find to list the planted
    // hits in the order expected was built.
    QCOMPARE(planted, expected);

    // Exactly the sites a plain scan of both strands finds, no more, no fewer.
    QVector<OligoHit> scanned;
    for (int o = 0; o < oligos.size(); ++o) {
        const QString site = nucleotides::cleaned(oligos.at(o)).toUpper();
        // Empty and invalid oligos are skipped, so the scan expects no hits for them.
        if (site.isEmpty() || nucleotides::firstInvalid(site) >= 0)
            continue;
        // The next search starts at at + 1, not after the whole match, so overlapping occurrences
        // are all counted; at + 1 turns the 0-based index into a 1-based position.
        for (int at = genome.indexOf(site); at >= 0; at = genome.indexOf(site, at + 1))
            scanned.append({o, '+', at + 1, OligoHit::Place::InQuery});
        const QString reverse = nucleotides::reverseComplement(site);
        for (int at = genome.indexOf(reverse); at >= 0; at = genome.indexOf(reverse, at + 1))
            scanned.append({o, '-', at + 1, OligoHit::Place::InQuery});
    }
    // Equal counts plus every scanned hit being in found mean found holds no extra sites unless
    // one is duplicated.
    QCOMPARE(found.size(), scanned.size());
    for (const OligoHit &h : scanned)
        QVERIFY(found.contains(h));

    // The pasted form of the template (numbered lines of 60) gives the same sites.
    QString pasted;
    // Each line is a 1-based number padded to 9 characters, a space, 60 lower-case bases and a
    // newline; the second line starts with "       61 ". Positions must count bases only, ignoring
    // the numbers and breaks.
    for (int i = 0; i < genome.size(); i += 60)
        pasted += QString::number(i + 1).rightJustified(9) + QLatin1Char(' ') + genome.mid(i, 60).toLower() +
                  QLatin1Char('\n');
    QCOMPARE(finder.find(pasted), found);
}

void TestSequence::findsOligosHoldingTheQuery()
{
    const QStringList oligos = {QStringLiteral("AAAACCCGGTTTGA"), QStringLiteral("TTTTTTTTTT"),
                                QStringLiteral("GGGTCAAACCGGGTTT")};
    const OligoFinder finder(oligos);
    // CCCGG lies in the first oligo as written, its reverse complement CCGGG in the third.
    const QVector<OligoHit> expected = {{0, '+', 5, OligoHit::Place::InOligo}, {2, '-', 9, OligoHit::Place::InOligo}};
    QCOMPARE(finder.find(QStringLiteral("cccgg")), expected);
    // The whole oligo is a site in a query as long as itself.
    const QString query = QStringLiteral("T") + nucleotides::reverseComplement(oligos.first()) + QStringLiteral("GGG");
    QCOMPARE(finder.find(query), QVector<OligoHit>({{0, '-', 2, OligoHit::Place::InQuery}}));
}

void TestSequence::degenerateOligosAndQueries()
{
    const OligoFinder finder({QStringLiteral("ACGTRACGTACGTT"), QStringLiteral("NNNNGATC")});
    // R covers A and G, not C; the query's N matches only an oligo's N.
    QCOMPARE(finder.find(QStringLiteral("CCACGTAACGTACGTTCC")).first(),
             (OligoHit{0, '+', 3, OligoHit::Place::InQuery}));
    QCOMPARE(finder.find(QStringLiteral("CCACGTGACGTACGTTCC")).first(),
             (OligoHit{0, '+', 3, OligoHit::Place::InQuery}));
    QVERIFY(finder.find(QStringLiteral("CCACGTCACGTACGTTCC")).isEmpty());
    // The second oligo's N bases match any base: TTTTGATC matches at 2 on the plus strand, and
    // GATCNNNN, its reverse complement, matches GATCAAAA at 6 on the minus strand.
    const QVector<OligoHit> sites = finder.find(QStringLiteral("TTTTTGATCAAAAA"));
    QVERIFY(sites.contains(OligoHit{1, '+', 2, OligoHit::Place::InQuery}));
    QVERIFY(sites.contains(OligoHit{1, '-', 6, OligoHit::Place::InQuery}));
}

// Runs the cases under a core application with no GUI.
QTEST_GUILESS_MAIN(TestSequence)
#include "tst_sequence.moc"
