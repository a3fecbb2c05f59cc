#include "scriptedprompter.h"

namespace brevanta
{

void ScriptedPrompter::message(const QString &text)
{
    shown.append({QStringLiteral("message"), text});
}

void ScriptedPrompter::error(const QString &text)
{
    shown.append({QStringLiteral("error"), text});
}

bool ScriptedPrompter::question(const QString &text)
{
    shown.append({QStringLiteral("question"), text});
    if (answers.isEmpty()) {
        ++unanswered;
        return false;
    }
    return answers.takeFirst();
}

std::optional<QString> ScriptedPrompter::textPrompt(const QString &caption, const QString &prompt, const QString &,
                                                    bool)
{
    shown.append({QStringLiteral("prompt"), caption + QStringLiteral(": ") + prompt});
    if (textAnswers.isEmpty()) {
        ++unanswered;
        return std::nullopt;
    }
    return textAnswers.takeFirst();
}

std::optional<QString> ScriptedPrompter::saveFile(const FileDialog &dialog)
{
    shown.append({QStringLiteral("save"), dialog.title});
    fileDialogs.append(dialog);
    if (fileAnswers.isEmpty()) {
        ++unanswered;
        return std::nullopt;
    }
    return fileAnswers.takeFirst();
}

std::optional<QString> ScriptedPrompter::openFile(const FileDialog &dialog)
{
    shown.append({QStringLiteral("open"), dialog.title});
    fileDialogs.append(dialog);
    if (fileAnswers.isEmpty()) {
        ++unanswered;
        return std::nullopt;
    }
    return fileAnswers.takeFirst();
}

bool ScriptedPrompter::openUrl(const QString &url)
{
    shown.append({QStringLiteral("url"), url});
    return true;
}

bool ScriptedPrompter::startProgram(const QString &program, const QStringList &arguments)
{
    shown.append({QStringLiteral("program"), program + QLatin1Char(' ') + arguments.join(QLatin1Char(' '))});
    return true;
}

QStringList ScriptedPrompter::texts(const QString &kind) const
{
    QStringList out;
    for (const Shown &s : shown)
        if (s.kind == kind)
            out << s.text;
    return out;
}

} // namespace brevanta
