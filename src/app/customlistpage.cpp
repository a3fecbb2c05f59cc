/*
 * Builds one custom list page from its spec: a heading, a grid made by the host, and a row of
 * Remove, Print and Clear buttons, with the host adding a labels button beside Print. Each command
 * acts on the host's custom lists for the page's kind. Print and the grid's popup both use the
 * print menu found for that kind, and the Delete key on the grid clicks Remove.
 */
#include "app/customlistpage.h"

#include "app/pagehost.h"
#include "app/widgetmaking.h"
#include "browse/recordgrid.h"
#include "components/relativefont.h"
#include "reports/printmenus.h"
#include "reports/reportcommands.h"

#include <QCursor>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>

namespace brevanta
{

CustomListPage::CustomListPage(const shell::CustomPageSpec &spec, PageHost &host, QWidget *parent)
    : QWidget(parent), m_host(host), m_kind(spec.kind)
{
    setObjectName(ui::s(spec.page));
    auto *layout = new QVBoxLayout(this);
    auto *header = new QLabel(QStringLiteral("Custom list: ") + ui::s(spec.menuCaption), this);
    setRelativeFont(header, 1.25);
    layout->addWidget(header);
    m_grid = host.makeGrid(spec.grid, this);
    layout->addWidget(m_grid, 1);
    QPushButton *printButton = nullptr;
    // commandRow stores the Remove and Print buttons through the pointers given, so m_remove and
    // printButton are set before the lines below use them.
    QHBoxLayout *row = ui::commandRow(
        this, {
                  {spec.removeButton, "Remove", [this] { removeCurrent(); }, &m_remove,
                   "Remove the record from the custom list (Delete)"},
                  {spec.print, "Print", [this] { print(); }, &printButton, "Print or export the custom list"},
                  {spec.clear, "Clear list", [this] { clear(); }, nullptr, "Remove every record from the custom list"},
              });
    host.addLabelsButton(*row, *printButton, m_kind, true);
    layout->addLayout(row);
    connect(m_grid, &RecordGrid::deleteKeyReleased, m_remove, &QPushButton::click);
    // When the kind has no print menu, the grid gets no popup and print() does nothing.
    if (const PrintMenuSpec *menu = printMenuFor(m_kind, true))
        m_grid->setPopupMenu(host.reports().menu(printMenuIndex(*menu)));
}

void CustomListPage::removeCurrent()
{
    m_host.customLists().removeCurrent(m_kind);
}

void CustomListPage::print()
{
    if (const PrintMenuSpec *menu = printMenuFor(m_kind, true))
        m_host.reports().menu(printMenuIndex(*menu))->popup(QCursor::pos());
}

void CustomListPage::clear()
{
    m_host.customLists().clear(m_kind);
}

} // namespace brevanta
