/*
 * Builds one record page with, from top to bottom, the optional header, the grid registered
 * through the host, a command row, and the optional undo bar. The row's buttons call the page's
 * KindCommands, and a "Labels.." button goes after Print. The grid's "+" and Delete keys click
 * this page's buttons, so they take the same path as a mouse click.
 */
#include "app/recordpage.h"

#include "app/pagehost.h"
#include "app/widgetmaking.h"
#include "browse/recordgrid.h"

#include <QPushButton>
#include <QVBoxLayout>

namespace brevanta
{

RecordPage::RecordPage(const shell::RecordPageSpec &spec, PageHost &host, QWidget *header, QWidget *undoBar,
                       QWidget *parent)
    : QWidget(parent), m_commands(host, spec.kind)
{
    setObjectName(ui::s(spec.page));
    auto *layout = new QVBoxLayout(this);
    if (header)
        layout->addWidget(header);
    // Stretch factor 1 gives the grid all spare height.
    m_grid = host.makeGrid(spec.grid, this);
    layout->addWidget(m_grid, 1);

    // The lambdas capture a pointer to the member, which lives as long as the page that owns the
    // buttons.
    KindCommands *c = &m_commands;
    QPushButton *print = nullptr;
    QHBoxLayout *row = ui::commandRow(
        this, {
                  {spec.add, "Add new", [c] { c->add(); }, nullptr, "Add a new record"},
                  {spec.edit, "Edit", [c] { c->edit(); }, nullptr, "Edit the selected record"},
                  {spec.duplicate, "Duplicate", [c] { c->duplicateSelection(); }, nullptr,
                   "Add copies of the selected records"},
                  {spec.print, "Print", [c] { c->print(); }, &print, "Print or export these records"},
                  {spec.remove, "Delete", [c] { c->remove(); }, &m_remove, "Delete the selected records (Delete)"},
                  {spec.addCustom, "(+) Custom list", [c] { c->addToCustomList(); }, &m_addCustom,
                   "Add the selected records to the custom list (+)"},
              });
    // Dereferences print, so it relies on commandRow having filled it through &print.
    host.addLabelsButton(*row, *print, spec.kind, false);
    layout->addLayout(row);
    if (undoBar)
        layout->addWidget(undoBar);

    // Connected only after commandRow has filled m_addCustom and m_remove.
    connect(m_grid, &RecordGrid::addKeyReleased, m_addCustom, &QPushButton::click);
    connect(m_grid, &RecordGrid::deleteKeyReleased, m_remove, &QPushButton::click);
    // Kinds without a popup spec keep a grid with no pop-up menu.
    if (const shell::PopupSpec *popup = shell::popupOf(spec.kind))
        m_grid->setPopupMenu(makeRecordPopup(*popup, m_commands, this));
}

} // namespace brevanta
