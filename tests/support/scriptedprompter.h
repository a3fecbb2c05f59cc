#pragma once

#include "core/prompter.h"

#include <QList>
#include <QStringList>

#include <functional>

namespace brevanta
{

// The prompter of the tests: answers come from a script, every text shown is
// recorded. A question without a scripted answer is answered No, a choice box
// is closed without a button (-1, its buttons recorded after the text), a prompt or
// file dialog without one is cancelled; both are recorded as unanswered. An
// export's options dialog without one is accepted with its defaults.
class ScriptedPrompter : public Prompter
{
public:
    struct Shown {
        QString kind; // "message", "error", "question", "choice", "prompt", "save", "open", "options", "url", "program"
        QString text;
    };

    QList<Shown> shown;
    QList<bool> answers;                       // questions, in order
    QList<int> choices;                        // choice boxes: the button index, in order
    QList<std::optional<QString>> textAnswers; // text prompts, in order
    // Password prompts take their text from textAnswers and their "Remember"
    // box from here, in order (unticked when none is left).
    QList<bool> rememberAnswers;
    QList<std::optional<QString>> fileAnswers; // save and open dialogs, in order
    QList<FileDialog> fileDialogs;             // the dialogs as asked
    // Export options dialogs, in order; one without a scripted answer is
    // accepted as it opens (all pages, not opened afterwards).
    QList<std::optional<ExportOptions>> exportAnswers;
    int unanswered = 0;
    // Progress boxes: their titles, and the step at which the user presses
    // Cancel (0: never). Progress is not one of the texts shown.
    QStringList progressTitles;
    int cancelProgressAt = 0;
    int progressSteps = 0; // steps told to every box so far
    // Called after each text is recorded and before it is answered (a test
    // changes the world while a box is open: a share comes back, a server stops).
    std::function<void(const Shown &)> onShown;

    void message(const QString &text) override;
    void error(const QString &text) override;
    bool question(const QString &text) override;
    int choice(const QString &text, const QStringList &buttons) override;
    std::optional<QString> textPrompt(const QString &caption, const QString &prompt, const QString &initial,
                                      bool password) override;
    std::optional<Secret> passwordPrompt(const QString &caption, const QString &prompt) override;
    std::optional<QString> saveFile(const FileDialog &dialog) override;
    std::optional<QString> openFile(const FileDialog &dialog) override;
    // Takes the next file answer; several files in one answer are separated by line breaks.
    std::optional<QStringList> openFiles(const FileDialog &dialog) override;
    std::optional<ExportOptions> exportOptions(const QString &format) override;
    bool openUrl(const QString &url) override;
    bool startProgram(const QString &program, const QStringList &arguments) override;
    std::unique_ptr<WorkProgress> progress(const QString &title) override;

    QStringList texts(const QString &kind) const;
    QStringList messages() const { return texts(QStringLiteral("message")); }
    QStringList errors() const { return texts(QStringLiteral("error")); }
    QStringList questions() const { return texts(QStringLiteral("question")); }
    QString last() const { return shown.isEmpty() ? QString() : shown.last().text; }
    void clear() { shown.clear(); }

private:
    void notify();
};

} // namespace brevanta
