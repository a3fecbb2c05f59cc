#pragma once

#include "core/kind.h"
#include "labels/barcode.h"
#include "labels/labelcode.h"
#include "labels/labelsheet.h"
#include "reports/reportlayout.h"

#include <QStringList>

#include <optional>

namespace brevanta
{

class SettingsFile;

// What a kind's label says: its caption and number field, its name field and
// the two fields a label shows unless the user chose others.
struct LabelKindSpec {
    Kind kind;
    const char *caption;     // "Strain", ... (the first line reads "Strain 12")
    const char *table;       // STRAINS, ...
    const char *numberField; // STRAINNO, ...
    const char *nameField;
    const char *field1;
    const char *field2;
};
// The five main kinds; nullptr for another kind.
const LabelKindSpec *labelKind(Kind kind);

// Everything a run of labels is printed with.
struct LabelOptions {
    LabelSheet sheet;
    CodeSymbology symbology = CodeSymbology::DataMatrix;
    QStringList fields; // up to two fields of the kind's dataset, shown under the name
    // The first free label of the first sheet (from 1), for a partly used sheet.
    int startRow = 1;
    int startColumn = 1;

    // Why these options cannot print (empty when they can).
    QString problem() const;
    // The options kept in the settings file for a kind (the sheet, the code
    // and the kind's fields); the start position always begins at 1, 1.
    static LabelOptions load(const SettingsFile &file, Kind kind);
    void save(SettingsFile &file, Kind kind) const;
};

// Labels of dataset rows laid out on sheets (or roll pages), one label per
// row in the order given, beginning at the start position. A label holds
// the kind and number in bold, the name, the chosen fields and the record's
// code; every text shrinks to fit its label and, when it still does not fit,
// is cut with "…". Pages are laid out when asked for, like a report's, so the
// report preview, printing and every export take labels as they take reports.
class LabelLayout : public ReportLayout
{
public:
    LabelLayout(Kind kind, const ClientDataset &dataset, std::vector<int> rows, LabelOptions options);

    int pageCount() const override;
    QSizeF pageSize() const override { return m_options.sheet.pageSize(); }
    Page page(int index) const override;

    const LabelOptions &options() const { return m_options; }
    int labelCount() const { return static_cast<int>(m_rows.size()); }
    // Where a label goes: its page and its rectangle there (mm).
    int pageOfLabel(int label) const;
    QRectF labelRect(int label) const;
    // The code of a label; nullopt for a record without a number.
    std::optional<LabelCode> code(int label) const;
    // Labels whose record has no number (printed without a code).
    int labelsWithoutCode() const;

    // The smallest and the largest size of a label's text, in points.
    static constexpr double kMinPoints = 4;
    static constexpr double kMaxPoints = 9;

private:
    void addLabel(Page &page, int label, int onPage) const;

    Kind m_kind;
    const LabelKindSpec &m_spec;
    const ClientDataset &m_data;
    std::vector<int> m_rows;
    LabelOptions m_options;
    int m_offset = 0; // labels left free on the first page
    int m_numberField = -1;
    int m_speciesField = -1;
    int m_nameField = -1;
    std::vector<int> m_fields;
};

} // namespace brevanta
