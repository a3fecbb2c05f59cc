/*
 * Decides whether a browse statement is a plain read of one table with at most one ORDER BY
 * column, and builds the statements a dataset runs from it. parse() strips trailing blank lines
 * and the order line. It refuses any word outside quotes that could join, group, limit or
 * subselect. fetchText() and rowsText() then reuse the base lines it kept.
 */
#include "data/browseshape.h"

#include <QRegularExpression>

namespace brevanta
{

namespace
{

// The words of a statement outside its quoted texts, upper case.
QStringList wordsOutsideQuotes(const QString &text)
{
    // A quote ends the current word, so in "NAME='A'" NAME is one word and A is skipped as quoted
    // text.
    QStringList words;
    QString word;
    bool quoted = false;
    for (const QChar c : text) {
        if (c == QLatin1Char('\'')) {
            quoted = !quoted; // a doubled quote toggles twice
            if (!word.isEmpty())
                words << word.toUpper();
            word.clear();
            continue;
        }
        if (quoted)
            continue;
        if (c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('$')) {
            word += c;
        } else if (!word.isEmpty()) {
            words << word.toUpper();
            word.clear();
        }
    }
    if (!word.isEmpty())
        words << word.toUpper();
    return words;
}

// Upper case outside quoted texts, every run of blanks as one blank.
QString normalized(const QString &text)
{
    QString out;
    bool quoted = false;
    bool blank = false;
    for (const QChar c : text) {
        if (c == QLatin1Char('\''))
            quoted = !quoted;
        if (!quoted && c.isSpace()) {
            blank = true;
            continue;
        }
        // Blanks are only remembered and put out once before the next character, so leading and
        // trailing blanks vanish: "  select *\n from t " becomes "SELECT * FROM T".
        if (blank && !out.isEmpty())
            out += QLatin1Char(' ');
        blank = false;
        out += quoted ? c : c.toUpper();
    }
    return out;
}

} // namespace

BrowseShape BrowseShape::parse(const QStringList &lines)
{
    static const QRegularExpression first(QStringLiteral(R"(^\s*SELECT\s+\*\s+FROM\s+([A-Za-z_][A-Za-z0-9_$]*)\s*$)"),
                                          QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression order(QStringLiteral(R"(^\s*ORDER\s+BY\s+([A-Za-z_][A-Za-z0-9_$]*)\s*$)"),
                                          QRegularExpression::CaseInsensitiveOption);
    BrowseShape shape;
    // Joining and splitting again turns a list item holding line breaks into several lines, so
    // first and last mean the true first and last lines.
    QStringList all = lines.join(QLatin1Char('\n')).split(QLatin1Char('\n'));
    while (!all.isEmpty() && all.last().trimmed().isEmpty())
        all.removeLast();
    if (all.isEmpty())
        return shape;
    const QRegularExpressionMatch m = first.match(all.first());
    if (!m.hasMatch())
        return shape;
    // The order line is only looked for after the first line, so a one-line statement stays
    // unordered.
    if (all.size() > 1) {
        const QRegularExpressionMatch o = order.match(all.last());
        if (o.hasMatch()) {
            shape.orderColumn = o.captured(1).toUpper();
            all.removeLast();
        }
    }
    static const QStringList refused = {
        QStringLiteral("ORDER"), QStringLiteral("GROUP"), QStringLiteral("HAVING"), QStringLiteral("UNION"),
        QStringLiteral("JOIN"),  QStringLiteral("FIRST"), QStringLiteral("SKIP"),   QStringLiteral("ROWS"),
        QStringLiteral("PLAN"),  QStringLiteral("FETCH"), QStringLiteral("OFFSET"), QStringLiteral("DISTINCT"),
        QStringLiteral("FOR"),   QStringLiteral("WITH"),  QStringLiteral("INTO"),   QStringLiteral("RETURNING")};
    // Only the lines after the first are searched, since the first line already matched the fixed
    // "SELECT * FROM table" form.
    const QStringList words = wordsOutsideQuotes(all.mid(1).join(QLatin1Char('\n')));
    for (const QString &w : words)
        // A subselect reads another table, whose changes no counter of this one shows.
        if (refused.contains(w) || w == QLatin1String("SELECT") || w == QLatin1String("FROM"))
            return BrowseShape();
    // A statement with an unclosed quote or a comment is left to the engine.
    if (all.join(QLatin1Char('\n')).count(QLatin1Char('\'')) % 2 != 0 ||
        all.join(QLatin1Char('\n')).contains(QStringLiteral("--")) ||
        all.join(QLatin1Char('\n')).contains(QStringLiteral("/*")) ||
        all.join(QLatin1Char('\n')).contains(QLatin1Char(';')))
        return BrowseShape();
    shape.simple = true;
    shape.table = m.captured(1).toUpper();
    shape.base = all;
    shape.baseKey = normalized(all.join(QLatin1Char('\n')));
    return shape;
}

QString BrowseShape::fetchText(const QString &original) const
{
    // Ordering by ID already gives one defined order, so nothing is added; "ORDER BY NAME" becomes
    // "ORDER BY NAME, ID".
    if (!simple || !ordered() || orderColumn == QLatin1String("ID"))
        return original;
    return base.join(QLatin1Char('\n')) + QStringLiteral("\nORDER BY ") + orderColumn + QStringLiteral(", ID");
}

QString BrowseShape::rowsText(const std::vector<int> &ids) const
{
    QString list;
    for (int id : ids) {
        if (!list.isEmpty())
            list += QLatin1Char(',');
        list += QString::number(id);
    }
    // The base is wrapped as a derived table, so its own WHERE still applies and the ID filter is
    // added outside it; ids 3 and 7 end in "BROWSE_ROWS.ID IN (3,7)".
    return QStringLiteral("SELECT * FROM (\n") + base.join(QLatin1Char('\n')) +
           QStringLiteral("\n) BROWSE_ROWS WHERE BROWSE_ROWS.ID IN (") + list + QLatin1Char(')');
}

} // namespace brevanta
