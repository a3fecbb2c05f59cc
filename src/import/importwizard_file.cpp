// The import wizard's way in from a file: "Open file.." and a file dropped on
// the wizard read a spreadsheet or text table, fill the boxes from its
// heading row and show the preview with the file's columns, each of which the
// user can put into another box or leave out before importing.

#include "core/errors.h"
#include "core/prompter.h"
#include "import/importwizard.h"

#include <QComboBox>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QUrl>

namespace brevanta
{

namespace
{
// Converts a UTF-8 C string to a QString; used for the separator names and the box captions.
QString s(const char *text)
{
    return QString::fromUtf8(text);
}

// kSeparators and kSeparatorNames run in parallel, so entry i of the separator combo stands for
// kSeparators[i]. showFileTable uses that order to select the combo entry, and csvOptionChanged
// uses it to read the combo back, where its bound of 3 assumes four entries.
const QChar kSeparators[] = {QChar(u','), QChar(u';'), QChar(u'\t'), QChar(u'|')};
const char *const kSeparatorNames[] = {"Comma ( , )", "Semicolon ( ; )", "Tab", "Vertical bar ( | )"};

// The one local file of a drag that the wizards open, or an empty name.
QString droppedFile(const QMimeData *mime)
{
    // A drag holding no URL, or two or more, gives an empty name. So does a single file whose
    // suffix isOpenable rejects; the file's content is not checked here.
    if (!mime || !mime->hasUrls() || mime->urls().size() != 1)
        return QString();
    const QString file = mime->urls().first().toLocalFile();
    return SheetFile::isOpenable(file) ? file : QString();
}
} // namespace

// Builds the bar above the preview while keeping it hidden; showFileTable shows it once a file has
// been read. The encoding combo's entry 0 is UTF-8 and entry 1 is Windows-1252, an order that
// showFileTable and csvOptionChanged both depend on.
void ImportWizard::makeFileBar(QWidget *page)
{
    const ImportStep step = ImportStep::Sixth;
    m_fileBar = new QWidget(page);
    m_fileBar->setObjectName(objectName(step, QStringLiteral("File")));
    auto *layout = new QVBoxLayout(m_fileBar);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *options = new QHBoxLayout;
    m_fileLabel = new QLabel(m_fileBar);
    options->addWidget(m_fileLabel);
    m_encoding = new QComboBox(m_fileBar);
    m_encoding->setObjectName(objectName(step, QStringLiteral("Encoding")));
    m_encoding->addItems({SheetFile::encodingName(SheetFile::Encoding::Utf8),
                          SheetFile::encodingName(SheetFile::Encoding::Windows1252)});
    m_separator = new QComboBox(m_fileBar);
    m_separator->setObjectName(objectName(step, QStringLiteral("Separator")));
    for (const char *name : kSeparatorNames)
        m_separator->addItem(s(name));
    // QComboBox::activated fires only on a user's choice, not on setCurrentIndex, so showFileTable
    // can set both combos without re-reading the file.
    connect(m_encoding, &QComboBox::activated, this, &ImportWizard::csvOptionChanged);
    connect(m_separator, &QComboBox::activated, this, &ImportWizard::csvOptionChanged);
    options->addWidget(m_encoding);
    options->addWidget(m_separator);
    options->addStretch();
    layout->addLayout(options);
    auto *scroll = new QScrollArea(m_fileBar);
    scroll->setWidgetResizable(true);
    // The grid holds headings in row 0 and choices in row 1. The vertical scroll bar is off, so a
    // wide file scrolls only sideways.
    scroll->setFixedHeight(72);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_columns = new QWidget(scroll);
    // The grid belongs to m_columns; openPath fetches it back through m_columns->layout() and a
    // static_cast.
    new QGridLayout(m_columns);
    scroll->setWidget(m_columns);
    layout->addWidget(scroll);
    m_fileBar->hide();
}

void ImportWizard::openFile()
{
    Prompter::FileDialog dialog;
    dialog.title = QStringLiteral("Open a table to import");
    dialog.filter = SheetFile::openFilter();
    // A cancelled dialog or an empty name leaves the wizard as it was.
    const std::optional<QString> name = prompter().openFile(dialog);
    if (name && !name->isEmpty())
        openPath(*name);
}

// Returns false and keeps the current file, assignment and boxes on a read error, on a cancelled
// sheet choice, or when a workbook's heading row matches no box. openFile and drops pass no csv
// options; csvOptionChanged passes the ones the user picked.
bool ImportWizard::openPath(const QString &fileName, const std::optional<SheetFile::CsvOptions> &csv)
{
    std::optional<SheetFile::Result> read;
    try {
        read = SheetFile::read(
            fileName,
            [&fileName](const QStringList &sheets) {
                // SheetFile calls this only for a workbook with more than one sheet. An index
                // outside the list makes read return no result.
                return prompter().choice(QStringLiteral("The file \"%1\" has %2 sheets. Which one do you want to "
                                                        "import?")
                                             .arg(QFileInfo(fileName).fileName())
                                             .arg(sheets.size()),
                                         sheets);
            },
            csv);
    } catch (const AppError &e) {
        // The error's message is shown as it comes, and nothing is changed.
        prompter().error(e.message());
        return false;
    }
    // No result without an exception means the user cancelled the sheet choice.
    if (!read)
        return false;
    // Box 0 takes part only while it is editable: numberBox goes to matchHeadings and also filters
    // the items of each column's combo below.
    const bool numberBox = !m_boxes[0]->isReadOnly();
    const std::vector<int> assignment = matchHeadings(m_kind, read->table.rows.front(), numberBox);
    // A workbook whose headings match nothing is refused. A text file is kept even then, so its
    // encoding and separator combos stay on hand to read it again differently.
    if (std::all_of(assignment.begin(), assignment.end(), [](int b) { return b < 0; }) && !read->isCsv) {
        prompter().message(
            QStringLiteral("No heading of the first row of \"%1\" matches a box of this wizard; "
                           "nothing was read.\n\nThe headings: %2.")
                .arg(QDir::toNativeSeparators(fileName), read->table.rows.front().join(QStringLiteral(", "))));
        return false;
    }
    // The wizard's file state is replaced only once every check has passed.
    m_filePath = fileName;
    m_file = std::move(*read);
    m_assignment = assignment;

    // One choice per heading: a box, or left out.
    qDeleteAll(m_columnCombos);
    m_columnCombos.clear();
    // The old combos are deleted through m_columnCombos; the old heading labels are found as
    // direct children of m_columns. Deleting a widget also takes it out of the grid.
    const QList<QLabel *> oldLabels = m_columns->findChildren<QLabel *>(QString(), Qt::FindDirectChildrenOnly);
    qDeleteAll(oldLabels);
    auto *grid = static_cast<QGridLayout *>(m_columns->layout());
    const QStringList headings = m_file.table.rows.front();
    for (int c = 0; c < headings.size(); ++c) {
        grid->addWidget(new QLabel(headings[c].isEmpty() ? QStringLiteral("(no heading)") : headings[c], m_columns), 0,
                        c);
        auto *combo = new QComboBox(m_columns);
        combo->setObjectName(objectName(ImportStep::Sixth, QStringLiteral("Column%1").arg(c)));
        // Item data is the box index, with -1 for "(left out)". This is the value that
        // assignColumn receives and that m_assignment holds.
        combo->addItem(QStringLiteral("(left out)"), -1);
        for (size_t b = 0; b < m_kind.boxes.size(); ++b)
            if (b != 0 || numberBox)
                combo->addItem(s(m_kind.boxes[b].caption), static_cast<int>(b));
        connect(combo, &QComboBox::activated, this,
                [this, c, combo](int index) { assignColumn(c, combo->itemData(index).toInt()); });
        grid->addWidget(combo, 1, c);
        m_columnCombos << combo;
    }
    showFileTable();
    return true;
}

// Each box is kept on at most one heading: choosing a box clears it from any other heading first.
// For example, {2, -1, 0} with assignColumn(1, 2) becomes {-1, 2, 0}. Choosing "left out" (-1)
// clears only this heading.
void ImportWizard::assignColumn(int heading, int box)
{
    // A heading index outside the assignment is ignored.
    if (heading < 0 || heading >= static_cast<int>(m_assignment.size()))
        return;
    if (box >= 0)
        for (int &b : m_assignment)
            if (b == box)
                b = -1;
    m_assignment[static_cast<size_t>(heading)] = box;
    showFileTable();
}

void ImportWizard::showFileTable()
{
    TableFill fill = fillTable(m_kind, m_file.table, m_assignment);
    const QString name = QFileInfo(m_filePath).fileName();
    fill.source = m_file.isCsv ? QStringLiteral("File \"%1\"").arg(name)
                               : QStringLiteral("File \"%1\", sheet \"%2\"").arg(name, m_file.sheet);
    // Writes each box's values as box text, one value per line; fill.lines is indexed by box
    // number.
    for (int b = 0; b < m_boxes.size(); ++b)
        m_boxes[b]->setPlainText(PasteText::boxText(fill.lines[static_cast<size_t>(b)]));
    buildPreviewPage();
    m_tableLabel->setText(fill.report());
    m_tableLabel->show();
    for (int c = 0; c < m_columnCombos.size(); ++c) {
        QComboBox *combo = m_columnCombos[c];
        // When the assigned box has no item in this combo, findData returns -1 and qMax selects
        // the "(left out)" item.
        combo->setCurrentIndex(qMax(0, combo->findData(m_assignment[static_cast<size_t>(c)])));
    }
    m_fileLabel->setText(m_file.isCsv ? QStringLiteral("Read from \"%1\" as text:").arg(name)
                                      : QStringLiteral("Read from \"%1\", sheet \"%2\".").arg(name, m_file.sheet));
    m_encoding->setVisible(m_file.isCsv);
    m_separator->setVisible(m_file.isCsv);
    m_encoding->setCurrentIndex(m_file.csv.encoding == SheetFile::Encoding::Utf8 ? 0 : 1);
    // A separator that is not in kSeparators leaves the combo's selection unchanged.
    for (int i = 0; i < static_cast<int>(std::size(kSeparators)); ++i)
        if (kSeparators[i] == m_file.csv.separator)
            m_separator->setCurrentIndex(i);
    m_fileBar->show();
}

void ImportWizard::csvOptionChanged()
{
    SheetFile::CsvOptions options;
    // Builds the options from the two combos and re-reads the same path. If that read fails,
    // openPath keeps the file that was already shown.
    options.encoding = m_encoding->currentIndex() == 0 ? SheetFile::Encoding::Utf8 : SheetFile::Encoding::Windows1252;
    options.separator = kSeparators[qBound(0, m_separator->currentIndex(), 3)];
    openPath(m_filePath, options);
}

void ImportWizard::dragEnterEvent(QDragEnterEvent *event)
{
    // Drops are offered only on the steps after the introduction, species and location pages. Qt
    // delivers a drop only after the drag-enter has been accepted, so dropEvent does not check the
    // step again.
    const ImportStep step = currentStep();
    if (step != ImportStep::Intro && step != ImportStep::Species && step != ImportStep::Location &&
        !droppedFile(event->mimeData()).isEmpty())
        event->acceptProposedAction();
}

void ImportWizard::dropEvent(QDropEvent *event)
{
    const QString file = droppedFile(event->mimeData());
    if (file.isEmpty())
        return;
    event->acceptProposedAction();
    openPath(file);
}

} // namespace brevanta
