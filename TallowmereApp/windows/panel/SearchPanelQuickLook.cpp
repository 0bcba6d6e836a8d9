// The search panel's preview window and its search for files like the
// selected one. Main thread; the engine answers on the main thread and a
// similar search whose generation moved on is dropped.
#include "panel/SearchPanelController.h"

#include "files/FileMenuActions.h"
#include "previews/QuickLookCoordinator.h"

QuickLookCoordinator& SearchPanelController::quickLook() const
{
    return m_quickLook ? *m_quickLook : QuickLookCoordinator::shared();
}

void SearchPanelController::toggleQuickLook()
{
    QuickLookCoordinator& coordinator = quickLook();
    if (coordinator.isVisible()) {
        coordinator.closePanel();
        return;
    }
    if (const std::optional<ResultRow> row = selectedRow()) {
        coordinator.setCurrent(row->url, row);
        coordinator.showPanel(row);
        return;
    }
    // Nothing selected: the file the preview showed last, without its row.
    if (const std::optional<QString> url = coordinator.currentURL()) {
        coordinator.setCurrent(url, std::nullopt);
        coordinator.showPanel(std::nullopt);
    }
}

void SearchPanelController::updateQuickLook()
{
    const std::optional<ResultRow> row = selectedRow();
    if (!row) return;
    QuickLookCoordinator& coordinator = quickLook();
    coordinator.setCurrent(row->url, row);
    coordinator.showPanel(row);
}

void SearchPanelController::updateQuickLookIfVisible()
{
    if (quickLook().isVisible()) updateQuickLook();
}

void SearchPanelController::findSimilarSelected(const std::optional<QSet<FileKind>>& kinds)
{
    const std::optional<ResultRow> row = selectedRow();
    if (!row) return;
    // Results of the typed query still on their way are dropped from here on.
    ++m_generation;
    const ResultTicket ticket = m_tickets.advance();
    if (m_meaningTask) m_meaningTask->cancel();
    const SimilarSearchRequest request = SimilarSearchRequest::forRow(*row, kinds);
    const qint64 generation = m_generation;
    auto alive = m_alive;
    m_engine.findSimilar(request, m_activeFilters, ticket,
                         [this, alive, generation, request](std::vector<SearchHit> hits) {
                             if (!*alive || generation != m_generation) return;
                             if (hits.empty()) {
                                 flash(SimilarSearchRequest::note(0));
                                 return;
                             }
                             show(QList<SearchHit>(hits.begin(), hits.end()), request.matchText, SearchPhase::meaning);
                             flash(SimilarSearchRequest::note(qsizetype(hits.size())));
                         });
}
