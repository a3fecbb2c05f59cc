/*
 * Describes label sheets in millimetres: built-in presets, an editable custom sheet and a roll
 * printer, listed by presets() in that order and found by name with preset(). slot() places a
 * label on its page, problem() checks that the labels fit an A4 page or stay within the roll
 * limits, and load() and save() keep the chosen sheet in the settings file's Labels section,
 * storing figures only for the custom sheet and the roll.
 */
#include "labels/labelsheet.h"

#include "core/settingsfile.h"

#include <QLocale>

#include <cmath>

namespace brevanta
{

const QString LabelSheet::kCustomName = QStringLiteral("Custom sheet");
const QString LabelSheet::kRollName = QStringLiteral("Roll printer");

namespace
{

const QString kSection = QStringLiteral("Labels");

// A new sheet layout is one row here: name, rows, columns, top and left
// margins, label width and height, gaps between columns and rows (mm).
struct SheetRow {
    const char *name;
    int rows, columns;
    double top, left, width, height, columnGap, rowGap;
};
// Figures follow SheetRow's order; the cryo-tube row needs 8.6 + 7 * 25.4 + 6 * 2.5 = 201.4 mm
// across and 13.5 + 27 * 10 = 283.5 mm down, within A4.
constexpr SheetRow kSheets[] = {
    {"Cryo-tube labels 25.4 x 10 mm (7 x 27)", 27, 7, 13.5, 8.6, 25.4, 10, 2.5, 0},
    {"65 labels 38.1 x 21.2 mm (5 x 13)", 13, 5, 10.7, 4.75, 38.1, 21.2, 2.5, 0},
    {"24 labels 70 x 37 mm (3 x 8)", 8, 3, 0.5, 0, 70, 37, 0, 0},
};

QString mmText(double mm)
{
    // Up to six significant digits, so a figure such as 25.4 is written without trailing zeros.
    return QString::number(mm, 'g', 6);
}

double readMm(const SettingsFile &file, const QString &key, double def)
{
    bool ok = false;
    const double v = file.readStr(kSection, key).trimmed().toDouble(&ok);
    // A missing, unparsable or infinite value falls back to def.
    return ok && std::isfinite(v) ? v : def;
}

} // namespace

const std::vector<LabelSheet> &LabelSheet::presets()
{
    static const std::vector<LabelSheet> sheets = [] {
        std::vector<LabelSheet> out;
        for (const SheetRow &r : kSheets)
            out.push_back({QLatin1String(r.name), false, r.rows, r.columns, r.top, r.left, r.width, r.height,
                           r.columnGap, r.rowGap});
        // The custom sheet starts with the 65-label preset's figures; the roll starts as one 50 x
        // 25 mm label.
        out.push_back({kCustomName, false, 13, 5, 10.7, 4.75, 38.1, 21.2, 2.5, 0});
        out.push_back({kRollName, true, 1, 1, 0, 0, 50, 25, 0, 0});
        return out;
    }();
    return sheets;
}

const LabelSheet *LabelSheet::preset(const QString &name)
{
    for (const LabelSheet &s : presets())
        if (s.name == name)
            return &s;
    return nullptr;
}

QRectF LabelSheet::slot(int index) const
{
    if (roll)
        return QRectF(0, 0, labelWidth, labelHeight);
    // Slots run row by row: on the cryo-tube sheet slot 9 is row 1, column 2, at left 8.6 + 2 *
    // 27.9 = 64.4 mm and top 13.5 + 10 = 23.5 mm.
    const int row = index / columns;
    const int column = index % columns;
    return QRectF(leftMargin + column * (labelWidth + columnGap), topMargin + row * (labelHeight + rowGap), labelWidth,
                  labelHeight);
}

QString LabelSheet::problem() const
{
    const QLocale l;
    // Written as a negated test so that NaN sizes are rejected too.
    if (!(labelWidth >= 5 && labelHeight >= 5))
        return QStringLiteral("A label must be at least 5 x 5 mm; this one is %1 x %2 mm.")
            .arg(l.toString(labelWidth), l.toString(labelHeight));
    // A roll skips the row, margin and page checks, since its page is the label.
    if (roll)
        return labelWidth > 1000 || labelHeight > 1000
                   ? QStringLiteral("A roll label may be at most 1000 mm wide and high.")
                   : QString();
    if (rows < 1 || columns < 1)
        return QStringLiteral("A sheet needs at least one row and one column of labels.");
    if (topMargin < 0 || leftMargin < 0 || columnGap < 0 || rowGap < 0)
        return QStringLiteral("Margins and gaps cannot be negative.");
    const double width = leftMargin + columns * labelWidth + (columns - 1) * columnGap;
    const double height = topMargin + rows * labelHeight + (rows - 1) * rowGap;
    // The 0.01 mm slack lets a sheet that fills the page exactly pass despite floating-point
    // rounding.
    if (width > kA4Width + 0.01)
        return QStringLiteral("%1 columns of labels need %2 mm across, more than the page's %3 mm.")
            .arg(columns)
            .arg(l.toString(width, 'f', 1), l.toString(kA4Width, 'f', 0));
    if (height > kA4Height + 0.01)
        return QStringLiteral("%1 rows of labels need %2 mm down, more than the page's %3 mm.")
            .arg(rows)
            .arg(l.toString(height, 'f', 1), l.toString(kA4Height, 'f', 0));
    return {};
}

LabelSheet LabelSheet::load(const SettingsFile &file)
{
    const QString name = file.readStr(kSection, QStringLiteral("Layout"));
    const LabelSheet *known = preset(name);
    // An unknown or missing name falls back to the first preset.
    LabelSheet sheet = known ? *known : presets().front();
    // The custom sheet and the roll keep their figures; a preset is as its row says.
    if (sheet.name != kCustomName && sheet.name != kRollName)
        return sheet;
    // Each read keeps the sheet's current value as default, so a missing key leaves the starting
    // figure.
    sheet.rows = file.readInt(kSection, QStringLiteral("Rows"), sheet.rows);
    sheet.columns = file.readInt(kSection, QStringLiteral("Columns"), sheet.columns);
    sheet.topMargin = readMm(file, QStringLiteral("TopMargin"), sheet.topMargin);
    sheet.leftMargin = readMm(file, QStringLiteral("LeftMargin"), sheet.leftMargin);
    sheet.labelWidth = readMm(file, QStringLiteral("LabelWidth"), sheet.labelWidth);
    sheet.labelHeight = readMm(file, QStringLiteral("LabelHeight"), sheet.labelHeight);
    sheet.columnGap = readMm(file, QStringLiteral("ColumnGap"), sheet.columnGap);
    sheet.rowGap = readMm(file, QStringLiteral("RowGap"), sheet.rowGap);
    // For a roll, RollWidth and RollHeight override the label size read above; save writes only
    // those two for it.
    if (sheet.roll) {
        sheet.labelWidth = readMm(file, QStringLiteral("RollWidth"), sheet.labelWidth);
        sheet.labelHeight = readMm(file, QStringLiteral("RollHeight"), sheet.labelHeight);
    }
    return sheet;
}

void LabelSheet::save(SettingsFile &file) const
{
    QVector<SettingsFile::Entry> entries = {{kSection, QStringLiteral("Layout"), name}};
    // A preset writes only its name, as load takes its figures from the table.
    if (roll) {
        entries.append({kSection, QStringLiteral("RollWidth"), mmText(labelWidth)});
        entries.append({kSection, QStringLiteral("RollHeight"), mmText(labelHeight)});
    } else if (name == kCustomName) {
        entries.append({kSection, QStringLiteral("Rows"), QString::number(rows)});
        entries.append({kSection, QStringLiteral("Columns"), QString::number(columns)});
        entries.append({kSection, QStringLiteral("TopMargin"), mmText(topMargin)});
        entries.append({kSection, QStringLiteral("LeftMargin"), mmText(leftMargin)});
        entries.append({kSection, QStringLiteral("LabelWidth"), mmText(labelWidth)});
        entries.append({kSection, QStringLiteral("LabelHeight"), mmText(labelHeight)});
        entries.append({kSection, QStringLiteral("ColumnGap"), mmText(columnGap)});
        entries.append({kSection, QStringLiteral("RowGap"), mmText(rowGap)});
    }
    file.writeMany(entries);
}

} // namespace brevanta
