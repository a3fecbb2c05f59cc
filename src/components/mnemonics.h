#pragma once

#include <QString>

class QMenu;
class QMenuBar;

namespace brevanta
{

// Gives every item of a menu bar, and of each menu and sub-menu under it, an
// Alt mnemonic ("&File", "&Tools") unique within its menu: the first letter
// of a word not yet taken, else any letter or digit not yet taken. Items
// that already carry one keep it.
void addMnemonics(QMenuBar &bar);
void addMnemonics(QMenu &menu);

// A caption without its mnemonic marks ("&Save && close" gives "Save & close").
QString withoutMnemonic(const QString &caption);

// The mnemonic character of a caption, lower case; a null QChar when none.
QChar mnemonicOf(const QString &caption);

} // namespace brevanta
