#pragma once

// Helpers for the GUI tests of the shell and the accounts: log in through the
// real dialog, start the main window, answer modal dialogs, press controls.

#include "app/clicklabel.h"
#include "app/helpcommands.h"
#include "app/mainwindow.h"
#include "app/welcomewindow.h"
#include "browse/gridsetting.h"
#include "browse/recordgrid.h"
#include "data/datamodule.h"
#include "users/logindialog.h"
#include "users/session.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QPointer>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>

namespace brevanta
{
namespace shelltest
{

// Test databases in a memory file system when there is one: creating a
// Firebird database on disk waits for the disk several times per world.
inline void useFastTempFolder()
{
    const QFileInfo shm(QStringLiteral("/dev/shm"));
    if (shm.isDir() && shm.isWritable())
        qputenv("TMPDIR", QByteArrayLiteral("/dev/shm"));
}

// Runs fn on the next modal dialog of type D, once it is shown by exec().
// fn must close the dialog. Returns a flag that tells whether fn ran.
template <typename D> std::shared_ptr<bool> onModal(std::function<void(D *)> fn)
{
    auto ran = std::make_shared<bool>(false);
    auto *timer = new QTimer(QCoreApplication::instance());
    timer->setInterval(5);
    QObject::connect(timer, &QTimer::timeout, [timer, fn, ran] {
        auto *dialog = qobject_cast<D *>(QApplication::activeModalWidget());
        if (!dialog || !dialog->isVisible())
            return;
        timer->stop();
        timer->deleteLater();
        *ran = true;
        fn(dialog);
    });
    timer->start();
    return ran;
}

// Stops every modal driver that did not run (a dialog that never opened).
inline void stopDrivers()
{
    for (QObject *o : QCoreApplication::instance()->children())
        if (auto *t = qobject_cast<QTimer *>(o))
            delete t;
}

// Fills and submits the real log-in dialog, shown non-modally.
inline bool logIn(DataModule &dmod, QLabel *versionLabel, const QString &name, const QString &password)
{
    LoginDialog login(dmod, versionLabel);
    login.show();
    login.usernameCB()->setEditText(name);
    login.passwordEdit()->clear();
    QTest::keyClicks(login.passwordEdit(), password);
    QTest::mouseClick(login.findChild<QAbstractButton *>(QStringLiteral("SaveButton")), Qt::LeftButton);
    return login.result() == QDialog::Accepted && !login.isVisible();
}

// Lets the event loop run until the rows the start left for later are read.
inline bool waitForRows(DataModule &dmod)
{
    return QTest::qWaitFor([&] { return dmod.holdsAllRows(); }, 60000);
}

// A main window after a real log-in and its start-up sequence; the rows read
// after the window shows are all there unless whileRowsArrive.
inline std::unique_ptr<MainWindow> startShell(DataModule &dmod, const QString &name, const QString &password,
                                              bool whileRowsArrive = false)
{
    session().reset();
    auto fm = std::make_unique<MainWindow>(dmod);
    if (!logIn(dmod, fm->versionLabel(), name, password))
        return nullptr;
    fm->start();
    if (!whileRowsArrive)
        dmod.readAllRows(); // at once: the events after the start stay where they were
    return fm;
}

// Makes the pages holding w current, up to the window.
inline void reveal(QWidget *w)
{
    for (QWidget *child = w, *parent = w->parentWidget(); parent; child = parent, parent = parent->parentWidget())
        if (auto *stack = qobject_cast<QStackedWidget *>(parent))
            stack->setCurrentWidget(child);
}

// Presses the control of that objectName: clicks a button or link label
// (showing its page first unless asIs), triggers a menu item.
inline bool activate(QObject *root, const QString &name, bool asIs = false)
{
    QObject *o = root->findChild<QObject *>(name);
    if (auto *action = qobject_cast<QAction *>(o)) {
        action->trigger();
        return true;
    }
    auto *w = qobject_cast<QWidget *>(o);
    if (!w)
        return false;
    if (!asIs)
        reveal(w);
    if (auto *edit = qobject_cast<QLineEdit *>(w)) {
        QTest::keyClick(edit, Qt::Key_Return);
        return true;
    }
    if (auto *combo = qobject_cast<QComboBox *>(w)) {
        QTest::keyClick(combo, Qt::Key_Down);
        return true;
    }
    QTest::mouseClick(w, Qt::LeftButton, Qt::NoModifier, w->rect().center());
    return true;
}

} // namespace shelltest
} // namespace brevanta
