/*
 * Builds the Settings page: a column of picture buttons on the left and a tab widget of sub-pages
 * on the right. Each picture and each start-page link switches to the sub-page whose objectName
 * matches its target. Sub-pages are found by objectName, not by tab index, so showPage,
 * showImportWizard and currentPageName depend on every added widget carrying the name that the
 * link tables and import kinds use. The import wizards belong to ImportWizards and are only placed
 * in tabs here. The "Search while typing" box re-emits its toggle as searchWhileTypingChanged.
 */
#include "app/settingspage.h"

#include "app/brandedwindow.h"
#include "app/clicklabel.h"
#include "app/mainwindow_tables.h"
#include "app/referencelistpage.h"
#include "app/searchbar.h"
#include "app/settingslists.h"
#include "app/widgetmaking.h"
#include "import/importkinds.h"
#include "import/importwizards.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace brevanta
{

using ui::s;

SettingsPage::SettingsPage(PageHost &host, ImportWizards &imports, QWidget *dialogOwner, QWidget *parent)
    : QWidget(parent), m_imports(imports)
{
    setObjectName(QStringLiteral("Settingpage"));
    auto *layout = new QHBoxLayout(this);

    auto *pictures = new QVBoxLayout;
    // One picture per entry of shell::kSettingsLinks; each captures its target name by value, so
    // the click still knows it after the loop.
    for (const shell::SettingsLinkSpec &link : shell::kSettingsLinks) {
        auto *picture = new QToolButton(this);
        picture->setObjectName(s(link.picture));
        picture->setText(s(link.pictureCaption));
        picture->setAutoRaise(true);
        picture->setCursor(Qt::PointingHandCursor);
        picture->setFixedWidth(130);
        const QString target = s(link.target);
        connect(picture, &QToolButton::clicked, this, [this, target] { showPage(target); });
        pictures->addWidget(picture);
    }
    pictures->addStretch();
    layout->addLayout(pictures);

    m_pages = new QTabWidget(this);
    m_pages->setObjectName(QStringLiteral("SettingsPageControl"));
    m_pages->setDocumentMode(true);
    m_pages->addTab(buildStartPage(), QStringLiteral("Start page"));
    m_pages->addTab(new ReferenceListPage(shell::kReferencePages[0], host, this), QStringLiteral("Locations"));
    m_pages->addTab(new ReferenceListPage(shell::kReferencePages[1], host, this), QStringLiteral("Antibiotics"));
    m_pages->addTab(new AccountsPage(host, dialogOwner, this), QStringLiteral("User accounts"));
    m_pages->addTab(new ColumnsPage(host, this), QStringLiteral("Show/hide columns"));
    // One tab per import kind, in the order importKinds() returns them; each tab's widget is the
    // wizard ImportWizards holds for that kind.
    for (const ImportKind &kind : importKinds())
        m_pages->addTab(m_imports.wizard(kind.kind), s(kind.caption));
    m_pages->addTab(new ReferenceListPage(shell::kReferencePages[2], host, this), QStringLiteral("Species"));
    m_pages->addTab(buildImportMainPage(), QStringLiteral("Import Main"));
    layout->addWidget(m_pages, 1);
}

void SettingsPage::showPage(const QString &name)
{
    // Every tab is compared. With no match the current tab stays as it was, and with duplicate
    // names the last match wins.
    for (int i = 0; i < m_pages->count(); ++i)
        if (m_pages->widget(i)->objectName() == name)
            m_pages->setCurrentIndex(i);
}

QString SettingsPage::currentPageName() const
{
    // Empty when the tab widget has no current page, as when it holds no tabs.
    return m_pages->currentWidget() ? m_pages->currentWidget()->objectName() : QString();
}

void SettingsPage::showImportWizard(Kind kind, bool fromStart)
{
    // importKind(kind).page names the wizard's tab, so the wizard is already current when it is
    // reset.
    showPage(QLatin1String(importKind(kind).page));
    if (fromStart)
        resetImportWizard(kind);
}

void SettingsPage::resetImportWizard(Kind kind)
{
    // A kind without a wizard is passed over.
    if (ImportWizard *wizard = m_imports.wizard(kind))
        wizard->showIntro();
}

QWidget *SettingsPage::buildStartPage()
{
    QWidget *page = ui::namedPage("Startpage", this);
    auto *layout = new QGridLayout(page);
    layout->addWidget(ui::heading(QStringLiteral("What do you want to do?"), page), 0, 0, 1, 2);
    int row = 1;
    for (const shell::SettingsLinkSpec &link : shell::kSettingsLinks) {
        // Links with no link name keep their side picture but get no row on the start page.
        if (!link.link)
            continue;
        auto *label = new ClickLabel(s(link.linkCaption), page);
        label->setObjectName(s(link.link));
        const QString target = s(link.target);
        connect(label, &ClickLabel::clicked, this, [this, target] { showPage(target); });
        layout->addWidget(label, row, 0);
        layout->addWidget(new QLabel(s(link.description), page), row, 1);
        ++row;
    }
    // Off: a search runs on Enter, as it always has.
    QCheckBox *typing = branded::settingCheck("SearchWhileTypingCheck", QStringLiteral("Search while typing"),
                                              QStringLiteral("Search"), QStringLiteral("WhileTyping"), false, page);
    typing->setToolTip(QStringLiteral("Search a moment after each keystroke instead of on Enter"));
    // Ticked from SearchBar::searchesWhileTyping(), the same value the search bar reads.
    typing->setChecked(SearchBar::searchesWhileTyping());
    connect(typing, &QCheckBox::toggled, this, &SettingsPage::searchWhileTypingChanged);
    // After the loop, row is the first free row; ++row skips it and the next ++row stretches. With
    // three links, rows 1–3 hold links, row 4 stays empty, the box is in row 5 and row 6 takes the
    // spare height.
    layout->addWidget(typing, ++row, 0, 1, 2);
    ++row;
    layout->setColumnStretch(1, 1);
    layout->setRowStretch(row, 1);
    return page;
}

QWidget *SettingsPage::buildImportMainPage()
{
    QWidget *page = ui::namedPage("ImportMainPage", this);
    auto *layout = new QVBoxLayout(page);
    layout->addWidget(ui::heading(QStringLiteral("What do you want to import?"), page));
    auto *buttons = new QHBoxLayout;
    // One button per entry of kImportMainButtons; each captures its own kind by value.
    for (const shell::KindItemSpec &spec : shell::kImportMainButtons) {
        const Kind kind = spec.kind;
        QPushButton *button = ui::makeButton(spec.name, s(spec.caption), page);
        // The strain wizard stays where it was left.
        connect(button, &QPushButton::clicked, this, [this, kind] { showImportWizard(kind, kind != Kind::Strain); });
        buttons->addWidget(button);
    }
    buttons->addStretch();
    layout->addLayout(buttons);
    layout->addStretch();
    return page;
}

} // namespace brevanta
