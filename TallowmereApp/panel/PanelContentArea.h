// The result area of the expanded panel: the code hint, the just-landed
// list, the results (the card grid, or the list beside a preview column), or
// the state screen that says why there is nothing to list, chosen by
// PanelRootRules::content. The lists, the grid, the preview and the folder
// recovery view belong to their own views; the host hands them in as
// makers, and an area without a maker stays empty. GUI thread.
#pragma once

#include "panel/PanelChromeActions.h"
#include "panel/PanelChromeState.h"
#include "panel/PanelRootRules.h"

#include <QWidget>
#include <functional>

struct PanelContentMakers {
    std::function<QWidget*()> justLandedList;
    std::function<QWidget*()> resultList;  // fixed at 330 wide by the area
    std::function<QWidget*()> resultGrid;
    std::function<QWidget*()> previewColumn;  // the selected row's preview and actions, or the weaker explainer
    std::function<QWidget*()> folderRecovery;
};

class PanelContentArea : public QWidget {
    Q_OBJECT
public:
    PanelContentArea(const PanelChromeState& state, const PanelChromeActions& actions, const PanelContentMakers& makers,
                     QWidget* parent = nullptr);
    PanelRootRules::Content shown() const { return m_shown; }

private:
    PanelRootRules::Content m_shown;
};
