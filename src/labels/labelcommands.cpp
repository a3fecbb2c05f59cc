/*
 * Drives label printing for one kind of record. openLabels shows the dialog with the saved options
 * and a scope taken from the grid's selection, and saves the options the user accepts. print then
 * turns the scope into dataset rows, lays out the labels, records their codes and hands the layout
 * to the report preview or to the PDF export. Errors on the way are reported through the database
 * trouble handler.
 */
#include "labels/labelcommands.h"

#include "components/databasetrouble.h"
#include "core/errors.h"
#include "core/prompter.h"
#include "core/settingsfile.h"
#include "data/clientdataset.h"
#include "data/datamodule.h"
#include "reports/printmenus.h"
#include "reports/reportcommands.h"

#include <QBoxLayout>
#include <QPushButton>

#include <algorithm>

namespace brevanta
{

namespace
{

// The grid name of the kind's print menu, or an empty name when there is none.
QString gridOf(Kind kind, bool custom)
{
    const PrintMenuSpec *spec = printMenuFor(kind, custom);
    return spec ? QLatin1String(spec->grid) : QString();
}

} // namespace

LabelCommands::LabelCommands(DataModule &dmod, ReportCommands &reports, SelectedIds selectedIds, QWidget *window)
    : QObject(window), m_dmod(dmod), m_reports(reports), m_selectedIds(std::move(selectedIds)), m_window(window)
{
    setObjectName(QStringLiteral("LabelCommands"));
}

LabelCommands::~LabelCommands() = default;

ClientDataset &LabelCommands::dataset(Kind kind, bool custom) const
{
    return *(custom ? m_dmod.customDataset(kind) : m_dmod.dataset(kind));
}

std::vector<int> LabelCommands::rowsFor(Kind kind, bool custom, LabelScope scope) const
{
    // All rows are fetched first so that the current view and the selected IDs also cover rows not
    // yet read.
    dataset(kind, custom).readAllRows(); // labels of the rows still to come too
    const ClientDataset &ds = dataset(kind, custom);
    std::vector<int> rows;
    if (scope == LabelScope::CurrentView) {
        rows.resize(static_cast<size_t>(ds.recordCount()));
        for (int r = 0; r < ds.recordCount(); ++r)
            rows[static_cast<size_t>(r)] = r;
        return rows;
    }
    // Selected IDs missing from the dataset are dropped, and the rows are sorted and made unique,
    // so IDs on rows 5, 2, 5 give [2, 5]. An empty result, like the current-record scope, falls
    // back to the current row, or to no rows when there is no current row.
    if (scope == LabelScope::Selected && m_selectedIds) {
        for (int id : m_selectedIds(gridOf(kind, custom))) {
            const int row = ds.rowById(id);
            if (row >= 0)
                rows.push_back(row);
        }
        std::sort(rows.begin(), rows.end());
        rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    }
    if (rows.empty() && ds.currentRow() >= 0 && ds.currentRow() < ds.recordCount())
        rows.push_back(ds.currentRow());
    return rows;
}

void LabelCommands::print(Kind kind, bool custom, LabelScope scope, const LabelOptions &options,
                          LabelDialog::Output output)
{
    const std::vector<int> rows = rowsFor(kind, custom, scope);
    if (rows.empty())
        throw AppError(QStringLiteral("There are no records to print labels for."));
    const LabelLayout layout(kind, dataset(kind, custom), rows, options);
    // The codes are rebuilt on each print, one per label that has a code, in label order.
    m_lastCodes.clear();
    for (int i = 0; i < layout.labelCount(); ++i)
        if (const std::optional<LabelCode> c = layout.code(i))
            m_lastCodes << c->text();
    if (const int missing = layout.labelsWithoutCode())
        prompter().message(QStringLiteral("%1 of the %2 records have no number: their labels carry no code.")
                               .arg(missing)
                               .arg(layout.labelCount()));
    if (output == LabelDialog::Output::Preview)
        ReportCommands::showPreview(layout, m_window, &m_reports);
    else
        m_reports.exportReport(layout, ExportFormat::Pdf, 1);
}

void LabelCommands::openLabels(Kind kind, bool custom)
{
    try {
        const ClientDataset &ds = dataset(kind, custom);
        const LabelOptions saved = LabelOptions::load(settings(), kind);
        // More than one selected row opens the dialog on the selected scope, otherwise on the
        // current record.
        const QList<int> selected = m_selectedIds ? m_selectedIds(gridOf(kind, custom)) : QList<int>();
        LabelDialog dialog(kind, ds.fieldNames(), saved,
                           selected.size() > 1 ? LabelScope::Selected : LabelScope::CurrentRecord, m_window);
        if (dialog.exec() != QDialog::Accepted)
            return;
        LabelOptions options = dialog.options();
        // A failed save only shows its error; the labels are still printed with the options
        // chosen.
        try {
            options.save(settings(), kind);
        } catch (const AppError &e) {
            prompter().error(e.message()); // the labels print all the same
        }
        print(kind, custom, dialog.scope(), options, dialog.output());
    } catch (const AppError &e) {
        reportDatabaseError(m_dmod, e, QStringLiteral("The labels"));
    }
}

} // namespace brevanta
