/*
 * Holds the one installed Prompter behind prompter(). It also gives the base class fallbacks built
 * on its pure methods: password prompts through textPrompt, multi-file opening through openFile,
 * and progress that shows nothing.
 */
#include "core/prompter.h"

#include <QtGlobal>

namespace brevanta
{

namespace
{
// Not owned here: setPrompter only swaps the pointer, and the caller keeps the old one it returns,
// for example to restore it.
Prompter *g_prompter = nullptr;
}

std::optional<Prompter::Secret> Prompter::passwordPrompt(const QString &caption, const QString &prompt)
{
    const std::optional<QString> text = textPrompt(caption, prompt, QString(), true);
    if (!text)
        return std::nullopt;
    return Secret{*text, false};
}

std::optional<QStringList> Prompter::openFiles(const FileDialog &dialog)
{
    const std::optional<QString> file = openFile(dialog);
    if (!file)
        return std::nullopt;
    return file->isEmpty() ? QStringList() : QStringList{*file};
}

Prompter &prompter()
{
    if (!g_prompter)
        qFatal("Brevanta: no dialog interface is installed");
    return *g_prompter;
}

Prompter *setPrompter(Prompter *p)
{
    Prompter *before = g_prompter;
    g_prompter = p;
    return before;
}

namespace
{
class SilentProgress : public WorkProgress
{
public:
    bool step(int, int) override { return true; }
};
} // namespace

std::unique_ptr<WorkProgress> Prompter::progress(const QString &)
{
    return std::make_unique<SilentProgress>();
}

} // namespace brevanta
