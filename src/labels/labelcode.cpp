/*
 * Writes and reads the text a label's code carries: a prefix, the kind's letter, then the number,
 * with the species ID before it for strains. One letter table serves both directions. parse
 * accepts only the shapes text can write, apart from letter case and blanks around the text.
 */
#include "labels/labelcode.h"

#include <QRegularExpression>

namespace brevanta
{

namespace
{

struct Letter {
    Kind kind;
    char letter;
};
constexpr Letter kLetters[] = {
    {Kind::Strain, 'S'}, {Kind::Plasmid, 'P'}, {Kind::Oligo, 'O'}, {Kind::Antibody, 'A'}, {Kind::Inventory, 'I'},
};

} // namespace

QChar labelCodeLetter(Kind kind)
{
    for (const Letter &l : kLetters)
        if (l.kind == kind)
            return QLatin1Char(l.letter);
    return {};
}

QString LabelCode::text() const
{
    // Strain 42 of species 3 gives BRV:S:3:42; plasmid 7 gives BRV:P:7.
    const QString head = QStringLiteral("BRV:") + labelCodeLetter(kind) + QLatin1Char(':');
    if (kind == Kind::Strain)
        return head + QString::number(speciesId) + QLatin1Char(':') + QString::number(number);
    return head + QString::number(number);
}

bool LabelCode::looksLikeCode(const QString &text)
{
    // Checks the prefix only, so "BRV:X" passes here yet fails parse.
    return text.trimmed().startsWith(QLatin1String("BRV:"), Qt::CaseInsensitive);
}

std::optional<LabelCode> LabelCode::parse(const QString &text)
{
    // At most nine digits per number, so toInt cannot overflow an int.
    static const QRegularExpression re(QStringLiteral("^BRV:([SPOAI]):(?:(\\d{1,9}):)?(\\d{1,9})$"),
                                       QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = re.match(text.trimmed());
    if (!m.hasMatch())
        return std::nullopt;
    const QChar letter = m.captured(1).at(0).toUpper();
    LabelCode code;
    bool found = false;
    for (const Letter &l : kLetters)
        if (QLatin1Char(l.letter) == letter) {
            code.kind = l.kind;
            found = true;
        }
    const bool hasSpecies = !m.captured(2).isEmpty();
    // Strains name their species; no other kind does.
    if (!found || hasSpecies != (code.kind == Kind::Strain))
        return std::nullopt;
    code.speciesId = hasSpecies ? m.captured(2).toInt() : 0;
    code.number = m.captured(3).toInt();
    return code;
}

} // namespace brevanta
