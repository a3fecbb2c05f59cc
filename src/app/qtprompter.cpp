/*
 * Implements the prompter with modal Qt dialogs parented to the active window and titled with the
 * application's display name. The three file choices share one helper that returns the chosen
 * paths, or nothing on cancel. The single-file calls reduce that list to its first entry. The
 * password and export dialogs are built by hand and read their widgets only after an accepted
 * exec. qtFilter converts a pipe-separated filter into Qt's format, and progress returns a box
 * that keeps the window responsive between steps.
 */
#include "app/qtprompter.h"

#include <QApplication>
#include <QCheckBox>
#include <QDesktopServices>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QProcess>
#include <QProgressDialog>
#include <QPushButton>
#include <QRadioButton>
#include <QUrl>
#include <QVBoxLayout>

namespace brevanta
{

namespace
{
QWidget *parentWindow()
{
    // Null when no window of the application is active; the dialogs then show without a parent.
    return QApplication::activeWindow();
}
QString title()
{
    return QApplication::applicationDisplayName();
}

std::optional<QStringList> runFileDialog(const Prompter::FileDialog &d, QFileDialog::AcceptMode mode,
                                         bool several = false)
{
    QFileDialog dlg(parentWindow(), d.title, d.folder, QtPrompter::qtFilter(d.filter));
    dlg.setAcceptMode(mode);
    // Saving accepts any typed name, while opening needs existing files, and several files only
    // when asked for.
    dlg.setFileMode(mode == QFileDialog::AcceptSave ? QFileDialog::AnyFile
                    : several                       ? QFileDialog::ExistingFiles
                                                    : QFileDialog::ExistingFile);
    dlg.setDefaultSuffix(d.defaultSuffix);
    // Qt asks before overwriting by default; this option turns that off.
    if (!d.confirmOverwrite)
        dlg.setOption(QFileDialog::DontConfirmOverwrite);
    if (!d.fileName.isEmpty())
        dlg.selectFile(d.fileName);
    // Cancel or closing the dialog gives nullopt, which callers can tell apart from an accepted
    // dialog.
    if (dlg.exec() != QDialog::Accepted)
        return std::nullopt;
    return dlg.selectedFiles();
}

std::optional<QString> firstFile(const std::optional<QStringList> &files)
{
    if (!files)
        return std::nullopt;
    // An accepted dialog with nothing selected gives an empty string rather than nullopt, so
    // callers can still tell it from a cancel.
    return files->isEmpty() ? QString() : files->first();
}
// OK and Cancel at the foot of a dialog, accepting or rejecting it.
void addOkCancel(QDialog &dlg, QBoxLayout &layout)
{
    // The dialog owns the buttons. They are appended, so callers add them after everything else to
    // keep them at the foot.
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dlg);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dlg, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dlg, &QDialog::reject);
    layout.addWidget(buttons);
}
} // namespace

void QtPrompter::message(const QString &text)
{
    QMessageBox::information(parentWindow(), title(), text);
}

void QtPrompter::error(const QString &text)
{
    QMessageBox::critical(parentWindow(), title(), text);
}

bool QtPrompter::question(const QString &text)
{
    // Any answer other than Yes, including closing the box, counts as No.
    return QMessageBox::question(parentWindow(), title(), text, QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
}

int QtPrompter::choice(const QString &text, const QStringList &buttons)
{
    QMessageBox box(QMessageBox::Question, title(), text, QMessageBox::NoButton, parentWindow());
    QList<QAbstractButton *> made;
    for (const QString &caption : buttons)
        made << box.addButton(caption, QMessageBox::ActionRole);
    if (!made.isEmpty())
        box.setDefaultButton(qobject_cast<QPushButton *>(made.first()));
    box.exec();
    // The index of the clicked caption, or -1 when clickedButton is none of them; an empty button
    // list always gives -1.
    return static_cast<int>(made.indexOf(box.clickedButton()));
}

std::optional<QString> QtPrompter::textPrompt(const QString &caption, const QString &prompt, const QString &initial,
                                              bool password)
{
    bool ok = false;
    const QString text = QInputDialog::getText(parentWindow(), caption, prompt,
                                               password ? QLineEdit::Password : QLineEdit::Normal, initial, &ok);
    // ok is false only on cancel, so an accepted empty text is still returned as a value.
    if (!ok)
        return std::nullopt;
    return text;
}

std::optional<Prompter::Secret> QtPrompter::passwordPrompt(const QString &caption, const QString &prompt)
{
    QDialog dlg(parentWindow());
    dlg.setObjectName(QStringLiteral("PasswordPromptDialog"));
    dlg.setWindowTitle(caption);
    auto *layout = new QVBoxLayout(&dlg);
    layout->addWidget(new QLabel(prompt, &dlg));
    auto *edit = new QLineEdit(&dlg);
    edit->setObjectName(QStringLiteral("PasswordEdit"));
    edit->setEchoMode(QLineEdit::Password);
    layout->addWidget(edit);
    auto *remember =
        new QCheckBox(QStringLiteral("Remember (stored in the settings file, readable by you only)"), &dlg);
    remember->setObjectName(QStringLiteral("RememberBox"));
    layout->addWidget(remember);
    addOkCancel(dlg, *layout);
    if (dlg.exec() != QDialog::Accepted)
        return std::nullopt;
    // Only reports whether the box was ticked; this function stores nothing.
    return Secret{edit->text(), remember->isChecked()};
}

std::optional<QString> QtPrompter::saveFile(const FileDialog &dialog)
{
    return firstFile(runFileDialog(dialog, QFileDialog::AcceptSave));
}

std::optional<QString> QtPrompter::openFile(const FileDialog &dialog)
{
    return firstFile(runFileDialog(dialog, QFileDialog::AcceptOpen));
}

std::optional<QStringList> QtPrompter::openFiles(const FileDialog &dialog)
{
    return runFileDialog(dialog, QFileDialog::AcceptOpen, true);
}

std::optional<Prompter::ExportOptions> QtPrompter::exportOptions(const QString &format)
{
    QDialog dlg(parentWindow());
    dlg.setObjectName(QStringLiteral("ExportOptionsDialog"));
    dlg.setWindowTitle(QStringLiteral("Export to ") + format);
    auto *layout = new QVBoxLayout(&dlg);
    auto *all = new QRadioButton(QStringLiteral("&All pages"), &dlg);
    auto *current = new QRadioButton(QStringLiteral("&Current page"), &dlg);
    auto *listed = new QRadioButton(QStringLiteral("&Pages:"), &dlg);
    auto *pages = new QLineEdit(&dlg);
    pages->setPlaceholderText(QStringLiteral("1-3, 5"));
    auto *open = new QCheckBox(QStringLiteral("&Open the file after export"), &dlg);
    all->setObjectName(QStringLiteral("ExportAllPages"));
    current->setObjectName(QStringLiteral("ExportCurrentPage"));
    listed->setObjectName(QStringLiteral("ExportListedPages"));
    pages->setObjectName(QStringLiteral("ExportPages"));
    open->setObjectName(QStringLiteral("ExportOpenAfterwards"));
    all->setChecked(true);
    // textEdited fires on user edits but not on setText, so typing a page list selects "Pages:" by
    // itself.
    QObject::connect(pages, &QLineEdit::textEdited, listed, [listed] { listed->setChecked(true); });
    layout->addWidget(all);
    layout->addWidget(current);
    auto *row = new QHBoxLayout;
    row->addWidget(listed);
    row->addWidget(pages, 1);
    layout->addLayout(row);
    layout->addWidget(open);
    addOkCancel(dlg, *layout);
    if (dlg.exec() != QDialog::Accepted)
        return std::nullopt;
    ExportOptions options;
    // The radios share the dialog as parent and are auto-exclusive, so exactly one is checked. The
    // order of the tests does not change the result.
    options.pages = listed->isChecked()    ? ExportOptions::Pages::Listed
                    : current->isChecked() ? ExportOptions::Pages::Current
                                           : ExportOptions::Pages::All;
    // The page text is returned even when Listed is not chosen.
    options.listed = pages->text();
    options.openAfterwards = open->isChecked();
    return options;
}

bool QtPrompter::openUrl(const QString &url)
{
    // fromUserInput accepts a bare host name or local path as well as a full URL.
    return QDesktopServices::openUrl(QUrl::fromUserInput(url));
}

bool QtPrompter::startProgram(const QString &program, const QStringList &arguments)
{
    // Returns whether the program started; the call does not wait for it to finish.
    return QProcess::startDetached(program, arguments);
}

QString QtPrompter::qtFilter(const QString &designFilter)
{
    // Parts pair up as description then patterns. For example, "Text|*.txt;*.log|All|*.*" gives
    // "Text (*.txt *.log);;All (*.*)". An odd last part with no patterns is dropped because i + 1
    // must stay below the size.
    const QStringList parts = designFilter.split(QLatin1Char('|'));
    QStringList filters;
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        const QString patterns =
            QStringLiteral("(") + QString(parts[i + 1]).replace(QLatin1Char(';'), QLatin1Char(' ')) + QLatin1Char(')');
        // A description that shows its patterns already ("CSV files (*.csv)") keeps them once.
        const QString description = parts[i].trimmed();
        filters << (description.endsWith(patterns) ? description : description + QLatin1Char(' ') + patterns);
    }
    return filters.join(QStringLiteral(";;"));
}

namespace
{
// A window-modal progress box: "Page x of y" and Cancel. It shows after a
// second of work; each step lets the window repaint and take the Cancel.
class DialogProgress : public WorkProgress
{
public:
    // The range is 0 to 1 until the first step sets the real total.
    explicit DialogProgress(const QString &title) : m_box(QString(), QStringLiteral("Cancel"), 0, 1, parentWindow())
    {
        m_box.setWindowTitle(title);
        m_box.setWindowModality(Qt::WindowModal);
        m_box.setMinimumDuration(1000);
        // Without auto reset and auto close, reaching the maximum leaves the box and its canceled
        // flag in place. The last step can therefore still see a Cancel.
        m_box.setAutoReset(false);
        m_box.setAutoClose(false);
        m_box.setValue(0);
    }
    bool step(int done, int total) override
    {
        // The total may change between steps, and the maximum follows it.
        if (m_box.maximum() != total)
            m_box.setMaximum(total);
        // Text given through setText replaces the page count for every later step.
        m_box.setLabelText(m_text.isEmpty() ? QStringLiteral("Page %1 of %2").arg(done).arg(total) : m_text);
        m_box.setValue(done); // shows the box when due
        // The window repaints; until the box shows, no clicks or keys start other work meanwhile.
        QCoreApplication::processEvents(m_box.isVisible() ? QEventLoop::AllEvents : QEventLoop::ExcludeUserInputEvents);
        // False tells the caller to stop the work.
        return !m_box.wasCanceled();
    }
    void setText(const QString &text) override { m_text = text; }

private:
    QProgressDialog m_box;
    QString m_text;
};
} // namespace

std::unique_ptr<WorkProgress> QtPrompter::progress(const QString &title)
{
    // Each call makes a new box, which disappears when the returned object is destroyed.
    return std::make_unique<DialogProgress>(title);
}

} // namespace brevanta
