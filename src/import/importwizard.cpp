/*
 * Builds one import wizard from its kind's table and runs it. Every step gets a page in a tab
 * widget whose tabs are hidden, so only the buttons move between steps, and next() follows the
 * order of the kind's steps. The paste boxes collect lines, and buildPreviewPage turns them into
 * m_preview. import() hands that preview to runImport, which can write into it, and then offers
 * the returned IDs to the undo bar. The species and location keys live in the shared
 * ImportChoices, so a choice made in one wizard is read by the others at import time. The undo bar
 * keeps only the IDs of the latest import and deletes them through undoImport.
 */
#include "import/importwizard.h"

#include "components/databasetrouble.h"
#include "components/keyedcombobox.h"
#include "components/populate.h"
#include "core/errors.h"
#include "core/fieldtext.h"
#include "core/prompter.h"
#include "data/clientdataset.h"
#include "data/datamodule.h"
#include "import/importhost.h"
#include "import/importrun.h"
#include "import/previewmodel.h"

#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QHideEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

#include <exception>

namespace brevanta
{

namespace
{
// Turns the UTF-8 C strings of the kind tables and ImportTexts into QString.
QString s(const char *text)
{
    return QString::fromUtf8(text);
}

QLabel *textLabel(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setWordWrap(true);
    return label;
}

// Only these pages refill their combo from the database each time they are entered.
bool isChoiceStep(ImportStep step)
{
    return step == ImportStep::Species || step == ImportStep::Location;
}
} // namespace

ImportWizard::ImportWizard(const ImportKind &kind, DataModule &dmod, ImportHost &host, ImportChoices &choices,
                           ImportUndoBar &undoBar, QWidget *parent)
    : QWidget(parent), m_kind(kind), m_dmod(dmod), m_host(host), m_choices(choices), m_undoBar(undoBar)
{
    setObjectName(s(kind.page));
    setAcceptDrops(true);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_steps = new QTabWidget(this);
    m_steps->setObjectName(s(kind.pageControl));
    m_steps->setDocumentMode(true);
    // Pages are added in the order of kind.steps, so that order is both the tab order and the
    // order next() walks.
    for (const ImportStep step : kind.steps) {
        QWidget *page = makePage(step);
        m_pages.insert(step, page);
        m_steps->addTab(page, s(stepName(step)));
    }
    // With the tab bar hidden, the user can change steps only through the pages' buttons.
    m_steps->tabBar()->hide();
    // The steps scroll rather than hold the window at their full height.
    auto *scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidget(m_steps);
    layout->addWidget(scroll);
    showIntro();
}

ImportWizard::~ImportWizard() = default;

// The step name, then the kind's suffix, then the role, so the same widget on each wizard gets its
// own name.
QString ImportWizard::objectName(ImportStep step, const QString &role) const
{
    return s(stepName(step)) + s(m_kind.suffix) + role;
}

void ImportWizard::addTexts(QWidget *page, const QStringList &texts)
{
    // The static_cast relies on every page having a QVBoxLayout, which makePage installs before it
    // adds any text.
    auto *layout = static_cast<QVBoxLayout *>(page->layout());
    for (const QString &text : texts)
        layout->addWidget(textLabel(text, page));
}

QPushButton *ImportWizard::addButton(QWidget *page, const QString &role, const QString &caption)
{
    auto *button = new QPushButton(caption, page);
    // The step is read back from the page's "step" property, so makePage must set that property
    // before it calls addButton.
    button->setObjectName(objectName(static_cast<ImportStep>(page->property("step").toInt()), role));
    return button;
}

QWidget *ImportWizard::makePage(ImportStep step)
{
    using namespace ImportTexts;
    auto *page = new QWidget(this);
    page->setObjectName(objectName(step));
    // Must come before any addButton call on this page, because addButton takes the step from this
    // property.
    page->setProperty("step", static_cast<int>(step));
    auto *layout = new QVBoxLayout(page);
    auto *buttons = new QHBoxLayout;

    switch (step) {
    case ImportStep::Intro: {
        addTexts(page, {s(kIntro1), s(m_kind.introRequired1), s(kIntro2), s(m_kind.introRequired2)});
        QPushButton *begin = addButton(page, QStringLiteral("Begin"), QStringLiteral("Begin"));
        connect(begin, &QPushButton::clicked, this, &ImportWizard::begin);
        buttons->addWidget(begin);
        break;
    }
    case ImportStep::Species:
    case ImportStep::Location: {
        const bool species = step == ImportStep::Species;
        addTexts(page, {species ? s(kSpeciesQuestion) : s(m_kind.locationQuestion)});
        auto *combo = new KeyedComboBox(page);
        combo->setObjectName(species ? QStringLiteral("SpeciesImportCB")
                             : m_kind.kind == Kind::Strain
                                 ? QStringLiteral("LocationImportCB")
                                 : QStringLiteral("ImportLocation") + s(m_kind.suffix) + QStringLiteral("CB"));
        combo->setMaxVisibleItems(20);
        combo->setMinimumWidth(250);
        // The step is captured so that one slot serves both the species page and the location
        // page.
        connect(combo, &KeyedComboBox::changed, this, [this, step] { choiceChanged(step); });
        layout->addWidget(combo, 0, Qt::AlignLeft);
        auto *status = new QLabel(page);
        status->setObjectName(objectName(step, QStringLiteral("Status")));
        layout->addWidget(status);
        QPushButton *next = addButton(page, QStringLiteral("Next"), QStringLiteral("Next"));
        // Stays disabled until a positive key is chosen, either by choiceChanged or by
        // enterChoicePage restoring a remembered key.
        next->setEnabled(false);
        connect(next, &QPushButton::clicked, this, &ImportWizard::next);
        buttons->addWidget(next);
        m_combos.insert(step, combo);
        m_status.insert(step, status);
        m_next.insert(step, next);
        break;
    }
    case ImportStep::First:
    case ImportStep::Second:
    case ImportStep::Third:
    case ImportStep::Fourth: {
        if (step == ImportStep::First) {
            layout->addWidget(textLabel(s(kMandatory), page));
            m_firstLabel = textLabel(s(m_kind.firstInstruction1), page);
            m_firstLabel->setObjectName(s(m_kind.firstLabel));
            layout->addWidget(m_firstLabel);
            layout->addWidget(textLabel(s(m_kind.firstInstruction2), page));
        } else {
            addTexts(page, {s(kOptional), s(kCopyFields)});
        }
        auto *row = new QHBoxLayout;
        // Each box of the kind goes on the page of its step. m_boxes[b] is the kind's box b: the
        // code below treats box 0 as the number column and box 1 as the name column.
        for (size_t b = 0; b < m_kind.boxes.size(); ++b) {
            const ImportBox &spec = m_kind.boxes[b];
            if (spec.step != step)
                continue;
            auto *column = new QVBoxLayout;
            column->addWidget(new QLabel(s(spec.caption), page));
            auto *box = new QPlainTextEdit(page);
            box->setObjectName(s(spec.name));
            box->setLineWrapMode(QPlainTextEdit::NoWrap);
            box->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
            box->setFixedSize(154, 245);
            column->addWidget(box);
            // The examples are placeholders: shown in an empty box, never imported.
            if (b == 0) {
                box->setPlaceholderText(QStringLiteral("1\n2\n3"));
                m_autoLabel = new QLabel(s(kAutomaticallyAdded), page);
                m_autoLabel->setObjectName(objectName(step, QStringLiteral("Auto")));
                m_autoLabel->setFixedSize(154, 245);
                m_autoLabel->setAlignment(Qt::AlignCenter);
                m_autoLabel->hide();
                column->addWidget(m_autoLabel);
            } else if (b == 1) {
                box->setPlaceholderText(QStringLiteral("Example A\nExample B\nExample C"));
                // Box 1 holds the names. Every edit decides whether the First page's Next is
                // enabled.
                connect(box, &QPlainTextEdit::textChanged, this, &ImportWizard::nameBoxChanged);
            }
            column->addStretch();
            row->addLayout(column);
            m_boxes.insert(static_cast<int>(b), box);
        }
        row->addStretch();
        layout->addLayout(row);
        QPushButton *next = addButton(page, QStringLiteral("Next"), QStringLiteral("Next"));
        m_next.insert(step, next);
        buttons->addWidget(next);
        if (step == ImportStep::First) {
            // The kind decides the starting state; after that, nameBoxChanged keeps it in step
            // with box 1.
            next->setEnabled(m_kind.firstNextStartsEnabled);
            // firstNext rather than next, so that an empty number box is filled before the wizard
            // moves on.
            connect(next, &QPushButton::clicked, this, &ImportWizard::firstNext);
            QPushButton *noNumber = addButton(page, QStringLiteral("NoNumber"), s(m_kind.noNumberButton));
            connect(noNumber, &QPushButton::clicked, this, &ImportWizard::noNumber);
            buttons->addWidget(noNumber);
            QPushButton *paste = addButton(page, QStringLiteral("PasteTable"), QStringLiteral("Paste table.."));
            paste->setToolTip(QStringLiteral("Paste cells copied from a spreadsheet together with their heading row"));
            connect(paste, &QPushButton::clicked, this, &ImportWizard::pasteTable);
            buttons->addWidget(paste);
            QPushButton *open = addButton(page, QStringLiteral("OpenFile"), QStringLiteral("Open file.."));
            open->setToolTip(QStringLiteral("Read the columns from a spreadsheet (.xlsx, .ods) or a text table "
                                            "(.csv, .tsv) with a heading row; you can also drop the file here"));
            connect(open, &QPushButton::clicked, this, &ImportWizard::openFile);
            buttons->addWidget(open);
        } else {
            connect(next, &QPushButton::clicked, this, &ImportWizard::next);
        }
        break;
    }
    case ImportStep::Fifth: {
        addTexts(page, {s(kFifth1), s(kFifth2)});
        QPushButton *preview = addButton(page, QStringLiteral("Preview"), QStringLiteral("Preview"));
        connect(preview, &QPushButton::clicked, this, &ImportWizard::buildPreviewPage);
        buttons->addWidget(preview);
        break;
    }
    case ImportStep::Sixth: {
        addTexts(page, {s(kSixth1), s(kSixth2)});
        // The model belongs to the wizard rather than the page, and it only shows what setPreview
        // hands it.
        m_model = new PreviewModel(this);
        m_grid = new QTableView(page);
        m_grid->setObjectName(s(m_kind.grid));
        m_grid->setModel(m_model);
        m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
        m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
        m_grid->horizontalHeader()->setDefaultSectionSize(100);
        m_grid->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
        m_grid->verticalHeader()->setDefaultSectionSize(20);
        m_grid->verticalHeader()->setSectionResizeMode(QHeaderView::Interactive);
        layout->addWidget(m_grid, 1);
        m_beyondLabel = new QLabel(page);
        m_beyondLabel->setObjectName(objectName(step, QStringLiteral("Beyond")));
        m_beyondLabel->setStyleSheet(QStringLiteral("color:#a00000"));
        m_beyondLabel->setWordWrap(true);
        m_beyondLabel->hide();
        layout->addWidget(m_beyondLabel);
        m_existingLabel = new QLabel(page);
        m_existingLabel->setObjectName(objectName(step, QStringLiteral("Existing")));
        m_existingLabel->setStyleSheet(QStringLiteral("color:#a00000"));
        m_existingLabel->setWordWrap(true);
        m_existingLabel->hide();
        layout->addWidget(m_existingLabel);
        m_tableLabel = new QLabel(page);
        m_tableLabel->setObjectName(objectName(step, QStringLiteral("Table")));
        m_tableLabel->setWordWrap(true);
        m_tableLabel->hide();
        layout->addWidget(m_tableLabel);
        // m_fileBar is read on the next line, so makeFileBar has to create it here.
        makeFileBar(page);
        layout->addWidget(m_fileBar);
        m_progress = new QProgressBar(page);
        m_progress->setObjectName(s(m_kind.progress));
        m_progress->hide();
        layout->addWidget(m_progress);
        QPushButton *import = addButton(page, QStringLiteral("Import"), QStringLiteral("Import"));
        connect(import, &QPushButton::clicked, this, &ImportWizard::import);
        QPushButton *cancel = addButton(page, QStringLiteral("Cancel"), QStringLiteral("Cancel"));
        connect(cancel, &QPushButton::clicked, this, &ImportWizard::cancel);
        buttons->addWidget(import);
        buttons->addWidget(cancel);
        break;
    }
    }
    buttons->addStretch();
    // On the sixth page the grid takes the spare height (stretch 1); the other pages push their
    // buttons down with a stretch.
    if (step != ImportStep::Sixth)
        layout->addStretch();
    layout->addLayout(buttons);
    return page;
}

void ImportWizard::showIntro()
{
    m_steps->setCurrentWidget(m_pages.value(ImportStep::Intro));
}

ImportStep ImportWizard::currentStep() const
{
    // The current page's "step" property, set in makePage, tells which step is showing.
    return static_cast<ImportStep>(m_steps->currentWidget()->property("step").toInt());
}

void ImportWizard::clearSelectionLabels()
{
    for (QLabel *label : std::as_const(m_status))
        label->clear();
}

void ImportWizard::goTo(ImportStep step)
{
    // Entering a choice page refills its list, so records added since the last visit show up.
    m_steps->setCurrentWidget(m_pages.value(step));
    if (isChoiceStep(step))
        enterChoicePage(step);
}

void ImportWizard::next()
{
    // Unknown or last step: nothing happens, and the last page has no Next anyway.
    const auto it = std::find(m_kind.steps.begin(), m_kind.steps.end(), currentStep());
    if (it != m_kind.steps.end() && it + 1 != m_kind.steps.end())
        goTo(*(it + 1));
}

void ImportWizard::begin()
{
    // The host may refuse the start; the wizard then stays on the intro.
    if (!m_host.passBeginGate(m_kind.kind))
        return;
    // Shows box 0 again and hides the auto label. The read-only state and struck-out label set by
    // noNumber are left as they are.
    if (m_kind.beginShowsNumberBox) {
        m_boxes[0]->show();
        m_autoLabel->hide();
    }
    // steps[1] is the step after the intro, so every kind needs at least two steps.
    goTo(m_kind.steps[1]);
}

void ImportWizard::enterChoicePage(ImportStep step)
{
    KeyedComboBox *combo = m_combos.value(step);
    const bool species = step == ImportStep::Species;
    try {
        if (species)
            populateSpecies(m_dmod, combo);
        else
            populateLocations(m_dmod, combo);
    } catch (const AppError &e) {
        // On a database error the combo, Next button and remembered key stay as they were.
        reportDatabaseError(m_dmod, e, QStringLiteral("Filling the list"));
        return;
    }
    // The page shows the choice its "Next" goes on with: the remembered key
    // when it is still in the list; a remembered key that is gone is no choice.
    int &remembered = species ? m_choices.ImportSpeciesID : m_choices.ImportLocationID;
    // With remembered 7 and key 7 in the list, 7 is selected and Next is enabled. If 7 is gone,
    // the key drops to 0 and Next is disabled. With remembered 0, nothing changes.
    if (remembered > 0 && combo->keys()->indexOf(remembered) >= 0) {
        combo->setKeyValue(remembered);
        m_next.value(step)->setEnabled(true);
        setChoiceLabel(step);
    } else if (remembered > 0) {
        remembered = 0;
        m_next.value(step)->setEnabled(false);
        setChoiceLabel(step);
    }
}

void ImportWizard::setChoiceLabel(ImportStep step)
{
    KeyedComboBox *combo = m_combos.value(step);
    const bool species = step == ImportStep::Species;
    // A positive key shows the prefix, the chosen text and the ending; otherwise the species or
    // location "empty" text.
    if (combo->keyValue() > 0)
        m_status.value(step)->setText((species ? s(ImportTexts::kSpeciesPrefix) : s(m_kind.locationPrefix)) +
                                      combo->currentText() + s(ImportTexts::kChoiceEnding));
    else
        m_status.value(step)->setText(species ? s(ImportTexts::kSpeciesEmpty) : s(ImportTexts::kLocationEmpty));
}

void ImportWizard::choiceChanged(ImportStep step)
{
    KeyedComboBox *combo = m_combos.value(step);
    const bool species = step == ImportStep::Species;
    // A key of 0 or below counts as no choice: it is stored as 0 in the shared choices, disables
    // Next and brings up the kind's message.
    const int key = combo->keyValue();
    (species ? m_choices.ImportSpeciesID : m_choices.ImportLocationID) = qMax(key, 0);
    m_next.value(step)->setEnabled(key > 0);
    if (key <= 0)
        prompter().message(species ? s(ImportTexts::kSpeciesMessage) : s(m_kind.locationMessage));
    setChoiceLabel(step);
}

void ImportWizard::nameBoxChanged()
{
    // Next is enabled once box 1 holds at least one line as PasteText::lines counts them, and
    // disabled when it holds none.
    m_next.value(ImportStep::First)->setEnabled(!PasteText::lines(m_boxes[1]->toPlainText()).isEmpty());
}

void ImportWizard::noNumber()
{
    // A null message pointer means the kind has nothing to say here.
    if (m_kind.noNumberMessage)
        prompter().message(s(m_kind.noNumberMessage));
    // Clearing the box lets firstNext number the rows. Read-only marks it for pasteTable, which
    // then leaves the number column out; setPlainText still works on a read-only box.
    QPlainTextEdit *box = m_boxes[0];
    box->clear();
    box->setReadOnly(true);
    box->hide();
    m_autoLabel->show();
    // The strike-out marks the number instruction as no longer applying.
    QFont font = m_firstLabel->font();
    font.setStrikeOut(true);
    m_firstLabel->setFont(font);
}

void ImportWizard::firstNext()
{
    m_host.withSplash([this] {
        // Only an empty number box is filled, with numberLines for the count of name lines.
        // Numbers the user pasted are kept.
        if (PasteText::lines(m_boxes[0]->toPlainText()).isEmpty()) {
            const int names = static_cast<int>(PasteText::lines(m_boxes[1]->toPlainText()).size());
            m_boxes[0]->setPlainText(numberLines(names).join(QLatin1Char('\n')));
        }
    });
    next();
}

BoxLines ImportWizard::boxLines() const
{
    BoxLines lines;
    // One list of lines per box, in box index order, which matches the kind's boxes.
    for (const QPlainTextEdit *box : m_boxes)
        lines.push_back(PasteText::lines(box->toPlainText()));
    return lines;
}

void ImportWizard::buildPreviewPage()
{
    QString species, location;
    // The species and location texts are read only for kinds with those columns; otherwise they
    // stay empty.
    if (m_kind.speciesColumn >= 0)
        species = m_combos.value(ImportStep::Species)->currentText();
    if (m_kind.locationColumn >= 0)
        location = m_combos.value(ImportStep::Location)->currentText();
    const BoxLines lines = boxLines();
    // Rebuilt from scratch each time, so any "-1" cells that an earlier runImport wrote into the
    // preview are dropped.
    m_preview = brevanta::buildPreview(m_kind, lines, species, location);
    m_model->setPreview(m_preview);
    const QStringList notices = beyondNotices(m_kind, lines);
    m_beyondLabel->setText(notices.join(QLatin1Char('\n')));
    m_beyondLabel->setVisible(!notices.isEmpty());
    showExistingNumbers();
    // The table and file notices are cleared here. pasteTable sets its report after this call, so
    // that report survives.
    m_tableLabel->clear();
    m_tableLabel->hide();
    m_fileBar->hide();
    goTo(ImportStep::Sixth);
}

void ImportWizard::showExistingNumbers()
{
    m_existingLabel->clear();
    // Hidden first, so a database error leaves no stale notice from an earlier preview.
    m_existingLabel->hide();
    QStringList numbers;
    try {
        numbers = existingNumbers(m_kind, m_preview, *m_dmod.utilQuery());
    } catch (const AppError &e) {
        reportDatabaseError(m_dmod, e, QStringLiteral("Reading the numbers already stored"));
        return;
    }
    m_existingLabel->setText(existingNumbersNotice(m_kind, numbers));
    // Shown only when at least one number is already stored.
    m_existingLabel->setVisible(!numbers.isEmpty());
}

void ImportWizard::import()
{
    const int rows = m_preview.dataRows();
    // A preview with no data rows would store nothing, so the run is not started.
    if (rows == 0) {
        prompter().message(QStringLiteral("There is nothing to import: the preview has no rows. Paste the numbers "
                                          "and names into their boxes first."));
        return;
    }
    // For 5 rows the range is 0..4. With one row it is 0..0, and qMax stops a negative maximum.
    m_progress->setRange(0, qMax(0, rows - 1));
    m_progress->setValue(0);
    m_progress->show();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    QList<int> ids;
    try {
        // The keys come from the shared choices as they are now, which may have been set by
        // another wizard. One time stamp serves every row.
        const ImportValues values{m_choices.ImportSpeciesID, m_choices.ImportLocationID, timeStamp()};
        ids = runImport(m_kind, m_preview, values, [this](int done) {
            m_progress->setValue(qMin(done, m_progress->maximum()));
            // Repainted directly, because no events are processed while the import runs.
            m_progress->repaint();
        });
    } catch (const AppError &e) {
        // runImport may have written "-1" into the preview before it failed, so the grid is
        // refreshed on failure too.
        m_model->setPreview(m_preview);
        m_progress->hide();
        QApplication::restoreOverrideCursor();
        reportDatabaseError(m_dmod, e, QStringLiteral("The import"));
        return;
    }
    m_model->setPreview(m_preview);
    // A reload error is kept until the progress bar, record page, undo offer and cursor are
    // settled. The rows are stored by then, so the undo offer still stands.
    std::exception_ptr reloadError;
    try {
        m_dmod.reload(m_kind.kind);
        m_dmod.dataset(m_kind.kind)->last();
    } catch (const AppError &) {
        reloadError = std::current_exception();
    }
    m_progress->hide();
    m_host.showRecords(m_kind.kind);
    // No IDs leaves nothing to undo, so any earlier offer is withdrawn rather than kept.
    if (ids.isEmpty())
        m_undoBar.dismiss();
    else
        m_undoBar.offer(ids);
    QApplication::restoreOverrideCursor();
    if (reloadError) {
        try {
            std::rethrow_exception(reloadError);
        } catch (const AppError &e) {
            reportDatabaseError(m_dmod, e, QStringLiteral("Reloading the list"));
        }
    }
    prompter().message(s(ImportTexts::kDone));
}

void ImportWizard::cancel()
{
    // Only the page changes: boxes, choices and preview are kept for the next try.
    showIntro();
}

void ImportWizard::pasteTable()
{
    const PasteText::Table table = PasteText::parseTable(QGuiApplication::clipboard()->text());
    if (table.rows.isEmpty()) {
        prompter().message(QStringLiteral("The clipboard holds no table. Copy the cells from the spreadsheet "
                                          "together with their heading row, then click \"Paste table..\" again."));
        return;
    }
    // Whether the number box still takes input decides if matchTable fills the number column.
    const TableFill fill = matchTable(m_kind, table, !m_boxes[0]->isReadOnly());
    if (fill.matched.isEmpty()) {
        prompter().message(QStringLiteral("No heading of the copied table matches a box of this wizard; nothing "
                                          "was pasted.\n\nThe headings: %1.")
                               .arg(fill.leftOut.join(QStringLiteral(", "))));
        return;
    }
    // Every box is replaced, including those no heading matched, from fill.lines, which holds one
    // list per box index.
    for (int b = 0; b < m_boxes.size(); ++b)
        m_boxes[b]->setPlainText(PasteText::boxText(fill.lines[static_cast<size_t>(b)]));
    // Goes straight to the preview. The report has to follow this call, because buildPreviewPage
    // clears the table label.
    buildPreviewPage();
    m_tableLabel->setText(fill.report());
    m_tableLabel->show();
}

// ---------------------------------------------------------------- undo bar

ImportUndoBar::ImportUndoBar(const ImportKind &kind, DataModule &dmod, ImportHost &host, QWidget *parent)
    : QWidget(parent), m_kind(kind), m_dmod(dmod), m_host(host)
{
    setObjectName(QStringLiteral("UndoImportBar") + s(kind.suffix));
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_label = new QLabel(this);
    auto *button = new QPushButton(QStringLiteral("Undo this import"), this);
    button->setObjectName(QStringLiteral("UndoImportButton") + s(kind.suffix));
    button->setToolTip(QStringLiteral("Delete the records the last import added"));
    connect(button, &QPushButton::clicked, this, &ImportUndoBar::undo);
    layout->addWidget(m_label);
    layout->addWidget(button);
    layout->addStretch();
    // Stays hidden until offer() gives it IDs.
    QWidget::hide();
}

void ImportUndoBar::offer(const QList<int> &ids)
{
    // Replaces any earlier IDs, so only the latest import can be undone.
    m_ids = ids;
    m_label->setText(QStringLiteral("%1 %2 were imported.").arg(ids.size()).arg(s(m_kind.nounPlural)));
    show();
}

void ImportUndoBar::dismiss()
{
    m_ids.clear();
    QWidget::hide();
}

void ImportUndoBar::hideEvent(QHideEvent *event)
{
    // Leaving the record page ends the offer; a minimised window does not.
    if (!event->spontaneous() && !m_ids.isEmpty()) {
        m_ids.clear();
        QMetaObject::invokeMethod(
            this,
            [this] {
                if (m_ids.isEmpty())
                    QWidget::hide();
            },
            Qt::QueuedConnection);
    }
    QWidget::hideEvent(event);
}

void ImportUndoBar::undo()
{
    // The host's gate may refuse the undo; the offer then stays.
    if (m_ids.isEmpty() || !m_host.passUndoGate())
        return;
    if (!prompter().question(QStringLiteral("Do you want to delete the %1 %2 of this import permanently?")
                                 .arg(m_ids.size())
                                 .arg(s(m_kind.nounPlural))))
        return;
    try {
        undoImport(m_kind, m_ids);
    } catch (const AppError &e) {
        // On failure the offer is kept, so the same IDs can be tried again.
        reportDatabaseError(m_dmod, e, QStringLiteral("Undoing the import"));
        return;
    }
    // Dismissed before reloading, so a reload error cannot leave an offer for rows that are
    // already deleted.
    dismiss();
    try {
        m_dmod.reload(m_kind.kind);
        // Main kinds also reload their custom data.
        if (isMainKind(m_kind.kind))
            m_dmod.reloadCustom(m_kind.kind);
    } catch (const AppError &e) {
        reportDatabaseError(m_dmod, e, QStringLiteral("Reloading the list"));
    }
    // Called even when the reload failed, since the rows are gone either way.
    m_host.recordsRemoved(m_kind.kind);
}

} // namespace brevanta
