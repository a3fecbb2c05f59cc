// The eleven print menus in the started main window: their trees and
// captions, the Print buttons and the custom grids' right click that open
// them, and a table of commands across all menus (menu, path, template,
// records printed, what opens).

#include "browsefixture.h"

#include "app/qtprompter.h"
#include "reports/imagewriters.h"
#include "reports/printmenus.h"
#include "reports/reportcommands.h"
#include "reports/reportpreview.h"
#include "reports/reporttemplate.h"

#include <QCheckBox>
#include <QContextMenuEvent>
#include <QDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QMenu>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>

using namespace brevanta;
using namespace brevanta::browsetest;

namespace
{

// Same as the helper in the page tests, but here the strings are read as UTF-8.
QStringList L(std::initializer_list<const char *> items)
{
    QStringList out;
    for (const char *i : items)
        out << QString::fromUtf8(i);
    return out;
}

// The captions of a menu's items, separators as "-".
QStringList captions(QMenu *menu)
{
    QStringList out;
    for (QAction *a : menu->actions())
        out << (a->isSeparator() ? QStringLiteral("-") : a->text());
    return out;
}

// Walks path one caption per level, ignoring separators; if a level has several matches, the last
// one wins. It returns nullptr when a caption is missing, when a step before the last has no
// submenu, or when path is empty. For example, {"Create PDF", "Overview PDF"} finds Create PDF,
// goes into its submenu and returns Overview PDF.
QAction *actionAt(QMenu *menu, const QStringList &path)
{
    QAction *found = nullptr;
    for (int i = 0; i < path.size(); ++i) {
        found = nullptr;
        for (QAction *a : menu->actions())
            if (!a->isSeparator() && a->text() == path[i])
                found = a;
        if (!found)
            return nullptr;
        if (i + 1 < path.size()) {
            menu = found->menu();
            if (!menu)
                return nullptr;
        }
    }
    return found;
}

// Counts the commands under menu: non-separator actions without a submenu, recursing into
// submenus. An action that opens a submenu is not counted itself.
int leaves(QMenu *menu)
{
    int n = 0;
    for (QAction *a : menu->actions())
        if (a->menu())
            n += leaves(a->menu());
        else if (!a->isSeparator())
            ++n;
    return n;
}

} // namespace

// m_lab is the browse fixture shared by every slot; m_out is a temporary folder that takes the
// exported files and is removed together with the test object.
class TestPrintMenus : public QObject
{
    Q_OBJECT

    std::unique_ptr<Lab> m_lab;
    QTemporaryDir m_out;

    // Finds the print-menu spec with this name and returns the menu that the window's report
    // commands hold at that spec's index; an unknown name gives nullptr.
    QMenu *menu(const char *name)
    {
        for (const PrintMenuSpec &spec : printMenus())
            if (qstrcmp(spec.name, name) == 0)
                return m_lab->fm->reports().menu(printMenuIndex(spec));
        return nullptr;
    }

private slots:
    void initTestCase()
    {
        shelltest::useFastTempFolder();
        m_lab = std::make_unique<Lab>();
        QVERIFY(m_lab->fm);
    }

    void init() { m_lab->world.prompter.clear(); }

    void trees_data()
    {
        QTest::addColumn<QString>("menu");
        QTest::addColumn<QString>("all");
        QTest::addColumn<QStringList>("detailedScopes");
        QTest::addColumn<QStringList>("exportOverview");
        QTest::addColumn<QStringList>("exportDetailed");
        const QStringList cs = L({"Current view", "Selected"});
        // Builds one row. detailedThird is the third scope of "Detailed report". selectedFirst
        // swaps the last two export scopes: species export submenus read "All, Selected, Current
        // view", while the others read for example "All strains, Current view, Selected".
        auto row = [&](const char *menu, const char *all, const char *detailedThird, const char *exportOverviewAll,
                       const char *exportDetailAll, bool selectedFirst) {
            const QString a = QString::fromUtf8(all);
            const QStringList detailed = {a, QStringLiteral("Current view"), QString::fromUtf8(detailedThird)};
            auto exportScopes = [&](const char *first) {
                return selectedFirst ? QStringList{QString::fromUtf8(first), cs[1], cs[0]}
                                     : QStringList{QString::fromUtf8(first), cs[0], cs[1]};
            };
            QTest::newRow(menu) << QString::fromLatin1(menu) << a << detailed << exportScopes(exportOverviewAll)
                                << exportScopes(exportDetailAll);
        };
        row("StrainPrintPopup", "All strains", "Selected", "All strains", "All strains", false);
        row("PlasmidPrintPopup", "All plasmids", "Selected", "All plasmids", "All", false);
        row("OligoPrintPopup", "All oligos", "Selected", "All oligos", "All oligos", false);
        row("AntibodyPrintPopup", "All antibodies", "Selected", "All", "All", false);
        row("InventoryPrintPopup", "All inventories", "Selected", "All", "All", false);
        row("SpeciesPrintPopup", "All species", "Selected species", "All", "All", true);
        row("CustomStrainPrintPopup", "All strains", "Selected", "All strains", "All strains", false);
        row("CustomPlasmidPrintPopup", "All plasmids", "Selected", "All plasmids", "All plasmids", false);
        row("CustomOligoPrintPopup", "All oligos", "Selected", "All oligos", "All oligos", false);
        row("CustomAntibodyPrintPopup", "All antibodies", "Selected", "All antibodies", "All antibodies", false);
        row("CustomInventoryPrintPopup", "All inventories", "Selected", "All", "All", false);
    }
    void trees()
    {
        QFETCH(QString, menu);
        QFETCH(QString, all);
        QFETCH(QStringList, detailedScopes);
        QFETCH(QStringList, exportOverview);
        QFETCH(QStringList, exportDetailed);
        // The spec table itself must list eleven menus.
        QCOMPARE(printMenus().size(), size_t(11));
        QMenu *m = this->menu(qPrintable(menu));
        QVERIFY(m);
        QCOMPARE(m->objectName(), menu);
        QCOMPARE(captions(m), L({"Overview report", "Detailed report", "-", "Create PDF", "-", "Export"}));
        QCOMPARE(leaves(m), 72); // 3 reports, 3 PDFs, 2 x 3 exports of 10 formats
        const QStringList scopes = {all, QStringLiteral("Current view"), QStringLiteral("Selected")};
        // The overview scopes and both PDF scopes share one list; only the detailed report and the
        // export submenus vary by row.
        QCOMPARE(captions(actionAt(m, {QStringLiteral("Overview report")})->menu()), scopes);
        QCOMPARE(captions(actionAt(m, {QStringLiteral("Detailed report")})->menu()), detailedScopes);
        QCOMPARE(captions(actionAt(m, {QStringLiteral("Create PDF")})->menu()), L({"Overview PDF", "Detailed PDF"}));
        QCOMPARE(captions(actionAt(m, {QStringLiteral("Create PDF"), QStringLiteral("Overview PDF")})->menu()), scopes);
        QCOMPARE(captions(actionAt(m, {QStringLiteral("Create PDF"), QStringLiteral("Detailed PDF")})->menu()), scopes);
        QCOMPARE(captions(actionAt(m, {QStringLiteral("Export")})->menu()), L({"Overview", "Detailed"}));
        QCOMPARE(captions(actionAt(m, {QStringLiteral("Export"), QStringLiteral("Overview")})->menu()), exportOverview);
        QCOMPARE(captions(actionAt(m, {QStringLiteral("Export"), QStringLiteral("Detailed")})->menu()), exportDetailed);
        // The same format list, with one separator after the sixth entry, is checked under each
        // detailed export scope.
        const QStringList formats =
            L({"PDF", "HTML", "CSV", "XLSX", "RTF", "Simple text", "-", "TIFF", "JPEG", "BMP", "GIF"});
        for (const QString &scope : exportDetailed)
            QCOMPARE(captions(actionAt(m, {QStringLiteral("Export"), QStringLiteral("Detailed"), scope})->menu()),
                     formats);
        // Every item is enabled, whatever the rights or the selection.
        std::function<void(QMenu *)> enabled = [&](QMenu *sub) {
            for (QAction *a : sub->actions()) {
                QVERIFY(a->isEnabled());
                if (a->menu())
                    enabled(a->menu());
            }
        };
        enabled(m);
    }

    void printButtonsOpenTheirMenus_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("menu");
        const char *rows[][2] = {
            {"StrainPrintButton", "StrainPrintPopup"},
            {"PlasmidPrintButton", "PlasmidPrintPopup"},
            {"OligoPrintButton", "OligoPrintPopup"},
            {"AntibodyPrintButton", "AntibodyPrintPopup"},
            {"InventoryPrintButton", "InventoryPrintPopup"},
            {"SpeciesPrintButton", "SpeciesPrintPopup"},
            {"CustomStrainPrintButton", "CustomStrainPrintPopup"},
            {"CustomPlasmidPrintButton", "CustomPlasmidPrintPopup"},
            {"CustomOligoPrintButton", "CustomOligoPrintPopup"},
            {"CustomAntibodyPrintButton", "CustomAntibodyPrintPopup"},
            {"CustomInventoryPrintButton", "CustomInventoryPrintPopup"},
        };
        for (const auto &r : rows)
            QTest::newRow(r[0]) << QString::fromLatin1(r[0]) << QString::fromLatin1(r[1]);
    }
    // The menu must be hidden before the button is pressed, so the later visibility proves that
    // the button opened it.
    void printButtonsOpenTheirMenus()
    {
        QFETCH(QString, button);
        QFETCH(QString, menu);
        QMenu *m = this->menu(qPrintable(menu));
        QVERIFY(!m->isVisible());
        QVERIFY(shelltest::activate(m_lab->fm.get(), button));
        // QTRY_VERIFY polls while the event loop runs, because the popup may show after activate
        // returns.
        QTRY_VERIFY(m->isVisible());
        // Closed again so that later tests start with the menu hidden; no prompt may appear along
        // the way.
        m->close();
        QCOMPARE(m_lab->world.prompter.shown.size(), 0);
    }

    void customGridsRightClickOpensTheirMenus_data()
    {
        QTest::addColumn<QString>("grid");
        QTest::addColumn<QString>("menu");
        // Rows are made only for specs marked custom, tagged by grid name.
        for (const PrintMenuSpec &spec : printMenus())
            if (spec.custom)
                QTest::newRow(spec.grid) << QString::fromLatin1(spec.grid) << QString::fromLatin1(spec.name);
    }
    void customGridsRightClickOpensTheirMenus()
    {
        QFETCH(QString, grid);
        QFETCH(QString, menu);
        RecordGrid *g = m_lab->fm->grid(grid);
        QVERIFY(g);
        // The grid is revealed first so that its viewport has a real area to click on.
        shelltest::reveal(g);
        QMenu *m = this->menu(qPrintable(menu));
        // The grid's popup must be the same menu object that the report commands hold, not a copy.
        QCOMPARE(g->popupMenu(), m);
        // A mouse context-menu event at the viewport's centre, with the matching global position,
        // stands in for the right click.
        QContextMenuEvent event(QContextMenuEvent::Mouse, g->viewport()->rect().center(),
                                g->viewport()->mapToGlobal(g->viewport()->rect().center()));
        QApplication::sendEvent(g->viewport(), &event);
        QTRY_VERIFY(m->isVisible());
        m->close();
    }

    // One table of commands across the menus: the path, the template, the
    // records printed (by ID, in order) and what opens.
    void commands_data()
    {
        // In the select column, "strain detailed selected" clicks rows 3 and then 1 and expects
        // IDs {2, 4}: the records are printed in ID order, whatever the click order. Some rows on
        // a Selected path click no rows and still expect one record, such as {1}.
        QTest::addColumn<QString>("menu");
        QTest::addColumn<QStringList>("path");
        QTest::addColumn<QList<int>>("select"); // rows Ctrl+clicked first (grid rows)
        QTest::addColumn<QString>("templateName");
        QTest::addColumn<QList<int>>("ids");
        QTest::addColumn<QString>("opens"); // "preview", "pdf" or "file" (an export)
        auto row = [](const char *name, const char *menu, std::initializer_list<const char *> path,
                      const QList<int> &select, const char *tmpl, const QList<int> &ids, const char *opens) {
            QTest::newRow(name) << QString::fromLatin1(menu) << L(path) << select << QString::fromLatin1(tmpl) << ids
                                << QString::fromLatin1(opens);
        };
        row("strain overview all", "StrainPrintPopup", {"Overview report", "All strains"}, {}, "StrainReport",
            {1, 2, 3, 4}, "preview");
        row("strain detailed selected", "StrainPrintPopup", {"Detailed report", "Selected"}, {3, 1},
            "StrainReportDetail", {2, 4}, "preview");
        row("strain pdf current view", "StrainPrintPopup", {"Create PDF", "Overview PDF", "Current view"}, {},
            "StrainReport", {1, 2, 3, 4}, "pdf");
        row("plasmid export pdf", "PlasmidPrintPopup", {"Export", "Detailed", "All", "PDF"}, {}, "PlasmidReportDetail",
            {1}, "pdf");
        row("oligo detailed pdf selected", "OligoPrintPopup", {"Create PDF", "Detailed PDF", "Selected"}, {1},
            "OligoReportDetail", {2}, "pdf");
        row("antibody export current view", "AntibodyPrintPopup", {"Export", "Overview", "Current view", "PDF"}, {},
            "AntibodyReport", {1}, "pdf");
        row("antibody export html", "AntibodyPrintPopup", {"Export", "Overview", "Selected", "HTML"}, {},
            "AntibodyReport", {1}, "file");
        row("oligo export csv", "OligoPrintPopup", {"Export", "Overview", "All oligos", "CSV"}, {}, "OligoReport",
            {1, 2}, "file");
        row("strain export xlsx selected", "StrainPrintPopup", {"Export", "Overview", "Selected", "XLSX"}, {3, 1},
            "StrainReport", {2, 4}, "file");
        row("plasmid export csv", "PlasmidPrintPopup", {"Export", "Overview", "All plasmids", "CSV"}, {},
            "PlasmidReport", {1}, "file");
        row("inventory export rtf", "InventoryPrintPopup", {"Export", "Detailed", "All", "RTF"}, {},
            "InventoryReportDetail", {1}, "file");
        row("species export text", "SpeciesPrintPopup", {"Export", "Detailed", "Current view", "Simple text"}, {},
            "SpeciesReportDetail", {1, 2}, "file");
        row("strain export tiff", "StrainPrintPopup", {"Export", "Overview", "Selected", "TIFF"}, {1}, "StrainReport",
            {2}, "file");
        row("custom strain export jpeg", "CustomStrainPrintPopup", {"Export", "Detailed", "All strains", "JPEG"}, {},
            "CustomReportDetail", {1, 2}, "file");
        row("custom antibody export gif", "CustomAntibodyPrintPopup", {"Export", "Detailed", "Selected", "GIF"}, {},
            "CustomAntibodyReportDetail", {1}, "file");
        row("inventory current view", "InventoryPrintPopup", {"Overview report", "Current view"}, {}, "InventoryReport",
            {1}, "preview");
        row("species selected species", "SpeciesPrintPopup", {"Detailed report", "Selected species"}, {0, 1},
            "SpeciesReportDetail", {2}, "preview");
        row("species export selected", "SpeciesPrintPopup", {"Export", "Overview", "Selected", "PDF"}, {0, 1},
            "SpeciesReport", {2}, "pdf");
        row("custom strains all", "CustomStrainPrintPopup", {"Overview report", "All strains"}, {}, "CustomReport",
            {1, 2}, "preview");
        row("custom oligos selected", "CustomOligoPrintPopup", {"Create PDF", "Overview PDF", "Selected"}, {1},
            "CustomOligoReport", {2}, "pdf");
        row("custom antibodies all", "CustomAntibodyPrintPopup", {"Overview report", "All antibodies"}, {},
            "CustomAntibodyReport", {1}, "preview");
        row("custom plasmids export bmp", "CustomPlasmidPrintPopup", {"Export", "Overview", "Selected", "BMP"}, {},
            "CustomPlasmidReport", {1}, "file");
        row("custom inventory detailed selected", "CustomInventoryPrintPopup", {"Detailed report", "Selected"}, {},
            "CustomInventoryReportDetail", {1}, "preview");
    }
    void commands()
    {
        QFETCH(QString, menu);
        QFETCH(QStringList, path);
        QFETCH(QList<int>, select);
        QFETCH(QString, templateName);
        QFETCH(QList<int>, ids);
        QFETCH(QString, opens);
        const PrintMenuSpec *spec = nullptr;
        // Finds the spec for the row's menu by name; the grid, kind and custom flag all come from
        // it.
        for (const PrintMenuSpec &s : printMenus())
            if (menu == QLatin1String(s.name))
                spec = &s;
        RecordGrid *grid = m_lab->fm->grid(QLatin1String(spec->grid));
        QVERIFY(grid);
        // The selection is cleared first, so only this row's clicks count. Ctrl is added only on
        // multi-select grids, where a plain click would replace the selection.
        grid->clearSelectedRows();
        for (int row : select)
            grid->clickRow(row, grid->isMultiSelect() ? Qt::ControlModifier : Qt::NoModifier);
        // The SQL of the grid's query is saved, so the end of the test can prove that the command
        // left the grid's query as it found it.
        const QStringList sqlBefore =
            (spec->custom ? m_lab->dmod->customQuery(spec->kind) : m_lab->dmod->query(spec->kind))->sql();

        QAction *action = actionAt(this->menu(spec->name), path);
        QVERIFY(action);
        // Preview and Create PDF paths end in no format caption, so the format stays Pdf;
        // otherwise the last path step is matched against every format's caption.
        ExportFormat format = ExportFormat::Pdf;
        for (int f = 0; f < kExportFormatCount; ++f)
            if (path.last() == exportFormatCaption(ExportFormat(f)))
                format = ExportFormat(f);
        // The data tag plus the format's suffix gives each row its own file in m_out.
        const QString file = m_out.filePath(QString::fromLatin1(QTest::currentDataTag()) + QLatin1Char('.') +
                                            ReportCommands::fileSuffix(format));
        // This queued answer is the path the save dialog gets.
        m_lab->world.prompter.fileAnswers = {file};
        QString previewTitle;
        int previewPages = -1;
        // The handler runs when a ReportPreview opens: it saves the title and page count, then
        // rejects so that trigger can return. ran tells whether it fired.
        auto ran = shelltest::onModal<ReportPreview>([&](ReportPreview *d) {
            previewTitle = d->windowTitle();
            previewPages = d->pageCount();
            d->reject();
        });
        action->trigger();
        shelltest::stopDrivers();

        // lastRun holds the template, the record IDs, the page count and the output file of the
        // most recent command.
        const ReportCommands::Run &run = m_lab->fm->reports().lastRun();
        QCOMPARE(m_lab->world.prompter.errors(), QStringList());
        QCOMPARE(run.templateName, templateName);
        QCOMPARE(run.ids, ids);
        if (opens == QLatin1String("preview")) {
            // A preview must open, match the template's title and the run's page count, and ask
            // for no file.
            QVERIFY(*ran);
            QCOMPARE(previewTitle, reportTemplate(templateName).title);
            QCOMPARE(previewPages, run.pages);
            QCOMPARE(m_lab->world.prompter.fileDialogs.size(), 0);
        } else {
            // An export or PDF opens no preview and writes to the answered path.
            QVERIFY(!*ran);
            QCOMPARE(run.file, file);
            // JPEG, BMP and GIF write one file per page, so page 1's file is the one read; TIFF
            // and the others write the named file itself.
            const bool perPage =
                format == ExportFormat::Jpeg || format == ExportFormat::Bmp || format == ExportFormat::Gif;
            // The options dialog (answered as it opens), then the file.
            QCOMPARE(m_lab->world.prompter.texts(QStringLiteral("options")), QStringList{exportFormatCaption(format)});
            // The format's own writer wrote it.
            QFile written(perPage ? PageImageWriter::pageFileName(file, 1) : file);
            QVERIFY2(written.open(QIODevice::ReadOnly), qPrintable(written.fileName()));
            const QByteArray bytes = written.readAll();
            // Indexed by int(format), so the order of the entries must follow the order of
            // ExportFormat; each entry is the prefix that format's writer puts first.
            static const char *const kStart[] = {"%PDF-", "<!DOCTYPE html>", "\xEF\xBB\xBF", "{\\rtf1", "",
                                                 "II*",   "\xFF\xD8\xFF",    "BM",           "GIF8",    "PK\x03\x04"};
            QVERIFY(bytes.startsWith(kStart[int(format)]));
            // The text and HTML outputs must contain the template's title, compared in
            // HTML-escaped form.
            if (format == ExportFormat::Text || format == ExportFormat::Html)
                QVERIFY(QString::fromUtf8(bytes).contains(reportTemplate(templateName).title.toHtmlEscaped()));
            // CSV: no title; the headings, then a row per record, values separated by ";".
            if (format == ExportFormat::Csv) {
                QVERIFY(!QString::fromUtf8(bytes).contains(reportTemplate(templateName).title));
                // Lines are split on CRLF with empty lines skipped, so a trailing line break adds
                // nothing. For example, an oligo CSV for IDs {1, 2} has 3 lines: the headings plus
                // one row per record.
                const QStringList lines = QString::fromUtf8(bytes).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
                QCOMPARE(lines.size(), 1 + ids.size());
                QVERIFY2(lines[0].contains(QStringLiteral("Number;Name;")) ||
                             lines[0].contains(QStringLiteral("Oligo number;Name;")),
                         qPrintable(lines[0]));
            }
        }
        // The grid shows its rows again.
        QCOMPARE((spec->custom ? m_lab->dmod->customQuery(spec->kind) : m_lab->dmod->query(spec->kind))->sql(),
                 sqlBefore);
        // Screen updates must be on again after the command.
        QVERIFY(grid->updatesEnabled());
        // The recorded file dialogs are cleared so that the next row's count starts at zero.
        m_lab->world.prompter.fileDialogs.clear();
    }

    // The preview's own export writes the previewed pages.
    void previewExports()
    {
        // Opens the strain overview for all strains and, inside the preview's handler, triggers
        // the CSV item of PreviewExportMenu. The queued file answer is where the export goes.
        const QString file = m_out.filePath(QStringLiteral("from-preview.csv"));
        m_lab->world.prompter.fileAnswers = {file};
        bool exported = false;
        auto ran = shelltest::onModal<ReportPreview>([&](ReportPreview *d) {
            auto *formats = d->findChild<QMenu *>(QStringLiteral("PreviewExportMenu"));
            QVERIFY(formats);
            for (QAction *a : formats->actions())
                if (a->text() == QLatin1String("CSV")) {
                    a->trigger();
                    exported = true;
                }
            // Rejecting the preview after the export lets the menu command return.
            d->reject();
        });
        actionAt(menu("StrainPrintPopup"), {QStringLiteral("Overview report"), QStringLiteral("All strains")})
            ->trigger();
        shelltest::stopDrivers();
        QVERIFY(*ran);
        QVERIFY(exported);
        QCOMPARE(m_lab->world.prompter.errors(), QStringList());
        QFile csv(file);
        QVERIFY(csv.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(csv.readAll());
        // The file must hold the strain headings and a value from the fixture's strain data.
        QVERIFY2(text.contains(QStringLiteral("Strain number;Name;")), qPrintable(text));
        QVERIFY(text.contains(QStringLiteral("ura3-52")));
    }

    // The options dialog of the running program: what the user sets is what
    // the export gets; Cancel gives nothing.
    void optionsDialog_data()
    {
        // pages stores the ExportOptions::Pages value as an int, so it fits one column with the -1
        // used for Cancel.
        QTest::addColumn<QString>("click"); // object name of the radio button, "" for none
        QTest::addColumn<QString>("typed"); // typed into the page list
        QTest::addColumn<bool>("open");
        QTest::addColumn<bool>("accept");
        QTest::addColumn<int>("pages"); // Pages, -1 when cancelled
        QTest::newRow("as it opens") << QString() << QString() << false << true
                                     << int(Prompter::ExportOptions::Pages::All);
        QTest::newRow("current page, opened") << QStringLiteral("ExportCurrentPage") << QString() << true << true
                                              << int(Prompter::ExportOptions::Pages::Current);
        // Typing into the page list alone, with no radio button clicked, must select Listed.
        QTest::newRow("typing a list chooses it")
            << QString() << QStringLiteral("2-3") << false << true << int(Prompter::ExportOptions::Pages::Listed);
        QTest::newRow("cancelled") << QStringLiteral("ExportCurrentPage") << QString() << true << false << -1;
    }
    void optionsDialog()
    {
        QFETCH(QString, click);
        QFETCH(QString, typed);
        QFETCH(bool, open);
        QFETCH(bool, accept);
        QFETCH(int, pages);
        QString title;
        // The handler drives the real dialog in order: it clicks the radio button, types the page
        // list, toggles the open-afterwards box, then accepts or rejects.
        auto ran = shelltest::onModal<QDialog>([&](QDialog *d) {
            title = d->windowTitle();
            if (!click.isEmpty())
                d->findChild<QRadioButton *>(click)->click();
            if (!typed.isEmpty())
                QTest::keyClicks(d->findChild<QLineEdit *>(QStringLiteral("ExportPages")), typed);
            if (open)
                d->findChild<QCheckBox *>(QStringLiteral("ExportOpenAfterwards"))->click();
            accept ? d->accept() : d->reject();
        });
        // A real QtPrompter, not the test world's recording prompter, so that the actual dialog
        // opens; the title is built from the caption passed in.
        QtPrompter qt;
        const std::optional<Prompter::ExportOptions> options = qt.exportOptions(QStringLiteral("CSV"));
        shelltest::stopDrivers();
        QVERIFY(*ran);
        QCOMPARE(title, QStringLiteral("Export to CSV"));
        // Cancel gives no value; otherwise the pages, the typed list (empty when nothing was
        // typed) and the open flag must come through as set.
        QCOMPARE(options.has_value(), accept);
        if (!options)
            return;
        QCOMPARE(int(options->pages), pages);
        QCOMPARE(options->listed, typed);
        QCOMPARE(options->openAfterwards, open);
    }

    // Destroys the shared fixture at the end of the run.
    void cleanupTestCase() { m_lab.reset(); }
};

// Runs the slots in declared order; the moc include serves the Q_OBJECT class declared in this
// .cpp.
QTEST_MAIN(TestPrintMenus)
#include "tst_printmenus.moc"
