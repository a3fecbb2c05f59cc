/*
 * Reads, strips and assigns the & mnemonics of menu captions. markActions works one menu level at
 * a time. It first collects the letters that existing marks already claim, then marks each
 * unmarked item with a free letter, and then descends into each sub-menu. So uniqueness holds
 * within one menu, not across menus.
 */
#include "components/mnemonics.h"

#include <QAction>
#include <QList>
#include <QMenu>
#include <QMenuBar>
#include <QSet>

namespace brevanta
{

namespace
{

// The position in caption of the letter to mark, or -1 when every one is taken.
int freeLetter(const QString &caption, const QSet<QChar> &taken)
{
    // First letters of words, then any letter or digit.
    for (int i = 0; i < caption.size(); ++i) {
        // Any character that is not a letter or digit, including an escaped &, starts a new word.
        const bool wordStart = i == 0 || !caption.at(i - 1).isLetterOrNumber();
        if (wordStart && caption.at(i).isLetterOrNumber() && !taken.contains(caption.at(i).toLower()))
            return i;
    }
    for (int i = 0; i < caption.size(); ++i)
        if (caption.at(i).isLetterOrNumber() && !taken.contains(caption.at(i).toLower()))
            return i;
    return -1;
}

void markActions(const QList<QAction *> &actions)
{
    QSet<QChar> taken;
    for (QAction *a : actions) {
        const QChar c = mnemonicOf(a->text());
        if (!c.isNull())
            taken.insert(c);
    }
    for (QAction *a : actions) {
        if (a->isSeparator() || a->text().isEmpty() || !mnemonicOf(a->text()).isNull())
            continue;
        QString caption = a->text();
        // Literal ampersands are doubled first, so they stay plain text once the mnemonic mark is
        // added. For example, "Save & close" becomes "Save && close" and then "&Save && close".
        caption.replace(QLatin1Char('&'), QStringLiteral("&&"));
        const int at = freeLetter(caption, taken);
        if (at < 0)
            continue;
        taken.insert(caption.at(at).toLower());
        caption.insert(at, QLatin1Char('&'));
        a->setText(caption);
    }
    for (QAction *a : actions)
        if (a->menu())
            addMnemonics(*a->menu());
}

} // namespace

QChar mnemonicOf(const QString &caption)
{
    // The loop stops one short of the end, because a trailing & has nothing to mark.
    for (int i = 0; i + 1 < caption.size(); ++i) {
        if (caption.at(i) != QLatin1Char('&'))
            continue;
        if (caption.at(i + 1) != QLatin1Char('&'))
            return caption.at(i + 1).toLower();
        ++i; // "&&" is a plain ampersand
    }
    return {};
}

QString withoutMnemonic(const QString &caption)
{
    QString out;
    out.reserve(caption.size());
    for (int i = 0; i < caption.size(); ++i) {
        // An & is dropped and the character after it is kept as is, so "&&" yields one "&". A
        // trailing & is kept.
        if (caption.at(i) == QLatin1Char('&') && i + 1 < caption.size())
            ++i;
        out += caption.at(i);
    }
    return out;
}

void addMnemonics(QMenuBar &bar)
{
    markActions(bar.actions());
}

void addMnemonics(QMenu &menu)
{
    markActions(menu.actions());
}

} // namespace brevanta
