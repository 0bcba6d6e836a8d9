// Where the panel's key commands meet its file actions: the guards that keep
// Ctrl+Backspace and Ctrl+C with the search field while the user types, and
// the report of a batch trash, which may have moved only some of its files.
#include "panel/SearchPanelController.h"

#include "components/StringTable.h"
#include "components/ToastManager.h"

#include <QFileInfo>

using StringTable::localized;

bool SearchPanelController::commandDeleteTrashes(bool fieldHasText) const
{
    // Marked rows are an explicit choice; so is a row the user moved to
    // with the keys or the mouse.
    if (!m_markedIDs.isEmpty()) return true;
    if (targetActionRows().isEmpty()) return false;
    // With text in the field and no row picked by hand, Ctrl+Backspace is the
    // field's delete-word key: the top result is never trashed by it.
    if (fieldHasText || !m_query.isEmpty()) return m_navigated;
    return true;
}

bool SearchPanelController::copyGoesToField() const
{
    const bool selectedText = m_window && m_window->fieldHasSelection();
    return selectedText && !m_navigated && m_markedIDs.isEmpty();
}

void SearchPanelController::trashFinished(const PanelTrashOutcome& outcome)
{
    if (outcome.moved.isEmpty()) {
        if (outcome.cancelled)
            flash(localized(QStringLiteral("Trash Cancelled")));
        else if (!outcome.failed.isEmpty())
            flash(localized(QStringLiteral("Could not move to Trash")));
        return;
    }
    const QString message =
        outcome.moved.size() == 1
            ? StringTable::formatted(QStringLiteral("Moved \u201C%@\u201D to Trash"),
                                     {QFileInfo(outcome.moved.front()).fileName()})
            : StringTable::formatted(QStringLiteral("Moved %lld items to Trash"), {qint64(outcome.moved.size())});
    ToastManager::shared().show(message, QStringLiteral("trash.fill"), std::nullopt, localized(QStringLiteral("Undo")),
                                outcome.undo);
    if (outcome.failed.isEmpty())
        flash(localized(QStringLiteral("Moved to Trash")));
    else
        flash(StringTable::formatted(QStringLiteral("%lld could not be moved to Trash"),
                                     {qint64(outcome.failed.size())}));

    // What moved leaves the lists at once; what stayed keeps its place and
    // its mark, so the user can see and retry it.
    pruneTrashed(QSet<QString>(outcome.moved.begin(), outcome.moved.end()));
}

void SearchPanelController::pruneTrashed(const QSet<QString>& moved)
{
    QList<ResultRow> landed;
    for (const ResultRow& row : m_recentLandedRows)
        if (!moved.contains(row.id)) landed.append(row);
    setRecentLandedRows(landed);
    setMarks(m_markedIDs - moved, m_markedOrder);
    ResultSet results = m_results;
    auto prune = [&](std::vector<ResultRow>& rows) {
        std::erase_if(rows, [&](const ResultRow& row) { return moved.contains(row.id); });
    };
    prune(results.ranked);
    prune(results.weaker);
    for (auto& group : results.groups) {
        const auto before = group.rows.size();
        prune(group.rows);
        group.total -= int(before - group.rows.size());
    }
    std::erase_if(results.groups, [](const ResultGroup& group) { return group.rows.empty(); });
    setResults(results);
    if (m_selection && moved.contains(*m_selection)) {
        const QStringList ids = rowIDs();
        setSelection(ids.isEmpty() ? std::nullopt : std::optional<QString>(ids.front()));
    }
    resizeWindow(true);
}
