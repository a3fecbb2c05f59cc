#pragma once

#include "core/kind.h"
#include "labels/labellayout.h"

#include <QDialog>

class QButtonGroup;
class QComboBox;
class QDoubleSpinBox;
class QSpinBox;

namespace brevanta
{

// Which records a run of labels covers.
enum class LabelScope { CurrentRecord, Selected, CurrentView };

// "Labels..": which records, the sheet or roll (a preset, a custom sheet or
// the roll printer's label size), the first free label of a partly used
// sheet, the fields and the code; then "Preview" or "Create PDF..". Options
// that do not fit their page are named and the dialog stays open.
class LabelDialog : public QDialog
{
    Q_OBJECT
public:
    enum class Output { Preview, Pdf };

    LabelDialog(Kind kind, const QStringList &fieldNames, const LabelOptions &options, LabelScope scope,
                QWidget *parent = nullptr);

    LabelOptions options() const;
    LabelScope scope() const;
    Output output() const { return m_output; }

    void setScope(LabelScope scope);
    // Chooses a sheet by name (the layout list's item).
    void setSheet(const QString &name);

private:
    void showSheet(const LabelSheet &sheet);
    void sheetChosen();
    void finish(Output output);

    QButtonGroup *m_scope = nullptr;
    QComboBox *m_layout = nullptr;
    QSpinBox *m_rows = nullptr;
    QSpinBox *m_columns = nullptr;
    QDoubleSpinBox *m_top = nullptr;
    QDoubleSpinBox *m_left = nullptr;
    QDoubleSpinBox *m_width = nullptr;
    QDoubleSpinBox *m_height = nullptr;
    QDoubleSpinBox *m_columnGap = nullptr;
    QDoubleSpinBox *m_rowGap = nullptr;
    QSpinBox *m_startRow = nullptr;
    QSpinBox *m_startColumn = nullptr;
    QComboBox *m_field1 = nullptr;
    QComboBox *m_field2 = nullptr;
    QComboBox *m_code = nullptr;
    Output m_output = Output::Preview;
};

} // namespace brevanta
