#pragma once

// Helpers for the GUI tests of browsing in the main window: a small
// laboratory to browse, a started main window on it, clicks on grid rows and
// column titles.

#include "shellfixture.h"

#include "browse/recordgrid.h"
#include "data/clientdataset.h"
#include "testworld.h"

#include <QHeaderView>
#include <QTest>

namespace brevanta
{
namespace browsetest
{

// Two species, two locations whose keys run against their names, four
// strains (one colour-marked, two on the custom list), and a row or two of
// every other kind.
inline void seedLab(TestWorld &w)
{
    const char *statements[] = {
        "INSERT INTO SPECIES (ID, NAME) VALUES (1, 'Yeast')",
        "INSERT INTO SPECIES (ID, NAME) VALUES (2, 'E. coli')",
        "INSERT INTO LOCATIONS (ID, TEXT) VALUES (1, 'Zeta shelf')",
        "INSERT INTO LOCATIONS (ID, TEXT) VALUES (2, 'Alpha box')",
        "INSERT INTO STRAINS (ID, NAME, STRAINNO, SPECIESID, LOCATION, GENOTYPE, COLOR, CUSTOMSTRAIN) "
        "VALUES (1, 'wt', 1, 1, 2, 'MATa', 0, 1)",
        "INSERT INTO STRAINS (ID, NAME, STRAINNO, SPECIESID, LOCATION, GENOTYPE, COLOR, CUSTOMSTRAIN) "
        "VALUES (2, 'ura3-52', 2, 1, 1, 'MATa ura3', 1, 1)",
        "INSERT INTO STRAINS (ID, NAME, STRAINNO, SPECIESID, LOCATION, GENOTYPE, COLOR, CUSTOMSTRAIN) "
        "VALUES (3, 'DH5a', 3, 2, 2, 'recA1', 0, 0)",
        "INSERT INTO STRAINS (ID, NAME, STRAINNO, SPECIESID, LOCATION, COMMENT1, COLOR, CUSTOMSTRAIN) "
        "VALUES (4, 'BL21', 4, 2, 1, 'from O''Brien', 0, 0)",
        "INSERT INTO PLASMID (ID, NAME, PLASMIDNO, POLYLINKER, CUSTOMPLASMID) VALUES (1, 'pRS416', 1, 'MCS', 1)",
        "INSERT INTO OLIGO (ID, NAME, OLIGONO, SEQUENCE, KEYWORD, CUSTOMOLIGO) VALUES (1, 'o1', 1, 'GATC', 'kw', 1)",
        "INSERT INTO OLIGO (ID, NAME, OLIGONO, SEQUENCE, KEYWORD, CUSTOMOLIGO) VALUES (2, 'o2', 2, 'TTTT', "
        "'rare', 1)",
        "INSERT INTO ANTIBODY (ID, ABNAME, ABNUMBER, CUSTOMANTIBODY) VALUES (1, 'anti-GFP', 1, 1)",
        "INSERT INTO INVENTORY (ID, NAME, INVENTORYNO, CUSTOMID) VALUES (1, 'Tips', 1, 1)",
        "INSERT INTO USERACCOUNT (ID, NAME, RIGHTS, PWD) VALUES (2, 'bob', 1, 'secret')",
    };
    for (const char *sql : statements)
        w.exec(QLatin1String(sql));
}

// A world with the laboratory and the main window of an account after its start-up.
struct Lab {
    TestWorld world;
    DataModule *dmod = nullptr;
    std::unique_ptr<MainWindow> fm;

    explicit Lab(bool start = true, const QString &user = QStringLiteral("admin"), const QString &password = {})
    {
        dmod = &world.openData();
        seedLab(world);
        dmod->loadData();
        if (start)
            restart(user, password);
    }
    // Closes the main window (its settings are written) and starts a new one.
    bool restart(const QString &user = QStringLiteral("admin"), const QString &password = {})
    {
        fm.reset();
        world.prompter.clear();
        fm = shelltest::startShell(*dmod, user, password);
        world.prompter.clear();
        return fm != nullptr;
    }
    RecordGrid *grid(const char *name) const { return fm->grid(QLatin1String(name)); }
    ClientDataset *strains() const { return dmod->dataset(Kind::Strain); }
    QStringList strainSql() const { return dmod->query(Kind::Strain)->sql(); }
    // The NAME (or other field) of every row of a dataset, in order.
    static QStringList column(ClientDataset *d, const char *field = "NAME")
    {
        QStringList values;
        for (int r = 0; r < d->recordCount(); ++r)
            values << d->value(r, QLatin1String(field)).toString();
        return values;
    }
};

// Shows the grid's page and clicks the middle of a cell of a row.
inline void clickRow(RecordGrid *grid, int row, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    shelltest::reveal(grid);
    const QModelIndex index = grid->model()->index(row, grid->logicalColumnAt(0));
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, modifiers, grid->visualRect(index).center());
}

// Clicks the title of the column at a position (the order the user sees).
inline void clickTitle(RecordGrid *grid, int position)
{
    shelltest::reveal(grid);
    QHeaderView *titles = grid->horizontalHeader();
    const int logical = grid->logicalColumnAt(position);
    if (grid->model()->rowCount() > 0)
        grid->scrollTo(grid->model()->index(0, logical));
    const QPoint at(titles->sectionViewportPosition(logical) + titles->sectionSize(logical) / 2, titles->height() / 2);
    QTest::mouseClick(titles->viewport(), Qt::LeftButton, Qt::NoModifier, at);
}

// The position of the column with that title, or -1.
inline int positionOfTitle(RecordGrid *grid, const QString &title)
{
    for (int p = 0; p < grid->gridColumnCount(); ++p)
        if (grid->columnTitle(p) == title)
            return p;
    return -1;
}

} // namespace browsetest
} // namespace brevanta
