// The moment studio header's more-actions button ("Clip and timeline
// actions"): a 32 × 32 capsule in the capsule token with the ellipsis
// (12 pt, primary colour; held down it scales to 0.96 at 0.88 opacity, as the
// header's other capsules do) that opens a menu rebuilt
// from the page's facts each time it opens (MomentStudioMenus::moreActions).
// Also fills any QMenu from menu entries, which the footer's export menu
// uses: section headers, dividers, items with their symbols, keys shown
// (the page's key monitor serves the keys themselves, so they never clash
// with the main menu's items), disabled and destructive items. GUI thread.
#pragma once

#include "media/MomentStudioMenus.h"
#include "components/WorkflowMoreMenu.h"

#include <functional>

class MomentStudioExportSide;
class QMenu;

class MomentStudioMoreMenu : public WorkflowMoreMenu {
    Q_OBJECT
public:
    explicit MomentStudioMoreMenu(MomentStudioExportSide& side, QWidget* parent = nullptr);

    // Fills `menu` with `entries`; choosing an item calls `run` with its action.
    static void populate(QMenu& menu, const QList<MomentStudioMenus::Entry>& entries,
                         const std::function<void(MomentStudioMenus::Action)>& run);

    QSize sizeHint() const override { return {32, 32}; }

protected:
    void paintEvent(QPaintEvent*) override;
};
