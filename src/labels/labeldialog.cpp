/*
 * Builds the label dialog: the scope, the sheet with its grid, margins, label size, gaps and first
 * free label, and the fields and code each label carries. Choosing a layout fills the figures from
 * its preset and enables only those that sheet lets the user change. options reads the dialog back
 * into LabelOptions and takes figures from the boxes only where they are enabled. Preview and PDF
 * both pass through finish, which keeps the dialog open while the options report a problem and
 * otherwise records the output asked for.
 */
#include "labels/labeldialog.h"

#include "core/prompter.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace brevanta
{

namespace
{

// Millimetres from 0 to max, with two decimals and half-millimetre steps.
QDoubleSpinBox *mmBox(const char *name, QWidget *parent, double max)
{
    auto *box = new QDoubleSpinBox(parent);
    box->setObjectName(QLatin1String(name));
    box->setDecimals(2);
    box->setRange(0, max);
    box->setSingleStep(0.5);
    box->setSuffix(QStringLiteral(" mm"));
    return box;
}

// Counts start at 1, so the boxes never give zero rows or columns.
QSpinBox *countBox(const char *name, QWidget *parent, int max)
{
    auto *box = new QSpinBox(parent);
    box->setObjectName(QLatin1String(name));
    box->setRange(1, max);
    return box;
}

// Index 0 is "(none)" with empty data, which options reads as no field. The saved field is matched
// against the data ignoring case, since MatchFixedString without MatchCaseSensitive ignores it. A
// field no longer present selects "(none)".
QComboBox *fieldBox(const char *name, QWidget *parent, const QStringList &fields, const QString &chosen)
{
    auto *box = new QComboBox(parent);
    box->setObjectName(QLatin1String(name));
    box->addItem(QStringLiteral("(none)"), QString());
    for (const QString &f : fields)
        box->addItem(f, f);
    const int at = box->findData(chosen, Qt::UserRole, Qt::MatchFixedString);
    box->setCurrentIndex(at < 0 ? 0 : at);
    return box;
}

} // namespace

LabelDialog::LabelDialog(Kind kind, const QStringList &fieldNames, const LabelOptions &options, LabelScope scope,
                         QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("LabelDialog"));
    const LabelKindSpec *spec = labelKind(kind);
    // The kind's caption with an "s"; a kind with no spec gets an empty caption.
    setWindowTitle(QStringLiteral("Labels: ") + QLatin1String(spec ? spec->caption : "") + QStringLiteral("s"));

    auto *which = new QGroupBox(QStringLiteral("Labels for"), this);
    m_scope = new QButtonGroup(this);
    auto *whichLayout = new QHBoxLayout(which);
    const std::pair<const char *, const char *> scopes[] = {{"LabelCurrentRecord", "This record"},
                                                            {"LabelSelectedRows", "Selected rows"},
                                                            {"LabelCurrentView", "Current view"}};
    // Button IDs 0, 1, 2 follow this order, and setScope and scope cast them directly to and from
    // LabelScope, so the order has to match the enum's values.
    int id = 0;
    for (const auto &[name, caption] : scopes) {
        auto *button = new QRadioButton(QLatin1String(caption), which);
        button->setObjectName(QLatin1String(name));
        m_scope->addButton(button, id++);
        whichLayout->addWidget(button);
    }

    auto *paper = new QGroupBox(QStringLiteral("Sheet"), this);
    auto *form = new QFormLayout(paper);
    m_layout = new QComboBox(paper);
    m_layout->setObjectName(QStringLiteral("LabelLayoutCB"));
    // The combo holds only preset names; the chosen sheet is found again later by its text.
    for (const LabelSheet &s : LabelSheet::presets())
        m_layout->addItem(s.name);
    m_rows = countBox("LabelRows", paper, 200);
    m_columns = countBox("LabelColumns", paper, 50);
    m_top = mmBox("LabelTopMargin", paper, LabelSheet::kA4Height);
    m_left = mmBox("LabelLeftMargin", paper, LabelSheet::kA4Width);
    m_width = mmBox("LabelWidth", paper, 1000);
    m_height = mmBox("LabelHeight", paper, 1000);
    m_columnGap = mmBox("LabelColumnGap", paper, LabelSheet::kA4Width);
    m_rowGap = mmBox("LabelRowGap", paper, LabelSheet::kA4Height);
    form->addRow(QStringLiteral("Layout:"), m_layout);
    form->addRow(QStringLiteral("Rows, columns:"), [&] {
        auto *row = new QHBoxLayout;
        row->addWidget(m_rows);
        row->addWidget(m_columns);
        return row;
    }());
    form->addRow(QStringLiteral("Top, left margin:"), [&] {
        auto *row = new QHBoxLayout;
        row->addWidget(m_top);
        row->addWidget(m_left);
        return row;
    }());
    form->addRow(QStringLiteral("Label width, height:"), [&] {
        auto *row = new QHBoxLayout;
        row->addWidget(m_width);
        row->addWidget(m_height);
        return row;
    }());
    form->addRow(QStringLiteral("Gap between columns, rows:"), [&] {
        auto *row = new QHBoxLayout;
        row->addWidget(m_columnGap);
        row->addWidget(m_rowGap);
        return row;
    }());
    m_startRow = countBox("LabelStartRow", paper, 200);
    m_startColumn = countBox("LabelStartColumn", paper, 50);
    form->addRow(QStringLiteral("First free label (row, column):"), [&] {
        auto *row = new QHBoxLayout;
        row->addWidget(m_startRow);
        row->addWidget(m_startColumn);
        return row;
    }());

    auto *content = new QGroupBox(QStringLiteral("On each label"), this);
    auto *contentForm = new QFormLayout(content);
    m_field1 = fieldBox("LabelField1CB", content, fieldNames, options.fields.value(0));
    m_field2 = fieldBox("LabelField2CB", content, fieldNames, options.fields.value(1));
    m_code = new QComboBox(content);
    m_code->setObjectName(QStringLiteral("LabelCodeCB"));
    m_code->addItem(symbologyCaption(CodeSymbology::DataMatrix));
    m_code->addItem(symbologyCaption(CodeSymbology::Qr));
    m_code->setCurrentIndex(options.symbology == CodeSymbology::Qr ? 1 : 0);
    contentForm->addRow(QStringLiteral("First field:"), m_field1);
    contentForm->addRow(QStringLiteral("Second field:"), m_field2);
    contentForm->addRow(QStringLiteral("Code:"), m_code);

    auto *buttons = new QDialogButtonBox(this);
    // This constructor connects only the clicked signals, so Preview, despite its accept role,
    // reaches accept only through finish and its check.
    QPushButton *preview = buttons->addButton(QStringLiteral("Preview"), QDialogButtonBox::AcceptRole);
    preview->setObjectName(QStringLiteral("LabelPreviewButton"));
    preview->setDefault(true);
    QPushButton *pdf = buttons->addButton(QStringLiteral("Create PDF.."), QDialogButtonBox::ActionRole);
    pdf->setObjectName(QStringLiteral("LabelPdfButton"));
    QPushButton *cancel = buttons->addButton(QDialogButtonBox::Cancel);
    cancel->setObjectName(QStringLiteral("LabelCancelButton"));
    connect(preview, &QPushButton::clicked, this, [this] { finish(Output::Preview); });
    connect(pdf, &QPushButton::clicked, this, [this] { finish(Output::Pdf); });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(which);
    layout->addWidget(paper);
    layout->addWidget(content);
    layout->addWidget(buttons);

    // The figures are filled before currentIndexChanged is connected, so the first selection does
    // not call sheetChosen and replace saved custom figures with the preset's.
    showSheet(options.sheet);
    m_startRow->setValue(options.startRow);
    m_startColumn->setValue(options.startColumn);
    setScope(scope);
    connect(m_layout, &QComboBox::currentIndexChanged, this, &LabelDialog::sheetChosen);
}

void LabelDialog::setScope(LabelScope scope)
{
    // An ID with no button leaves the checked button as it is.
    if (QAbstractButton *b = m_scope->button(static_cast<int>(scope)))
        b->setChecked(true);
}

LabelScope LabelDialog::scope() const
{
    // With no button checked, checkedId gives -1, which is read as the first scope.
    return static_cast<LabelScope>(std::max(0, m_scope->checkedId()));
}

void LabelDialog::setSheet(const QString &name)
{
    // Changing the index fires sheetChosen, which loads that preset's figures.
    m_layout->setCurrentIndex(m_layout->findText(name));
}

void LabelDialog::showSheet(const LabelSheet &sheet)
{
    {
        // The signal is blocked so that this call does not run sheetChosen. That would reload the
        // preset of the same name and overwrite the figures passed in, such as a saved custom
        // sheet's label size. A name not in the list selects the first preset.
        const QSignalBlocker block(m_layout);
        m_layout->setCurrentIndex(std::max(0, m_layout->findText(sheet.name)));
    }
    m_rows->setValue(sheet.rows);
    m_columns->setValue(sheet.columns);
    m_top->setValue(sheet.topMargin);
    m_left->setValue(sheet.leftMargin);
    m_width->setValue(sheet.labelWidth);
    m_height->setValue(sheet.labelHeight);
    m_columnGap->setValue(sheet.columnGap);
    m_rowGap->setValue(sheet.rowGap);
    // A preset is as it is; a custom sheet takes every figure; a roll its label size.
    const bool custom = sheet.name == LabelSheet::kCustomName;
    for (QWidget *w : std::initializer_list<QWidget *>{m_rows, m_columns, m_top, m_left, m_columnGap, m_rowGap})
        w->setEnabled(custom);
    m_width->setEnabled(custom || sheet.roll);
    m_height->setEnabled(custom || sheet.roll);
    m_startRow->setEnabled(!sheet.roll);
    m_startColumn->setEnabled(!sheet.roll);
}

void LabelDialog::sheetChosen()
{
    // A name that is not a preset leaves the figures as they are.
    if (const LabelSheet *sheet = LabelSheet::preset(m_layout->currentText()))
        showSheet(*sheet);
}

LabelOptions LabelDialog::options() const
{
    LabelOptions o;
    const LabelSheet *preset = LabelSheet::preset(m_layout->currentText());
    // Starts from the chosen preset, or the first preset when the text names none. A custom sheet
    // takes its grid, margins and gaps from the boxes, and a custom sheet or a roll takes its
    // label size, matching what showSheet enables.
    o.sheet = preset ? *preset : LabelSheet::presets().front();
    if (o.sheet.name == LabelSheet::kCustomName || o.sheet.roll) {
        o.sheet.labelWidth = m_width->value();
        o.sheet.labelHeight = m_height->value();
    }
    if (o.sheet.name == LabelSheet::kCustomName) {
        o.sheet.rows = m_rows->value();
        o.sheet.columns = m_columns->value();
        o.sheet.topMargin = m_top->value();
        o.sheet.leftMargin = m_left->value();
        o.sheet.columnGap = m_columnGap->value();
        o.sheet.rowGap = m_rowGap->value();
    }
    o.startRow = m_startRow->value();
    o.startColumn = m_startColumn->value();
    // Only fields other than "(none)" are kept, so "(none)" followed by a field gives a list whose
    // only entry is that field.
    for (QComboBox *f : {m_field1, m_field2})
        if (!f->currentData().toString().isEmpty())
            o.fields << f->currentData().toString();
    // Index 1 is QR Code, by the order the items were added.
    o.symbology = m_code->currentIndex() == 1 ? CodeSymbology::Qr : CodeSymbology::DataMatrix;
    return o;
}

void LabelDialog::finish(Output output)
{
    // A problem keeps the dialog open with the error shown; otherwise the output is stored and
    // exec returns Accepted.
    const QString problem = options().problem();
    if (!problem.isEmpty()) {
        prompter().error(problem);
        return;
    }
    m_output = output;
    accept();
}

} // namespace brevanta
