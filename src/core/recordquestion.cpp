#include "core/recordquestion.h"

namespace brevanta
{

QString recordQuestion(const QString &question, const QList<std::pair<QString, QString>> &naming)
{
    QString text = question;
    // The blank line comes only with naming lines; with an empty list the question is returned as
    // it stands.
    if (!naming.isEmpty())
        text += QLatin1Char('\n');
    for (const auto &[caption, value] : naming)
        text +=
            QLatin1Char('\n') + caption + QStringLiteral(": ") + (value.isEmpty() ? QStringLiteral("(empty)") : value);
    return text;
}

} // namespace brevanta
