#pragma once

#include "core/prompter.h"

namespace brevanta
{

// The prompter of the running program: real modal Qt dialogs.
class QtPrompter : public Prompter
{
public:
    void message(const QString &text) override;
    void error(const QString &text) override;
    bool question(const QString &text) override;
    int choice(const QString &text, const QStringList &buttons) override;
    std::optional<QString> textPrompt(const QString &caption, const QString &prompt, const QString &initial,
                                      bool password) override;
    std::optional<Secret> passwordPrompt(const QString &caption, const QString &prompt) override;
    std::optional<QString> saveFile(const FileDialog &dialog) override;
    std::optional<QString> openFile(const FileDialog &dialog) override;
    std::optional<QStringList> openFiles(const FileDialog &dialog) override;
    std::optional<ExportOptions> exportOptions(const QString &format) override;
    bool openUrl(const QString &url) override;
    bool startProgram(const QString &program, const QStringList &arguments) override;
    std::unique_ptr<WorkProgress> progress(const QString &title) override;

    // "Brevanta database|*.fdb" -> "Brevanta database (*.fdb)"; a description
    // that ends in its patterns keeps them once: "CSV files (*.csv)|*.csv" ->
    // "CSV files (*.csv)".
    static QString qtFilter(const QString &designFilter);
};

} // namespace brevanta
