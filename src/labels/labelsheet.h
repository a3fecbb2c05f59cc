#pragma once

#include <QRectF>
#include <QSizeF>
#include <QString>

#include <vector>

namespace brevanta
{

class SettingsFile;

// Where labels go on paper, in millimetres: a sheet of rows and columns of
// labels (A4), or a roll printer that prints one label per page of the
// label's own size. Kept in the settings file's [Labels] section.
struct LabelSheet {
    QString name; // a preset's name, "Custom sheet" or "Roll printer"
    bool roll = false;
    int rows = 1;
    int columns = 1;
    double topMargin = 0;
    double leftMargin = 0;
    double labelWidth = 50;
    double labelHeight = 25;
    double columnGap = 0; // between two labels of a row
    double rowGap = 0;    // between two rows

    static constexpr double kA4Width = 210;
    static constexpr double kA4Height = 297;
    static const QString kCustomName;
    static const QString kRollName;

    QSizeF pageSize() const { return roll ? QSizeF(labelWidth, labelHeight) : QSizeF(kA4Width, kA4Height); }
    int labelsPerPage() const { return roll ? 1 : rows * columns; }
    // The rectangle of a slot of a page (from 0, row by row).
    QRectF slot(int index) const;
    // Why these labels do not fit their page (empty when they do).
    QString problem() const;

    // The presets, then the custom sheet and the roll printer (with their defaults).
    static const std::vector<LabelSheet> &presets();
    // The sheet of that name (a preset), nullptr when none.
    static const LabelSheet *preset(const QString &name);

    // The sheet kept in the settings file; the first preset when none is.
    static LabelSheet load(const SettingsFile &file);
    // Writes the sheet (all its figures) in one replacement of the file; throws AppError.
    void save(SettingsFile &file) const;
};

} // namespace brevanta
