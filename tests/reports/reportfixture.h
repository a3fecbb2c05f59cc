/*
 * Seeds a test database with three species, two locations, and plasmids, oligos, antibodies and
 * inventory items, some flagged for the custom lists, plus a chosen number of strains. It also
 * reads PDFs back through the pdftotext and pdfinfo command-line tools. The tests call seedReports
 * after openData and before loadData, so the grids load the seeded rows. pdfPages parses the
 * output of pdfInfo, so all three readers need those tools on the path.
 */
#pragma once

// A small laboratory for the report tests: species, locations and rows of
// every kind, some on the custom lists, with values that test the writers
// (a ";", a quote, a line break and a non-ASCII character).

#include "data/clientdataset.h"
#include "data/datamodule.h"
#include "testworld.h"

#include <QProcess>
#include <QString>

namespace brevanta
{
namespace reporttest
{

// Runs the fixed inserts in order, then adds one strain per number from 1 to strains; with strains
// at 0 or below no strain rows are added.
inline void seedReports(TestWorld &w, int strains = 4)
{
    // Of each kind the first two rows carry a custom flag of 1 and the rest 0, so custom reports
    // print ids 1 and 2 only; the first row of each kind also links to a location.
    const char *statements[] = {
        "INSERT INTO SPECIES (ID, NAME, REFERENCE, COMMENT1) VALUES (1, 'Saccharomyces cerevisiae', 'Sherman 1991', "
        "'budding yeast')",
        "INSERT INTO SPECIES (ID, NAME, REFERENCE) VALUES (2, 'Escherichia coli', 'Blattner 1997')",
        "INSERT INTO SPECIES (ID, NAME, REFERENCE) VALUES (3, 'Bacillus subtilis', 'Kunst 1997')",
        "INSERT INTO LOCATIONS (ID, TEXT) VALUES (1, 'Freezer A')",
        "INSERT INTO LOCATIONS (ID, TEXT) VALUES (2, 'Box 7')",
        "INSERT INTO PLASMID (ID, NAME, PLASMIDNO, SELMARKER, LENGHTBP, POLYLINKER, REFERENCE, LOCATION, "
        "CUSTOMPLASMID) VALUES (1, 'pRS416', 1, 'URA3', '4898', 'MCS', 'Sikorski 1989', 1, 1)",
        "INSERT INTO PLASMID (ID, NAME, PLASMIDNO, SELMARKER, REFERENCE, CUSTOMPLASMID) VALUES (2, 'pUC19', 2, "
        "'AmpR', 'Yanisch-Perron 1985', 1)",
        "INSERT INTO PLASMID (ID, NAME, PLASMIDNO, REFERENCE, CUSTOMPLASMID) VALUES (3, 'pET28a', 3, 'Novagen', 0)",
        "INSERT INTO PLASMID (ID, NAME, PLASMIDNO, REFERENCE, CUSTOMPLASMID) VALUES (4, 'pGEX', 4, 'GE', 0)",
        "INSERT INTO OLIGO (ID, NAME, OLIGONO, SEQUENCE, RE, LOCATION, CUSTOMOLIGO) VALUES (1, 'fw1', 1, "
        "'GATCGATC', 'EcoRI', 2, 1)",
        "INSERT INTO OLIGO (ID, NAME, OLIGONO, SEQUENCE, CUSTOMOLIGO) VALUES (2, 'rv1', 2, 'TTTTAAAA', 1)",
        "INSERT INTO OLIGO (ID, NAME, OLIGONO, SEQUENCE, CUSTOMOLIGO) VALUES (3, 'rv2', 3, 'CCCC', 0)",
        "INSERT INTO ANTIBODY (ID, ABNAME, ABNUMBER, ISOTYPE, LOCATIONID, CUSTOMANTIBODY) VALUES (1, 'anti-GFP', "
        "1, 'IgG1', 1, 1)",
        "INSERT INTO ANTIBODY (ID, ABNAME, ABNUMBER, ISOTYPE, CUSTOMANTIBODY) VALUES (2, 'anti-HA', 2, 'IgG2a', 1)",
        "INSERT INTO ANTIBODY (ID, ABNAME, ABNUMBER, CUSTOMANTIBODY) VALUES (3, 'anti-Myc', 3, 0)",
        "INSERT INTO INVENTORY (ID, NAME, INVENTORYNO, REF, DOP, LOCATIONID, CUSTOMID) VALUES (1, 'Pipette tips', "
        "1, 'Sarstedt', '2024-01-05', 2, 1)",
        "INSERT INTO INVENTORY (ID, NAME, INVENTORYNO, REF, CUSTOMID) VALUES (2, 'Centrifuge', 2, 'Eppendorf', 1)",
        "INSERT INTO INVENTORY (ID, NAME, INVENTORYNO, CUSTOMID) VALUES (3, 'Gloves', 3, 0)",
    };
    // The literals are UTF-8 bytes, so they are decoded as such before execution.
    for (const char *sql : statements)
        w.exec(QString::fromUtf8(sql));
    // arg(i) replaces every %1, so ID, name, number and position share i; species is i % 2 + 1 and
    // only strains 1 and 2 are custom, e.g. i = 3 gives 'strain3', species 2, position 'A3', not
    // custom.
    for (int i = 1; i <= strains; ++i)
        w.exec(QStringLiteral("INSERT INTO STRAINS (ID, NAME, STRAINNO, SPECIESID, LOCATION, GENOTYPE, SELMARKER, "
                              "ALLPLASMIDS, STRAINPOSITION, CUSTOMSTRAIN) VALUES (%1, 'strain%1', %1, %2, 1, "
                              "'MATa ura3-52', 'URA3', 'pRS416', 'A%1', %3)")
                   .arg(i)
                   .arg(i % 2 + 1)
                   .arg(i <= 2 ? 1 : 0));
}

// The text of a PDF file (pdftotext -layout) and its document information (pdfinfo).
inline QString pdfText(const QString &file)
{
    QProcess p;
    // The file name "-" makes pdftotext write to standard output, which is read as UTF-8 once the
    // process ends or 60 seconds pass.
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), file, QStringLiteral("-")});
    p.waitForFinished(60000);
    return QString::fromUtf8(p.readAllStandardOutput());
}
inline QString pdfInfo(const QString &file)
{
    QProcess p;
    p.start(QStringLiteral("pdfinfo"), {file});
    p.waitForFinished(60000);
    // Both streams are joined so that an error message from pdfinfo also appears in the assertion
    // text that prints this.
    return QString::fromUtf8(p.readAllStandardOutput()) + QString::fromUtf8(p.readAllStandardError());
}
inline int pdfPages(const QString &file)
{
    // mid(6) skips the six characters of "Pages:", e.g. "Pages:          12" yields 12.
    for (const QString &line : pdfInfo(file).split(QLatin1Char('\n')))
        if (line.startsWith(QStringLiteral("Pages:")))
            return line.mid(6).trimmed().toInt();
    // -1 when no such line exists, which fails any comparison with a real page count.
    return -1;
}

} // namespace reporttest
} // namespace brevanta
