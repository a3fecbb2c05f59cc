/*
 * Describes each print menu in one static table and builds its QMenu tree from it. A menu is
 * identified by its index in printMenus(). Each item carries a ReportCommand holding that index,
 * whether the report is detailed, its scope, its output and, for exports, its format. The item
 * hands this command to the run callback when triggered.
 */
#include "reports/printmenus.h"

#include <QMenu>

namespace brevanta
{

QString exportFormatCaption(ExportFormat format)
{
    // Indexed by the ExportFormat value, so the captions follow the enum's order, not the menu's.
    static const char *const captions[] = {"PDF",  "HTML", "CSV", "RTF", "Simple text",
                                           "TIFF", "JPEG", "BMP", "GIF", "XLSX"};
    return QLatin1String(captions[static_cast<int>(format)]);
}

const std::vector<PrintMenuSpec> &printMenus()
{
    // Built once and never changed, so the pointers from printMenuFor and the indexes from
    // printMenuIndex stay valid.
    static const std::vector<PrintMenuSpec> menus = {
        {"StrainPrintPopup", Kind::Strain, false, "StrainGrid", "StrainDataset", "StrainReport", "StrainReportDetail",
         "All strains", "All strains", "All strains", "Selected", false},
        {"PlasmidPrintPopup", Kind::Plasmid, false, "PlasmidGrid", "PlasmidDataset", "PlasmidReport",
         "PlasmidReportDetail", "All plasmids", "All plasmids", "All", "Selected", false},
        {"OligoPrintPopup", Kind::Oligo, false, "OligoGrid", "OligoDataset", "OligoReport", "OligoReportDetail",
         "All oligos", "All oligos", "All oligos", "Selected", false},
        {"AntibodyPrintPopup", Kind::Antibody, false, "AntibodyGrid", "AntibodyDataset", "AntibodyReport",
         "AntibodyReportDetail", "All antibodies", "All", "All", "Selected", false},
        {"InventoryPrintPopup", Kind::Inventory, false, "InventoryGrid", "InventoryDataset", "InventoryReport",
         "InventoryReportDetail", "All inventories", "All", "All", "Selected", false},
        {"SpeciesPrintPopup", Kind::Species, false, "SpeciesGrid", "SpeciesDataset", "SpeciesReport",
         "SpeciesReportDetail", "All species", "All", "All", "Selected species", true},
        {"CustomStrainPrintPopup", Kind::Strain, true, "CustomStrainGrid", "CustomDataset", "CustomReport",
         "CustomReportDetail", "All strains", "All strains", "All strains", "Selected", false},
        {"CustomPlasmidPrintPopup", Kind::Plasmid, true, "CustomPlasmidGrid", "CustomPlasmidDataset",
         "CustomPlasmidReport", "CustomPlasmidReportDetail", "All plasmids", "All plasmids", "All plasmids", "Selected",
         false},
        {"CustomOligoPrintPopup", Kind::Oligo, true, "CustomOligoGrid", "CustomOligoDataset", "CustomOligoReport",
         "CustomOligoReportDetail", "All oligos", "All oligos", "All oligos", "Selected", false},
        {"CustomAntibodyPrintPopup", Kind::Antibody, true, "CustomAntibodyGrid", "CustomAntibodyDataset",
         "CustomAntibodyReport", "CustomAntibodyReportDetail", "All antibodies", "All antibodies", "All antibodies",
         "Selected", false},
        {"CustomInventoryPrintPopup", Kind::Inventory, true, "CustomInventoryGrid", "CustomInventoryDataset",
         "CustomInventoryReport", "CustomInventoryReportDetail", "All inventories", "All", "All", "Selected", false},
    };
    return menus;
}

const PrintMenuSpec *printMenuFor(Kind kind, bool custom)
{
    // The first entry with both the kind and the custom flag wins; in the table each kind appears
    // at most once per flag, and custom species have no entry, giving nullptr.
    for (const PrintMenuSpec &m : printMenus())
        if (m.kind == kind && m.custom == custom)
            return &m;
    return nullptr;
}

int printMenuIndex(const PrintMenuSpec &spec)
{
    // spec must be an element of printMenus() itself; the pointer difference gives its position, 0
    // for the strain menu.
    return static_cast<int>(&spec - printMenus().data());
}

namespace
{

using Run = std::function<void(const ReportCommand &)>;

void addItem(QMenu *menu, const QString &caption, ReportCommand command, const Run &run)
{
    QAction *action = menu->addAction(caption);
    // The command and run are copied into the slot; with the menu as context, the connection ends
    // when the menu is destroyed.
    QObject::connect(action, &QAction::triggered, menu, [run, command] { run(command); });
}

// The three scope items of a group, in the menu's order, with their captions.
struct ScopeItem {
    ReportScope scope;
    QString caption;
};
std::vector<ScopeItem> scopes(const char *all, const char *selected, bool selectedFirst)
{
    std::vector<ScopeItem> items = {{ReportScope::All, QLatin1String(all)},
                                    {ReportScope::CurrentView, QStringLiteral("Current view")},
                                    {ReportScope::Selected, QLatin1String(selected)}};
    // All, Current view, Selected becomes All, Selected, Current view.
    if (selectedFirst)
        std::swap(items[1], items[2]);
    return items;
}

} // namespace

QMenu *buildPrintMenu(int index, QWidget *parent, const Run &run)
{
    // index must be a valid position in printMenus(); the new menu belongs to parent.
    const PrintMenuSpec &spec = printMenus()[static_cast<size_t>(index)];
    auto *menu = new QMenu(parent);
    menu->setObjectName(QLatin1String(spec.name));

    ReportCommand base;
    base.menu = index;
    // The preview and PDF groups: overview and detailed, each with its scopes.
    auto scopeGroups = [&](QMenu *into, const QString &overview, const QString &detail, ReportOutput output) {
        for (bool detailed : {false, true}) {
            QMenu *group = into->addMenu(detailed ? detail : overview);
            // Only "Detailed report" in the preview uses the menu's own caption for its Selected
            // item; the overview and PDF groups say "Selected".
            const char *selected = detailed && output == ReportOutput::Preview ? spec.selectedDetail : "Selected";
            for (const ScopeItem &s : scopes(spec.allItem, selected, false)) {
                ReportCommand c = base;
                c.detailed = detailed;
                c.scope = s.scope;
                c.output = output;
                addItem(group, s.caption, c, run);
            }
        }
    };
    scopeGroups(menu, QStringLiteral("Overview report"), QStringLiteral("Detailed report"), ReportOutput::Preview);
    menu->addSeparator();
    // The same two groups, built again under "Create PDF", where the commands write a PDF.
    scopeGroups(menu->addMenu(QStringLiteral("Create PDF")), QStringLiteral("Overview PDF"),
                QStringLiteral("Detailed PDF"), ReportOutput::Pdf);

    menu->addSeparator();
    QMenu *exportMenu = menu->addMenu(QStringLiteral("Export"));
    // Each of the two groups holds three scope submenus with every format of kExportMenuOrder, 60
    // export items in all.
    for (bool detailed : {false, true}) {
        QMenu *group = exportMenu->addMenu(detailed ? QStringLiteral("Detailed") : QStringLiteral("Overview"));
        const char *all = detailed ? spec.allExportDetail : spec.allExportOverview;
        for (const ScopeItem &s : scopes(all, "Selected", spec.exportSelectedFirst)) {
            QMenu *formats = group->addMenu(s.caption);
            for (const ExportFormat format : kExportMenuOrder) {
                // The separator sets the page images, TIFF through GIF, apart from the document
                // formats.
                if (format == ExportFormat::Tiff)
                    formats->addSeparator();
                ReportCommand c = base;
                c.detailed = detailed;
                c.scope = s.scope;
                c.output = ReportOutput::Export;
                c.format = format;
                addItem(formats, exportFormatCaption(format), c, run);
            }
        }
    }
    return menu;
}

} // namespace brevanta
