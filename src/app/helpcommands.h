#pragma once

#include "app/welcomewindow.h"

#include <QObject>
#include <QPointer>

class QStyle;
class QWidget;

namespace brevanta
{

class DataModule;
class PageHost;

// The "Video tutorials" and "Help" commands, the update check, the welcome
// window and the grids' look on systems that draw their themes badly.
class HelpCommands : public QObject
{
    Q_OBJECT
public:
    HelpCommands(PageHost &host, QWidget *window);

    void openTutorial(const QString &path);
    void openHomepage();
    void showAbout();
    // At start-up (reportUpToDate false) and from "Check for updates" (true).
    void checkForUpdates(bool reportUpToDate);
    void showWelcome();
    // The welcome window while it is open.
    WelcomeWindow *welcomeForm() const { return m_welcomeForm; }
    // The grids' classic look on this system, or on a system of that name.
    void adjustToPlatform();
    void adjustToPlatform(const QString &osName);

signals:
    // The about box's hidden label: the statement box is wanted.
    void statementBoxWanted();
    // The welcome window's import link.
    void importWanted();

private:
    PageHost &m_host;
    QWidget *m_window;
    QPointer<WelcomeWindow> m_welcomeForm;
    QStyle *m_classicStyle = nullptr; // the grids' classic look, once needed
};

} // namespace brevanta
