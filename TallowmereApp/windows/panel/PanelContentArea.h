// The result area of the expanded panel: the code hint, the just-landed
// list, the results (the card grid, or the list beside a preview column), or
// the state screen that says why there is nothing to list, chosen by
// PanelRootRules::content. The lists, the grid, the action bar and the
// folder recovery view belong to their own views; the host hands them in as
// makers, and an area without a maker stays empty. The preview column shows
// the selected row's PreviewPane (410 × 214 picture) above the slot of its
// action bar, else what `previewColumn` makes (the weaker explainer while
// the fold row is selected), else nothing. GUI thread.
#pragma once

#include "panel/PanelChromeActions.h"
#include "panel/PanelChromeState.h"
#include "panel/PanelRootRules.h"

#include "components/ResultRow.h"

#include <QWidget>
#include <functional>
#include <optional>

class PreviewPane;
class QVBoxLayout;

struct PanelContentMakers {
    std::function<QWidget*()> justLandedList;
    std::function<QWidget*()> resultList;  // fixed at 330 wide by the area
    std::function<QWidget*()> resultGrid;
    std::function<QWidget*()> previewColumn;  // without a selected row: the weaker explainer, or nothing
    std::function<QWidget*()> folderRecovery;
    // The controller's selected row (none: nothing selected) and its open
    // action; read each time the area is built.
    std::function<std::optional<ResultRow>()> selectedRow;
    std::function<void()> openSelected;
    // The action bar under the preview pane for a row; null: the slot stays empty.
    std::function<QWidget*(const ResultRow&)> previewActions;
};

class PanelContentArea : public QWidget {
    Q_OBJECT
public:
    PanelContentArea(const PanelChromeState& state, const PanelChromeActions& actions, const PanelContentMakers& makers,
                     QWidget* parent = nullptr);
    PanelRootRules::Content shown() const { return m_shown; }

    static constexpr int listWidth = 330;
    static QSize previewImageSize() { return {410, 214}; }

    // The preview column's pane and the slot of its action bar, when a row
    // is previewed.
    PreviewPane* previewPane() const { return m_previewPane; }
    QWidget* previewActionsSlot() const { return m_actionsSlot; }
    // Follows a new selection: the preview column is made again only when
    // the selected row (or the shield) changed; the lists stay as they are.
    void refreshPreview(const PanelChromeState& state, const PanelContentMakers& makers);

private:
    QWidget* previewColumn(const std::optional<ResultRow>& row, const PanelContentMakers& makers);

    PanelRootRules::Content m_shown;
    QVBoxLayout* m_previewHolder = nullptr;
    QWidget* m_previewWidget = nullptr;
    std::optional<ResultRow> m_previewRow;
    bool m_previewShield = false;
    PreviewPane* m_previewPane = nullptr;
    QWidget* m_actionsSlot = nullptr;
};
