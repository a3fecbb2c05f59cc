/*
 * Asks in a modal dialog which pages to export and whether to open the file afterwards. Cancel
 * gives nullopt, and OK gives the chosen options.
 */
#include "reports/exportoptionsdialog.h"

#include <QCheckBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>

namespace brevanta
{

std::optional<ReportCommands::ExportOptions> askExportOptions(const QString &format, QWidget *parent)
{
    QDialog dlg(parent);
    dlg.setObjectName(QStringLiteral("ExportOptionsDialog"));
    dlg.setWindowTitle(QStringLiteral("Export to ") + format);
    auto *layout = new QVBoxLayout(&dlg);
    auto *all = new QRadioButton(QStringLiteral("&All pages"), &dlg);
    auto *current = new QRadioButton(QStringLiteral("&Current page"), &dlg);
    auto *listed = new QRadioButton(QStringLiteral("&Pages:"), &dlg);
    auto *pages = new QLineEdit(&dlg);
    pages->setPlaceholderText(QStringLiteral("1-3, 5"));
    auto *open = new QCheckBox(QStringLiteral("&Open the file after export"), &dlg);
    all->setChecked(true);
    // Typing into the page box selects "Pages:"; textEdited fires only on user edits, not on
    // setText.
    QObject::connect(pages, &QLineEdit::textEdited, listed, [listed] { listed->setChecked(true); });
    layout->addWidget(all);
    layout->addWidget(current);
    auto *row = new QHBoxLayout;
    row->addWidget(listed);
    row->addWidget(pages, 1);
    layout->addLayout(row);
    layout->addWidget(open);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dlg);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dlg, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dlg, &QDialog::reject);
    layout->addWidget(buttons);
    if (dlg.exec() != QDialog::Accepted)
        return std::nullopt;
    using Options = ReportCommands::ExportOptions;
    Options options;
    // The three radio buttons share one parent and are exclusive, so exactly one is checked;
    // Listed is tested first.
    options.pages = listed->isChecked()    ? Options::Pages::Listed
                    : current->isChecked() ? Options::Pages::Current
                                           : Options::Pages::All;
    // The page text is returned whatever choice was made and is not parsed here.
    options.listed = pages->text();
    options.openAfterwards = open->isChecked();
    return options;
}

} // namespace brevanta
