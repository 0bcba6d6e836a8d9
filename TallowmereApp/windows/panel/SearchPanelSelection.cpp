// The search panel's rows, the single selection, the ordered marks, clicks
// with modifiers, keyboard moves, the rows an action targets, comparing two
// marked rows and opening the selected row. Main thread, per key or click.
#include "panel/SearchPanelController.h"

#include "components/StringTable.h"
#include "prefs/PrivacyShieldStore.h"

namespace {
// Applied through firstLanded in both rows and rowIDs, so the two lists end at the same row.
constexpr int landedRowsShown = 8;

QList<ResultRow> firstLanded(const QList<ResultRow>& rows) { return rows.mid(0, landedRowsShown); }

// The folder test comes first: a folder is refused whatever kind it carries.
bool comparable(const ResultRow& row)
{
    if (row.isFolder) return false;
    return row.kind == FileKind::image || row.kind == FileKind::screenshot || row.kind == FileKind::video ||
           row.kind == FileKind::pdf;
}
} // namespace

// The rows that can be marked or acted on, without the fold row. Weaker rows count only beside
// ranked ones; with no ranked rows the list falls back to the just landed files or to nothing.
QList<ResultRow> SearchPanelController::rows() const
{
    if (!m_results.ranked.empty()) {
        QList<ResultRow> all(m_results.ranked.begin(), m_results.ranked.end());
        if (m_showWeaker) all.append(QList<ResultRow>(m_results.weaker.begin(), m_results.weaker.end()));
        return all;
    }
    if (showsJustLandedList()) return firstLanded(m_recentLandedRows);
    return {};
}

// The order for the keyboard, which must match rows apart from the fold's id between ranked and
// weaker. Three ranked and two weaker rows give six ids when open and four when folded.
QStringList SearchPanelController::rowIDs() const
{
    QStringList ids;
    if (!m_results.ranked.empty()) {
        for (const ResultRow& row : m_results.ranked) ids.append(row.id);
        if (!m_results.weaker.empty()) ids.append(weakerRowID());
        if (m_showWeaker)
            for (const ResultRow& row : m_results.weaker) ids.append(row.id);
        return ids;
    }
    if (showsJustLandedList())
        for (const ResultRow& row : firstLanded(m_recentLandedRows)) ids.append(row.id);
    return ids;
}

// Setting m_navigated makes show keep this row when new results still contain it.
void SearchPanelController::select(const ResultRow& row)
{
    setSelection(row.id);
    m_navigated = true;
}

// Looks through the shown rows first, then all landed rows, even those past the eighth, then the
// shelf, so a selection outside the result list still resolves. The fold row is no file and gives
// nothing.
std::optional<ResultRow> SearchPanelController::selectedRow() const
{
    if (!m_selection || *m_selection == weakerRowID()) return std::nullopt;
    for (const ResultRow& row : rows())
        if (row.id == *m_selection) return row;
    for (const ResultRow& row : m_recentLandedRows)
        if (row.id == *m_selection) return row;
    for (const ResultRow& row : m_host.stagingShelf().stagedRows())
        if (row.id == *m_selection) return row;
    return std::nullopt;
}

// The set answers whether a row is marked, the list remembers in which order; both must change
// together.
void SearchPanelController::toggleMark(const ResultRow& row)
{
    QSet<QString> ids = m_markedIDs;
    QStringList order = m_markedOrder;
    if (ids.contains(row.id)) {
        ids.remove(row.id);
        order.removeAll(row.id);
    } else {
        ids.insert(row.id);
        order.append(row.id);
    }
    setMarks(ids, order);
}

// Control is tested before Shift, so both keys together toggle one row. A plain click drops the
// marks.
void SearchPanelController::handleRowClick(const ResultRow& row, Qt::KeyboardModifiers modifiers)
{
    if (modifiers & Qt::ControlModifier) {
        toggleMark(row);
    } else if (modifiers & Qt::ShiftModifier) {
        const QList<ResultRow> shown = rows();
        // The range starts at the last anchor, else at the selection, else at the first row.
        std::optional<QString> anchor = m_selectionAnchorID ? m_selectionAnchorID : m_selection;
        if (!anchor && !shown.isEmpty()) anchor = shown.front().id;
        qsizetype a = -1, c = -1;
        for (qsizetype i = 0; i < shown.size(); ++i) {
            if (anchor && shown[i].id == *anchor && a < 0) a = i;
            if (shown[i].id == row.id && c < 0) c = i;
        }
        QSet<QString> ids = m_markedIDs;
        QStringList order = m_markedOrder;
        auto mark = [&](const QString& id) {
            if (ids.contains(id)) return;
            ids.insert(id);
            order.append(id);
        };
        // Works in both directions: anchor at index 4 and a click on 1 mark 1 to 4, from the top
        // down. If the anchor is no longer shown, only the clicked row is marked.
        if (a >= 0 && c >= 0) {
            for (qsizetype i = std::min(a, c); i <= std::max(a, c); ++i) mark(shown[i].id);
        } else {
            mark(row.id);
        }
        setMarks(ids, order);
        setSelection(row.id);
        m_navigated = true;
        resizeWindow(true);
        // Leaves before the anchor is moved, so that a further Shift click extends from the same
        // row.
        return;
    } else {
        clearMarks();
    }
    setSelection(row.id);
    // Must follow clearMarks, which resets the anchor.
    m_selectionAnchorID = row.id;
    m_navigated = true;
    resizeWindow(true);
}

// Gives the rows in the order they were marked, not as listed, and skips ids that are no longer
// shown. This order decides which file comes first in a comparison.
QList<ResultRow> SearchPanelController::markedRows() const
{
    if (m_markedIDs.isEmpty()) return {};
    QHash<QString, ResultRow> byID;
    for (const ResultRow& row : rows())
        if (!byID.contains(row.id)) byID.insert(row.id, row);
    QList<ResultRow> marked;
    for (const QString& id : m_markedOrder)
        if (m_markedIDs.contains(id) && byID.contains(id)) marked.append(byID.value(id));
    return marked;
}

// Marks take precedence: the selected row is used only when no marked row is shown.
QList<ResultRow> SearchPanelController::targetActionRows() const
{
    QList<ResultRow> marked = markedRows();
    if (!marked.isEmpty()) return marked;
    if (auto row = selectedRow()) return {*row};
    return {};
}

bool SearchPanelController::canCompareMarkedRows() const
{
    const QList<ResultRow> marked = markedRows();
    return marked.size() == 2 && comparable(marked[0]) && comparable(marked[1]);
}

void SearchPanelController::clearMarks()
{
    setMarks({}, {});
    m_selectionAnchorID.reset();
}

// Moves within rowIDs, so the fold row is a stop like any other.
void SearchPanelController::moveSelection(int step)
{
    const QStringList ids = rowIDs();
    if (ids.isEmpty()) {
        m_navigated = false;
        return;
    }
    const qsizetype i = m_selection ? ids.indexOf(*m_selection) : -1;
    qsizetype next = 0;
    if (i >= 0 && step >= 0) {
        // Stops at the ends instead of wrapping: from index 3 of 5 rows, a step of 10 lands on 4.
        next = std::min<qsizetype>(i + step, ids.size() - 1);
    } else if (i >= 0) {
        if (i == 0) {
            // Up from the first row leaves the list.
            setSelection(std::nullopt);
            // The next results will select their first row again.
            m_navigated = false;
            if (m_showsZeroQueryDrawer) {
                setShowsZeroQueryDrawer(false);
                resizeWindow(true);
            }
            return;
        }
        next = std::max<qsizetype>(i + step, 0);
    } else {
        // Without a listed selection, down enters at the first row and up at the last.
        next = step > 0 ? 0 : ids.size() - 1;
    }
    setSelection(ids[next]);
    m_navigated = true;
    updateQuickLookIfVisible();
}

// Steps through rows, not rowIDs, so marking along the list passes over the fold row. With nothing
// selected it begins at the first row.
void SearchPanelController::toggleMarkCurrentAndAdvance(bool forward)
{
    const QList<ResultRow> shown = rows();
    if (shown.isEmpty()) return;
    const ResultRow current = selectedRow().value_or(shown.front());
    toggleMark(current);
    m_selectionAnchorID = current.id;
    m_navigated = true;
    qsizetype i = -1;
    for (qsizetype k = 0; k < shown.size(); ++k)
        if (shown[k].id == current.id) {
            i = k;
            break;
        }
    // The selected row can come from the shelf or from landed files not shown; it has no neighbour
    // here, so the selection stays on it.
    if (i < 0) {
        setSelection(current.id);
    } else {
        const qsizetype next = forward ? std::min<qsizetype>(i + 1, shown.size() - 1) : std::max<qsizetype>(i - 1, 0);
        setSelection(shown[next].id);
    }
    resizeWindow(true);
}

void SearchPanelController::compareMarkedRows()
{
    if (!canCompareMarkedRows()) return;
    // Copied before hide, so nothing that closing does to the marks can change the pair.
    const QList<ResultRow> pair = markedRows();
    hide();
    m_host.compare(pair[0], pair[1]);
}

// A missing file leaves the panel open with a note. The query is remembered only while the privacy
// shield is inactive and the text is not blank.
void SearchPanelController::openSelected()
{
    const std::optional<ResultRow> row = selectedRow();
    if (!row) return;
    if (!m_host.fileExists(row->url)) {
        flash(StringTable::localized(QStringLiteral("Original file is missing or unavailable")));
        return;
    }
    const QString trimmed = m_query.trimmed();
    if (!PrivacyShieldStore::shared().isActive() && !trimmed.isEmpty()) m_host.addRecentSearch(trimmed);
    m_host.recordOpen(*row);
    m_host.open(*row);
    hide();
}

// Dragging one of several marked rows takes them all, in marking order; dragging an unmarked row
// takes that row alone and leaves the marks as they are.
QStringList SearchPanelController::dragURLs(const ResultRow& row) const
{
    const QList<ResultRow> marked = markedRows();
    if (marked.size() > 1 && m_markedIDs.contains(row.id)) {
        QStringList urls;
        for (const ResultRow& each : marked) urls.append(each.url);
        return urls;
    }
    return {row.url};
}
