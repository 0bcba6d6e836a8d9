// The remembered PDF pages.
#include "previews/PDFPreviewState.h"

#include "previewrender/Previews.h"

PDFPreviewState& PDFPreviewState::shared() {
    // Never deleted, so code running while statics are destroyed at exit still finds a live
    // object.
    static PDFPreviewState* instance = new PDFPreviewState;
    return *instance;
}

int PDFPreviewState::currentPage(const ResultRow& row) const {
    // Looking up stores nothing: until setPage is called for a row, its page follows the current
    // match.
    if (const auto found = m_pages.constFind(row.id); found != m_pages.constEnd()) return *found;
    return Previews::matchedPage(row).value_or(1);
}

void PDFPreviewState::setPage(int page, const ResultRow& row) {
    m_pages.insert(row.id, page);
    Q_EMIT pagesChanged();
}

void PDFPreviewState::setPages(const QHash<QString, int>& pages) {
    if (pages == m_pages) return;
    m_pages = pages;
    Q_EMIT pagesChanged();
}
