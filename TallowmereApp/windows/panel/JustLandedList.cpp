// The panel's just-landed list.
#include "panel/JustLandedList.h"

#include "components/StringTable.h"

// Fills the shared PanelListView from the justLanded source and changes only its scroll bar policy
// and its localized accessible name.
JustLandedList::JustLandedList(PanelViewState& state, QWidget* parent)
    : PanelListView(state, PanelEntryModel::Source::justLanded, parent) {
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setAccessibleName(StringTable::localized(QStringLiteral("Just Landed")));
}
