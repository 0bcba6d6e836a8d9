// The panel's action bar under the preview and what its callbacks do.
#include "panel/PanelPreviewActions.h"

#include "files/FileMenuActions.h"
#include "panel/SearchPanelController.h"

#include <QPointer>
#include <QTimer>
#include <vector>

namespace PanelPreviewActions {

// Builds the bar's callbacks as closures over weak pointers, so a bar that outlives the panel
// calls into nothing. Most go through `on`, which checks both objects and then passes them to the
// work as references. Selection, query and marks are read when a callback runs, not when the bar
// is built.
PreviewActions::Callbacks callbacks(SearchPanelController& controller, FileMenuActions& fileActions)
{
    QPointer<SearchPanelController> panel(&controller);
    QPointer<FileMenuActions> files(&fileActions);
    auto on = [panel, files](auto work) {
        return [panel, files, work] {
            if (panel && files) work(*panel, *files);
        };
    };
    // The marked rows, else the selected one (the panel's file actions).
    auto targets = [](SearchPanelController& p) {
        // Read at the press, so rows marked after the bar was made are included; the file actions
        // are handed a vector.
        const QList<ResultRow> rows = p.targetActionRows();
        return std::vector<ResultRow>(rows.begin(), rows.end());
    };
    PreviewActions::Callbacks c;
    c.open = on([](SearchPanelController& p, FileMenuActions&) { p.openSelected(); });
    c.reveal = on([](SearchPanelController& p, FileMenuActions& f) { f.revealSelected(p.selectedRow(), p.query()); });
    c.findSimilar = on([](SearchPanelController& p, FileMenuActions&) { p.findSimilarSelected(std::nullopt); });
    c.findMatchingBRoll =
        on([](SearchPanelController& p, FileMenuActions&) { p.findSimilarSelected(QSet<FileKind>{FileKind::video}); });
    // Written without `on` because it takes an argument and needs the controller alone.
    c.searchCroppedImage = [panel](const QImage& image) {
        if (panel) panel->setQueryImage(image, std::nullopt, std::nullopt);
    };
    c.onTrash = on([targets](SearchPanelController& p, FileMenuActions& f) { f.trashSelected(targets(p)); });
    c.copy = on([targets](SearchPanelController& p, FileMenuActions& f) { f.copySelected(targets(p)); });
    c.onPrivacyCloakChanged = on([](SearchPanelController& p, FileMenuActions&) {
        // With a query the search is run again; without one the recent rows are reloaded, but only
        // if some are shown. With neither, nothing happens.
        if (!p.query().isEmpty()) {
            p.queryChanged(false);
        } else if (!p.recentLandedRows().isEmpty()) {
            // Later, and only while the controller is still there.
            QPointer<SearchPanelController> later(&p);
            // A zero timer runs once control is back in the event loop, after this callback has
            // returned. Its context object cancels it if the controller goes first.
            QTimer::singleShot(0, later, [later] {
                if (later) later->loadRecentLanded();
            });
        }
    });
    return c;
}

PreviewActions* make(const ResultRow& row, SearchPanelController& panel, FileMenuActions& files)
{
    // No parent is passed here, so the caller has to give the bar one or delete it.
    return new PreviewActions(row, callbacks(panel, files), true, PreviewActions::ControlSize::small);
}

} // namespace PanelPreviewActions
