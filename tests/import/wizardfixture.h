// The import wizard tests' shared start: a main window on a fresh database
// with two species and two locations, and small helpers to press, pick and read.

#pragma once

#include "../app/startedshell.h"

#include "components/keyedcombobox.h"
#include "testworld.h"

#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>

// Registers Kind with Qt's meta-type system so that it can travel in a QVariant, as test data
// columns and queued signals need.
Q_DECLARE_METATYPE(brevanta::Kind)

namespace brevanta::importtest
{
using namespace brevanta::shelltest;

struct Started : StartedShell {
    // Seeds the fresh database before the shell starts: species IDs 1 and 2, location IDs 4 and 5.
    // strainWizardToFirstPage picks keys 1 and 4 from these rows.
    Started()
        : StartedShell([](TestWorld &w) {
              w.exec(QStringLiteral("INSERT INTO SPECIES (ID, NAME) VALUES (1, 'Yeast')"));
              w.exec(QStringLiteral("INSERT INTO SPECIES (ID, NAME) VALUES (2, 'E. coli')"));
              w.exec(QStringLiteral("INSERT INTO LOCATIONS (ID, TEXT) VALUES (4, 'Freezer A')"));
              w.exec(QStringLiteral("INSERT INTO LOCATIONS (ID, TEXT) VALUES (5, 'Shelf B')"));
          })
    {
    }
};

template <typename T = QWidget> inline T *child(QObject *root, const char *name)
{
    // findChild searches all descendants by object name and gives null when no child of that name
    // and type exists.
    return root->findChild<T *>(QLatin1String(name));
}

inline QString currentStep(MainWindow *fm, const char *pageControl)
{
    return child<QTabWidget>(fm, pageControl)->currentWidget()->objectName();
}

inline void press(MainWindow *fm, const char *button)
{
    auto *b = child<QPushButton>(fm, button);
    QVERIFY2(b, button);
    // A failed QVERIFY2 returns from press only, so a missing or disabled button records a failure
    // while the caller still runs on.
    QVERIFY2(b->isEnabled(), button);
    b->click();
}

inline void pick(KeyedComboBox *combo, int key)
{
    // A key not in the list gives index -1, which leaves the combo box with no current item.
    const int index = combo->keys()->indexOf(key);
    combo->setCurrentIndex(index);
    // setCurrentIndex alone does not emit activated, the user-action signal, so it is emitted here
    // for handlers that listen only to it.
    emit combo->activated(index);
}

inline QStringList boxLines(MainWindow *fm, const char *box)
{
    // An empty box still gives one line, an empty one.
    return child<QPlainTextEdit>(fm, box)->toPlainText().split(QLatin1Char('\n'));
}

inline QString fixture(const char *name)
{
    return QString::fromUtf8(QT_TESTCASE_SOURCEDIR) + QStringLiteral("/import/files/") + QLatin1String(name);
}

inline int count(TestWorld &w, const char *table)
{
    return w.scalar(QStringLiteral("SELECT COUNT(*) FROM ") + QLatin1String(table)).toInt();
}

// Species Yeast and location Freezer A chosen, the first page reached.
inline void strainWizardToFirstPage(MainWindow *fm)
{
    fm->importRecords(Kind::Strain);
    press(fm, "ImportPageIntroBegin");
    pick(child<KeyedComboBox>(fm, "SpeciesImportCB"), 1);
    press(fm, "ImportPageSpeciesNext");
    pick(child<KeyedComboBox>(fm, "LocationImportCB"), 4);
    press(fm, "ImportPageLocationNext");
    QCOMPARE(currentStep(fm, "PageControlStrainImport"), QStringLiteral("ImportPageFirst"));
}
} // namespace brevanta::importtest
