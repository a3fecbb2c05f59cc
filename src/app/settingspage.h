#pragma once

#include "core/kind.h"

#include <QWidget>

class QTabWidget;

namespace brevanta
{

class AccountsPage;
class ImportWizards;
class PageHost;
class ReferenceListPage;

// The Settings page: the side pictures and its own page control with the
// start page and its links, the reference lists (ReferenceListPage), the
// user accounts and the column lists (settingslists.h), the import wizards
// and "What do you want to import?". It moves between its sub-pages itself.
class SettingsPage : public QWidget
{
    Q_OBJECT
public:
    // dialogOwner: the window that owns the account dialogs.
    SettingsPage(PageHost &host, ImportWizards &imports, QWidget *dialogOwner, QWidget *parent = nullptr);

    // A sub-page by its objectName.
    void showPage(const QString &name);
    QString currentPageName() const;

    // The kind's import wizard; its introduction page when fromStart.
    void showImportWizard(Kind kind, bool fromStart);
    // The kind's wizard back on its introduction page.
    void resetImportWizard(Kind kind);

signals:
    // "Search while typing" was ticked or cleared.
    void searchWhileTypingChanged(bool on);

private:
    QWidget *buildStartPage();
    QWidget *buildImportMainPage();

    ImportWizards &m_imports;
    QTabWidget *m_pages = nullptr;
};

} // namespace brevanta
