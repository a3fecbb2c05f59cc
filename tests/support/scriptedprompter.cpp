/*
 * Implements the test prompter: each dialog method records what it would show in shown, calls
 * onShown, then takes the next scripted answer from its own list, counting unanswered when that
 * list is empty. Progress boxes record only their titles and cancel by step number.
 */
#include "scriptedprompter.h"

namespace brevanta
{

// Runs the hook on the entry just appended, so it sees the box before the answer is taken.
void ScriptedPrompter::notify()
{
    if (onShown)
        onShown(shown.last());
}

void ScriptedPrompter::message(const QString &text)
{
    shown.append({QStringLiteral("message"), text});
    notify();
}

void ScriptedPrompter::error(const QString &text)
{
    shown.append({QStringLiteral("error"), text});
    notify();
}

bool ScriptedPrompter::question(const QString &text)
{
    shown.append({QStringLiteral("question"), text});
    notify();
    if (answers.isEmpty()) {
        ++unanswered;
        return false;
    }
    return answers.takeFirst();
}

int ScriptedPrompter::choice(const QString &text, const QStringList &buttons)
{
    // Buttons are recorded after the text: "Save?" with Yes and No becomes "Save?\n[Yes] [No]".
    shown.append({QStringLiteral("choice"),
                  text + QStringLiteral("\n[") + buttons.join(QStringLiteral("] [")) + QLatin1Char(']')});
    notify();
    if (choices.isEmpty()) {
        ++unanswered;
        return -1;
    }
    return choices.takeFirst();
}

std::optional<QString> ScriptedPrompter::textPrompt(const QString &caption, const QString &prompt, const QString &,
                                                    bool)
{
    shown.append({QStringLiteral("prompt"), caption + QStringLiteral(": ") + prompt});
    notify();
    if (textAnswers.isEmpty()) {
        ++unanswered;
        return std::nullopt;
    }
    return textAnswers.takeFirst();
}

std::optional<Prompter::Secret> ScriptedPrompter::passwordPrompt(const QString &caption, const QString &prompt)
{
    // The Remember answer is consumed even when the prompt is cancelled, so the two lists stay in
    // step.
    const std::optional<QString> text = textPrompt(caption, prompt, QString(), true);
    const bool remember = !rememberAnswers.isEmpty() && rememberAnswers.takeFirst();
    if (!text)
        return std::nullopt;
    return Secret{*text, remember};
}

std::optional<QString> ScriptedPrompter::saveFile(const FileDialog &dialog)
{
    shown.append({QStringLiteral("save"), dialog.title});
    notify();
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
    notify();
    fileDialogs.append(dialog);
    if (fileAnswers.isEmpty()) {
        ++unanswered;
        return std::nullopt;
    }
    return fileAnswers.takeFirst();
}

std::optional<QStringList> ScriptedPrompter::openFiles(const FileDialog &dialog)
{
    const std::optional<QString> answer = openFile(dialog);
    if (!answer)
        return std::nullopt;
    // "a\nb" gives two paths, and an empty answer gives an empty list rather than one empty path.
    return answer->isEmpty() ? QStringList() : answer->split(QLatin1Char('\n'));
}

std::optional<Prompter::ExportOptions> ScriptedPrompter::exportOptions(const QString &format)
{
    shown.append({QStringLiteral("options"), format});
    notify();
    // This case does not count as unanswered; a scripted nullopt cancels the dialog.
    if (exportAnswers.isEmpty())
        return ExportOptions();
    return exportAnswers.takeFirst();
}

bool ScriptedPrompter::openUrl(const QString &url)
{
    shown.append({QStringLiteral("url"), url});
    notify();
    // Nothing is opened or started; success is reported.
    return true;
}

bool ScriptedPrompter::startProgram(const QString &program, const QStringList &arguments)
{
    shown.append({QStringLiteral("program"), program + QLatin1Char(' ') + arguments.join(QLatin1Char(' '))});
    notify();
    return true;
}

namespace
{
class ScriptedProgress : public WorkProgress
{
public:
    explicit ScriptedProgress(ScriptedPrompter &p) : m_p(p) {}
    bool step(int done, int) override
    {
        ++m_p.progressSteps;
        // With cancelProgressAt 3, steps with done 0, 1 and 2 continue and the step with done 3
        // returns false; 0 or less never cancels. progressSteps counts the steps of every box.
        return m_p.cancelProgressAt <= 0 || done < m_p.cancelProgressAt;
    }

private:
    ScriptedPrompter &m_p;
};
} // namespace

std::unique_ptr<WorkProgress> ScriptedPrompter::progress(const QString &title)
{
    progressTitles << title;
    // Every box shares this prompter's cancel step and step counter.
    return std::make_unique<ScriptedProgress>(*this);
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
