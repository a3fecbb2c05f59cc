#pragma once

#include "import/importkinds.h"
#include "import/importpreview.h"
#include "import/sheetfile.h"

#include <QList>
#include <QMap>
#include <QWidget>

class QComboBox;
class QLabel;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QTabWidget;
class QTableView;

namespace brevanta
{

class DataModule;
class ImportHost;
class ImportUndoBar;
class KeyedComboBox;
class PreviewModel;

// The program-wide choices of the wizards: the species of the strain wizard
// and the storage location that the strain, plasmid, antibody and oligo
// wizards share (whichever location page changed last set it). 0 = none.
struct ImportChoices {
    int ImportSpeciesID = 0;
    int ImportLocationID = 0;
};

// One import wizard, built from its kind's table: the sub-page of the
// Settings page with its page control of steps (tabs hidden), moved only by
// its buttons. The paste boxes keep their contents for the whole run.
class ImportWizard : public QWidget
{
    Q_OBJECT
public:
    ImportWizard(const ImportKind &kind, DataModule &dmod, ImportHost &host, ImportChoices &choices,
                 ImportUndoBar &undoBar, QWidget *parent = nullptr);
    ~ImportWizard() override;

    const ImportKind &kind() const { return m_kind; }
    // Back to the introduction page; nothing is cleared.
    void showIntro();
    ImportStep currentStep() const;
    // Empties the species and location status labels.
    void clearSelectionLabels();
    const PreviewTable &preview() const { return m_preview; }

    // The buttons' commands.
    void begin();
    void next();
    void noNumber();
    void firstNext();
    void buildPreviewPage();
    void import();
    void cancel();
    void pasteTable();
    // "Open file..": the open dialog, then openPath.
    void openFile();
    // Reads a spreadsheet or text file (also one dropped on the wizard),
    // fills the boxes from its heading row and shows the preview with the
    // file's columns to reassign; false, after a message, when nothing was read.
    bool openPath(const QString &fileName, const std::optional<SheetFile::CsvOptions> &csv = std::nullopt);
    // Puts a heading of the file read into a box (index into the kind's
    // boxes, -1: left out); a box takes one heading. Rebuilds the preview.
    void assignColumn(int heading, int box);
    const std::vector<int> &columnAssignment() const { return m_assignment; }

protected:
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    void makeFileBar(QWidget *page);
    void showFileTable();
    void csvOptionChanged();
    QWidget *makePage(ImportStep step);
    void addTexts(QWidget *page, const QStringList &texts);
    QPushButton *addButton(QWidget *page, const QString &role, const QString &caption);
    void goTo(ImportStep step);
    void enterChoicePage(ImportStep step);
    void choiceChanged(ImportStep step);
    void setChoiceLabel(ImportStep step);
    void nameBoxChanged();
    // Says which of the preview's numbers the database has already.
    void showExistingNumbers();
    BoxLines boxLines() const;
    QString objectName(ImportStep step, const QString &role = QString()) const;

    const ImportKind &m_kind;
    DataModule &m_dmod;
    ImportHost &m_host;
    ImportChoices &m_choices;
    ImportUndoBar &m_undoBar;

    QTabWidget *m_steps = nullptr;
    QMap<ImportStep, QWidget *> m_pages;
    QMap<ImportStep, KeyedComboBox *> m_combos;
    QMap<ImportStep, QLabel *> m_status;
    QMap<ImportStep, QPushButton *> m_next;
    QList<QPlainTextEdit *> m_boxes;
    QLabel *m_autoLabel = nullptr;
    QLabel *m_firstLabel = nullptr;
    QTableView *m_grid = nullptr;
    PreviewModel *m_model = nullptr;
    QProgressBar *m_progress = nullptr;
    QLabel *m_beyondLabel = nullptr;
    QLabel *m_existingLabel = nullptr;
    QLabel *m_tableLabel = nullptr;
    PreviewTable m_preview;

    // The file read last, and which box each of its headings goes to.
    QWidget *m_fileBar = nullptr;
    QLabel *m_fileLabel = nullptr;
    QComboBox *m_encoding = nullptr;
    QComboBox *m_separator = nullptr;
    QWidget *m_columns = nullptr;
    QList<QComboBox *> m_columnCombos;
    QString m_filePath;
    SheetFile::Result m_file;
    std::vector<int> m_assignment;
};

// "Undo this import" on a kind's record page: offered after an import of the
// kind, until it is used, the next import replaces it or the page is left.
class ImportUndoBar : public QWidget
{
    Q_OBJECT
public:
    ImportUndoBar(const ImportKind &kind, DataModule &dmod, ImportHost &host, QWidget *parent = nullptr);

    void offer(const QList<int> &ids);
    void dismiss();
    const QList<int> &ids() const { return m_ids; }
    // The button's command: the Delete gate, a question naming the count,
    // then the rows of the import go in one transaction.
    void undo();

protected:
    void hideEvent(QHideEvent *event) override;

private:
    const ImportKind &m_kind;
    DataModule &m_dmod;
    ImportHost &m_host;
    QLabel *m_label;
    QList<int> m_ids;
};

} // namespace brevanta
