// The report commands without the main window: what each scope prints, the
// PDF of every print menu read back by its text and page count, file names
// through the dialog interface, and formats that cannot be written yet.

#include "reportfixture.h"

#include "core/errors.h"
#include "reports/printmenus.h"
#include "reports/reportcommands.h"
#include "reports/reportlayout.h"

#include <QFileInfo>
#include <QHash>
#include <QTemporaryDir>
#include <QTest>

using namespace brevanta;

// Runs ReportCommands over the seeded data with 12 strains, with the main window's parts replaced
// by hooks that record into the fields below, so each slot can check what was printed and what the
// grid went through.
class TestReportCommands : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestWorld> m_world;
    DataModule *m_dmod = nullptr;
    std::unique_ptr<ReportCommands> m_commands;
    // Ids that the selectedIds hook returns per grid name; a grid without an entry yields an empty
    // list, meaning nothing is selected.
    QHash<QString, QList<int>> m_selected;
    // One entry per suspendGrid call: the grid name, then " off" when the hook's flag is true
    // (suspend) and " on" when it is false (resume).
    QStringList m_suspended;
    // The busy hook's flags in call order, so a shown and then hidden busy window reads {true,
    // false}.
    QList<bool> m_busy;
    // Page count of the last preview, -1 until a preview runs after init.
    int m_previewPages = -1;
    // Every text line of page 0 of the last preview, in page order; its first entry is compared
    // with the template title.
    QStringList m_previewFirstPage;
    // Output folder for the PDFs; each data row writes under its own name, so the files do not
    // overwrite one another.
    QTemporaryDir m_out;

    // Linear search by name with qstrcmp; the position found is what ReportCommand::menu holds,
    // and -1 means no such menu.
    static int menuIndex(const char *name)
    {
        for (size_t i = 0; i < printMenus().size(); ++i)
            if (qstrcmp(printMenus()[i].name, name) == 0)
                return int(i);
        return -1;
    }

    // Builds a command for a menu by name; format defaults to PDF, which the tests here never
    // change.
    ReportCommand command(const char *menu, bool detailed, ReportScope scope, ReportOutput output,
                          ExportFormat format = ExportFormat::Pdf)
    {
        ReportCommand c;
        c.menu = menuIndex(menu);
        c.detailed = detailed;
        c.scope = scope;
        c.output = output;
        c.format = format;
        return c;
    }

private slots:
    // The order matters: the database opens, rows are seeded and loaded, and only then are the
    // commands built over the loaded data module.
    void initTestCase()
    {
        m_world = std::make_unique<TestWorld>();
        m_dmod = &m_world->openData();
        reporttest::seedReports(*m_world, 12);
        m_dmod->loadData();
        ReportCommands::Hooks hooks;
        // Called when a command needs the selection; it answers from m_selected as that slot set
        // it.
        hooks.selectedIds = [this](const QString &grid) { return m_selected.value(grid); };
        hooks.suspendGrid = [this](const QString &grid, bool on) {
            m_suspended << (grid + (on ? QStringLiteral(" off") : QStringLiteral(" on")));
        };
        hooks.busy = [this](bool on) { m_busy << on; };
        // Captures the preview instead of showing it, so scopes can compare the first line with
        // the template title.
        hooks.preview = [this](const ReportLayout &report) {
            m_previewPages = report.pageCount();
            m_previewFirstPage.clear();
            for (const PageText &t : report.page(0).texts)
                for (const TextLine &l : t.lines)
                    m_previewFirstPage << l.text;
        };
        m_commands = std::make_unique<ReportCommands>(*m_dmod, hooks);
    }

    // Runs before every test and every data row, so selections, logs and queued file answers from
    // one row cannot reach the next.
    void init()
    {
        m_selected.clear();
        m_suspended.clear();
        m_busy.clear();
        m_previewPages = -1;
        m_world->prompter.clear();
        m_world->prompter.fileAnswers.clear();
    }

    // Each scope prints what its caption says.
    void scopes_data()
    {
        QTest::addColumn<QString>("menu");
        QTest::addColumn<int>("scope");
        QTest::addColumn<QList<int>>("selected");
        // The current row decides what Selected prints when nothing is selected.
        QTest::addColumn<int>("current"); // the grid's current row
        QTest::addColumn<QList<int>>("printed");
        const QList<int> allStrains = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
        QTest::newRow("strains all") << "StrainPrintPopup" << int(ReportScope::All) << QList<int>{} << 0 << allStrains;
        // CurrentView ignores the selection: with id 3 selected it still prints all 12 strains.
        QTest::newRow("strains current view")
            << "StrainPrintPopup" << int(ReportScope::CurrentView) << QList<int>{3} << 0 << allStrains;
        // Selected prints in id order, not in selection order: {9, 3} gives {3, 9}.
        QTest::newRow("strains selected")
            << "StrainPrintPopup" << int(ReportScope::Selected) << QList<int>{9, 3} << 0 << QList<int>{3, 9};
        // With nothing selected, Selected falls back to the current row; row 4 holds strain 5.
        QTest::newRow("strains selected, none: the current")
            << "StrainPrintPopup" << int(ReportScope::Selected) << QList<int>{} << 4 << QList<int>{5};
        QTest::newRow("plasmids one selected")
            << "PlasmidPrintPopup" << int(ReportScope::Selected) << QList<int>{2} << 0 << QList<int>{2};
        QTest::newRow("plasmids three selected")
            << "PlasmidPrintPopup" << int(ReportScope::Selected) << QList<int>{4, 1, 3} << 0 << QList<int>{1, 3, 4};
        QTest::newRow("antibodies current view")
            << "AntibodyPrintPopup" << int(ReportScope::CurrentView) << QList<int>{2} << 1 << QList<int>{1, 2, 3};
        // CurrentView follows the grid's own row order, here 2, 3, 1 rather than id order.
        QTest::newRow("inventory current view")
            << "InventoryPrintPopup" << int(ReportScope::CurrentView) << QList<int>{} << 1 << QList<int>{2, 3, 1};
        // For species, Selected prints only the current row (row 1, id 2), even though three ids
        // are selected.
        QTest::newRow("species selected: the current")
            << "SpeciesPrintPopup" << int(ReportScope::Selected) << QList<int>{1, 2, 3} << 1 << QList<int>{2};
        // All on a custom menu covers only the custom-flagged rows, ids 1 and 2.
        QTest::newRow("custom oligos all")
            << "CustomOligoPrintPopup" << int(ReportScope::All) << QList<int>{} << 0 << QList<int>{1, 2};
        QTest::newRow("custom oligos selected")
            << "CustomOligoPrintPopup" << int(ReportScope::Selected) << QList<int>{2} << 0 << QList<int>{2};
        QTest::newRow("custom antibodies all")
            << "CustomAntibodyPrintPopup" << int(ReportScope::All) << QList<int>{} << 1 << QList<int>{1, 2};
    }
    void scopes()
    {
        QFETCH(QString, menu);
        QFETCH(int, scope);
        QFETCH(QList<int>, selected);
        QFETCH(int, current);
        QFETCH(QList<int>, printed);
        // The menu's spec names its data set, grid, query kind and its overview and detail
        // templates.
        const PrintMenuSpec &spec = printMenus()[size_t(menuIndex(qPrintable(menu)))];
        ClientDataset *ds = m_commands->dataSets().byName(QLatin1String(spec.dataSet)).dataset();
        BrowseQuery *query = spec.custom ? m_dmod->customQuery(spec.kind) : m_dmod->query(spec.kind);
        // The statement and row count are captured before the runs, so the checks can prove the
        // grid is left as it was.
        const QStringList before = query->sql();
        const int rowsBefore = ds->recordCount();
        ds->setCurrentRow(current);
        m_selected.insert(QLatin1String(spec.grid), selected);
        // Each row runs both the overview and the detail template; the spec decides which template
        // name lastRun reports.
        for (bool detailed : {false, true}) {
            m_commands->run(command(spec.name, detailed, ReportScope(scope), ReportOutput::Preview));
            QCOMPARE(m_commands->lastRun().ids, printed);
            QCOMPARE(m_commands->lastRun().templateName, QLatin1String(detailed ? spec.detail : spec.overview));
            QCOMPARE(m_previewFirstPage.value(0), reportTemplate(m_commands->lastRun().templateName).title);
            // The grid shows what it showed before.
            QCOMPARE(query->sql(), before);
            QCOMPARE(ds->recordCount(), rowsBefore);
            QCOMPARE(ds->currentRow(), current);
        }
    }

    // A range set by one command does not leak into the next.
    void rangesDoNotLeak()
    {
        ClientDataset *species = m_dmod->dataset(Kind::Species);
        species->setCurrentRow(0);
        m_commands->run(command("SpeciesPrintPopup", false, ReportScope::Selected, ReportOutput::Preview));
        QCOMPARE(m_commands->lastRun().ids, QList<int>{1});
        m_commands->run(command("SpeciesPrintPopup", false, ReportScope::All, ReportOutput::Preview));
        QCOMPARE(m_commands->lastRun().ids, (QList<int>{1, 2, 3}));
        QCOMPARE(m_previewPages, 3);
    }

    void pdfOfEveryMenu_data()
    {
        QTest::addColumn<QString>("menu");
        QTest::addColumn<bool>("detailed");
        QTest::addColumn<QStringList>("expected"); // texts on the pages
        QTest::addColumn<int>("pages");
        // A row's name is the menu name, with " detailed" appended for the detail template.
        auto add = [](const char *menu, bool detailed, std::initializer_list<const char *> texts, int pages) {
            QStringList expected;
            for (const char *t : texts)
                expected << QString::fromUtf8(t);
            QTest::newRow(qPrintable(QString::fromLatin1(menu) + (detailed ? QStringLiteral(" detailed") : QString())))
                << QString::fromLatin1(menu) << detailed << expected << pages;
        };
        // Twelve strains fill two overview pages; the detail report gives one page per strain.
        add("StrainPrintPopup", false, {"Strains | Overview", "Strain number", "strain12", "MATa ura3-52"}, 2);
        // Strain 7 has species 7 % 2 + 1 = 2 and location 1, hence the species and location texts
        // expected.
        add("StrainPrintPopup", true, {"Strains | Detailed", "Genotype", "strain7", "Escherichia coli", "Freezer A"},
            12);
        // Plasmid 1 is the seeded row with polylinker, length and location values, so its overview
        // shows them.
        add("PlasmidPrintPopup", false, {"Plasmids | Overview", "Polylinker", "pRS416", "Sikorski 1989", "4898"}, 1);
        add("PlasmidPrintPopup", true, {"Plasmids | Detail", "Length (bp)", "pUC19"}, 4);
        add("OligoPrintPopup", false, {"Oligos | Overview", "Sequence", "GATCGATC", "EcoRI"}, 1);
        add("AntibodyPrintPopup", false, {"Antibodies | Overview", "anti-GFP", "IgG1", "Freezer A"}, 1);
        add("InventoryPrintPopup", false, {"Inventories | Overview", "Pipette tips", "Sarstedt", "Box 7"}, 1);
        add("SpeciesPrintPopup", false, {"Species | Overview", "Saccharomyces cerevisiae", "Sherman 1991"}, 3);
        add("SpeciesPrintPopup", true, {"Species | Detail", "Comment 1", "budding yeast"}, 3);
        add("CustomStrainPrintPopup", false, {"Strains | Overview - Custom", "strain1", "strain2"}, 1);
        add("CustomPlasmidPrintPopup", false, {"Plasmids | Overview", "pRS416", "pUC19"}, 1);
        add("CustomOligoPrintPopup", true, {"Oligos | Detail - Custom", "fw1"}, 2);
        add("CustomAntibodyPrintPopup", false, {"Antibodies | Overview - Custom", "anti-HA"}, 1);
        // The double blank in the title still matches, because both the expected text and the
        // extracted text are simplified before comparing.
        add("CustomInventoryPrintPopup", true, {"Inventories | Detail  - Custom", "Centrifuge"}, 2);
    }
    void pdfOfEveryMenu()
    {
        QFETCH(QString, menu);
        QFETCH(bool, detailed);
        QFETCH(QStringList, expected);
        QFETCH(int, pages);
        // The file name combines the menu and the detailed flag, so each row writes its own file.
        const QString file = m_out.filePath(QStringLiteral("%1-%2.pdf").arg(menu).arg(detailed));
        // The save dialog of the prompter returns this queued answer.
        m_world->prompter.fileAnswers << file;
        m_commands->run(command(qPrintable(menu), detailed, ReportScope::All, ReportOutput::Pdf));
        QCOMPARE(m_world->prompter.fileDialogs.last().defaultSuffix, QStringLiteral("pdf"));
        QCOMPARE(m_commands->lastRun().file, file);
        QVERIFY(QFileInfo::exists(file));
        // The text as extracted, blanks run together.
        const QString text = reporttest::pdfText(file).simplified();
        for (const QString &e : expected)
            QVERIFY2(text.contains(e.simplified()), qPrintable(e + QStringLiteral(" is not in:\n") + text));
        QCOMPARE(reporttest::pdfPages(file), pages);
        const QString info = reporttest::pdfInfo(file);
        // The document information must carry the author, subject and A4 page size written by the
        // PDF writer.
        QVERIFY2(info.contains(QRegularExpression(QStringLiteral("Author:\\s+Brevanta\\n"))), qPrintable(info));
        QVERIFY2(info.contains(QRegularExpression(QStringLiteral("Subject:\\s+Brevanta PDF export\\n"))),
                 qPrintable(info));
        QVERIFY2(info.contains(QStringLiteral("A4")), qPrintable(info));
        // The busy window came and went; the grid was suspended and resumed.
        QCOMPARE(m_busy, (QList<bool>{true, false}));
        QCOMPARE(m_suspended.size(), 2);
        QVERIFY(m_suspended[0].endsWith(QStringLiteral(" off")));
        QVERIFY(m_suspended[1].endsWith(QStringLiteral(" on")));
    }

    void exportCommands()
    {
        // The Export group's PDF writes the same PDF; a cancelled dialog writes nothing.
        m_world->prompter.fileAnswers << std::nullopt;
        m_commands->run(command("OligoPrintPopup", false, ReportScope::All, ReportOutput::Export));
        QVERIFY(m_commands->lastRun().file.isEmpty());
        QCOMPARE(m_busy, QList<bool>{});
        const QString file = m_out.filePath(QStringLiteral("oligos-export.pdf"));
        m_world->prompter.fileAnswers << file;
        // Nothing is selected after init, so Selected falls back to the current oligo and the PDF
        // has one page.
        m_commands->run(command("OligoPrintPopup", false, ReportScope::Selected, ReportOutput::Export));
        QCOMPARE(reporttest::pdfPages(file), 1);
    }

    // Writing to a folder that does not exist must throw an AppError naming the path. The narrowed
    // plasmid rows must also be restored and the busy window closed.
    void unwritableFileIsReported()
    {
        m_world->prompter.fileAnswers << QStringLiteral("/nonexistent-folder/report.pdf");
        ClientDataset *ds = m_dmod->dataset(Kind::Plasmid);
        m_selected.insert(QStringLiteral("PlasmidGrid"), {1, 2});
        const QStringList before = m_dmod->query(Kind::Plasmid)->sql();
        try {
            m_commands->run(command("PlasmidPrintPopup", false, ReportScope::Selected, ReportOutput::Pdf));
            QFAIL("no error for an unwritable file");
        } catch (const AppError &e) {
            QVERIFY2(e.message().contains(QStringLiteral("/nonexistent-folder/report.pdf")), qPrintable(e.message()));
        }
        // The narrowed rows are back.
        QCOMPARE(m_dmod->query(Kind::Plasmid)->sql(), before);
        // All four plasmids are back after the failed write.
        QCOMPARE(ds->recordCount(), 4);
        QCOMPARE(m_busy, (QList<bool>{true, false}));
    }

    // The commands hold a reference to the data module owned by the world, so they are destroyed
    // first.
    void cleanupTestCase()
    {
        m_commands.reset();
        m_world.reset();
    }
};

QTEST_MAIN(TestReportCommands)
#include "tst_reportcommands.moc"
