// The custom lists in the main window: "(+) Custom list", "Remove", "Clear
// list", the "Custom list" button and the menu of custom pages.

#include "app/prompter.h"
#include "app/tfm.h"
#include "app/tfm_records.h"
#include "app/tfm_tables.h"
#include "browse/browsekinds.h"

#include <QComboBox>
#include <QCursor>
#include <QMenu>

namespace brevanta
{

// Adds to this kind's custom list the ids that the window context gives for that kind's command.
void TFm::AddToCustom(Kind kind)
{
    m_recordParts->customLists.add(kind, m_recordParts->context.commandIds(kind));
}

void TFm::CustomFlag(Kind kind, int value, int id)
{
    m_recordParts->customLists.setFlag(kind, value, id);
}

void TFm::CustomRemove(Kind kind)
{
    m_recordParts->customLists.removeCurrent(kind);
}

void TFm::ClearCustomList(Kind kind)
{
    m_recordParts->customLists.clear(kind);
}

void TFm::GetCustomRecordCount()
{
    m_recordParts->customLists.GetCustomRecordCount();
}

// Switches the search kind to the custom list, shows the kind's custom page, then fills the search
// columns of the section kKindPages gives for that kind.
void TFm::OpenCustomList(Kind kind)
{
    for (const tfm::CustomPageSpec &page : tfm::kCustomPages) {
        if (page.kind != kind)
            continue;
        m_searchCombobox->setCurrentIndex(kCustomSearchKind);
        showPage(QLatin1String(page.page));
        for (const tfm::KindPageSpec &spec : tfm::kKindPages)
            if (spec.kind == kind)
                FillSearchColumns(spec.columnSection);
    }
}

void TFm::CustomButtonClick()
{
    // The counts are refreshed before visibleKinds() is read. With no kind a hint is shown, with
    // one that list opens directly, and with more the custom menu pops up at the cursor.
    GetCustomRecordCount();
    const QList<Kind> shown = m_recordParts->customLists.visibleKinds();
    if (shown.isEmpty())
        prompter().message(QStringLiteral("You need to add data to the custom list first.\n"
                                          "Click \"(+) Custom list\" to copy data to the custom list."));
    else if (shown.size() == 1)
        OpenCustomList(shown.first());
    else
        m_customPopup->popup(QCursor::pos());
}

} // namespace brevanta
