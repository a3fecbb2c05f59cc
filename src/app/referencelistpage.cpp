/*
 * Builds a reference-list page with a heading, the grid registered through the host, and a row of
 * Add, Edit and Delete buttons. These buttons call the page's KindCommands. A Print button is
 * added only when the spec names one, and the kind's pop-up menu is attached when one is defined.
 */
#include "app/referencelistpage.h"

#include "app/pagehost.h"
#include "app/widgetmaking.h"
#include "browse/recordgrid.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace brevanta
{

ReferenceListPage::ReferenceListPage(const shell::ReferencePageSpec &spec, PageHost &host, QWidget *parent)
    : QWidget(parent), m_commands(host, spec.kind)
{
    setObjectName(ui::s(spec.page));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(ui::heading(ui::s(spec.caption), this));
    m_grid = host.makeGrid(spec.grid, this);
    layout->addWidget(m_grid, 1);

    KindCommands *c = &m_commands;
    QHBoxLayout *buttons = ui::commandRow(this, {
                                                    {spec.add, "Add new", [c] { c->add(); }},
                                                    {spec.edit, "Edit", [c] { c->edit(); }},
                                                    {spec.remove, "Delete", [c] { c->remove(); }},
                                                });
    // A null print name means the page gets no Print button.
    if (spec.print) {
        QPushButton *print = ui::makeButton(spec.print, QStringLiteral("Print"), this);
        // Print goes through the same KindCommands as the other buttons.
        connect(print, &QPushButton::clicked, this, [c] { c->print(); });
        buttons->insertWidget(buttons->count() - 1, print); // before the stretch
    }
    layout->addLayout(buttons);
    // The pop-up is made only for kinds with a popup spec; the others keep a grid with no menu.
    if (const shell::PopupSpec *popup = shell::popupOf(spec.kind))
        m_grid->setPopupMenu(makeRecordPopup(*popup, m_commands, this));
}

} // namespace brevanta
