// The panel's result list.
#include "panel/ResultList.h"

#include "components/StringTable.h"

// Fills the shared panel list from the results source and shows a scroll bar only when rows
// overflow.
ResultList::ResultList(PanelViewState& state, QWidget* parent)
    : PanelListView(state, PanelEntryModel::Source::results, parent) {
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setAccessibleName(StringTable::localized(QStringLiteral("Results")));
}
