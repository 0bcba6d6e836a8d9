// The panel's stage command: the target rows onto the staging shelf, with
// the floating drop panel asked for and the outcome in the panel's note.
#include "panel/SearchPanelController.h"

#include "components/StringTable.h"
#include "shelf/StagingShelfStore.h"

namespace {
// Seconds the drop panel stays after a stage from the panel.
constexpr double dropPanelSeconds = 4.0;
} // namespace

void SearchPanelController::stageSelected()
{
    const QList<ResultRow> targets = targetActionRows();
    if (targets.isEmpty()) return;
    StagingShelfStore& shelf = m_host.stagingShelf();
    if (targets.size() == 1) {
        const ResultRow& row = targets.front();
        if (shelf.isStaged(row)) shelf.unstage(row);
        else shelf.stage(row);
        if (shelf.isStaged(row)) {
            shelf.requestDropPanel(dropPanelSeconds);
            flash(StringTable::formatted(QStringLiteral("Staged %@ (⌥D)"), {row.name}));
        } else {
            flash(StringTable::localized(QStringLiteral("Removed from Staging Shelf")));
        }
        return;
    }
    // Each stage drops vanished shelf rows and skips staged or missing files.
    for (const ResultRow& row : targets) shelf.stage(row);
    shelf.requestDropPanel(dropPanelSeconds);
    flash(StringTable::formatted(QStringLiteral("Staged %lld files (⌥D)"), {qint64(targets.size())}));
}
