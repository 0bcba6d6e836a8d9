// StudioStandInResults: see StudioStandInResults.h.
#include "studiowindow/StudioStandInResults.h"

#include "components/DesignTokens.h"
#include "components/ResultRow.h"
#include "studio/SearchModel.h"

// >>> rename
#include "debug/DebugHooks.h"
#include "shell/AppLog.h"
// <<< rename

#include <QApplication>
#include <QListWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// Each item stores just its row's ID under this role. The row itself is looked up in the model
// again when it is needed, so an item never acts on an old copy.
constexpr int rowIDRole = Qt::UserRole + 1;

// Searches the rows the model shows at this moment and returns a copy. The result is empty when
// the ID is no longer among them, which can happen between a model change and the deferred rebuild
// of the list.
std::optional<ResultRow> rowWithID(const SearchModel& search, const QString& id)
{
    for (const ResultRow& row : search.visibleRows())
        if (row.id == id) return row;
    return std::nullopt;
}

} // namespace

StudioStandInResults::StudioStandInResults(SearchModel& search, QWidget* parent)
    : QWidget(parent), m_search(search), m_list(new QListWidget(this))
{
    setObjectName(QStringLiteral("studioResults"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    m_list->setObjectName(QStringLiteral("studioRows"));
    m_list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_list->setUniformItemSizes(true);
    m_list->setFrameShape(QFrame::NoFrame);
    m_list->setStyleSheet(QStringLiteral("QListWidget { background: transparent; color: %1; font-size: 13px; }"
                                         "QListWidget::item { padding: 3px 8px; }")
                              .arg(SystemColors::primary().current().name(QColor::HexArgb)));
    column->addWidget(m_list);

    // Selection happens on the press, not on the release. m_syncing keeps out signals caused by
    // the list's own updates.
    connect(m_list, &QListWidget::itemPressed, this, [this](QListWidgetItem* item) {
        if (!m_syncing && item) selectItem(m_list->row(item), QApplication::keyboardModifiers());
    });
    // The index is -1 when the list has no current row, for example after it was cleared. Of the
    // modifiers only Shift is passed on here, so holding Ctrl with an arrow key selects like a
    // plain arrow.
    connect(m_list, &QListWidget::currentRowChanged, this, [this](int index) {
        // Arrow keys move the focus; a press already selected through the model.
        if (!m_syncing && index >= 0 && QApplication::mouseButtons() == Qt::NoButton)
            selectItem(index, QApplication::keyboardModifiers() & Qt::ShiftModifier);
    });
    connect(m_list, &QListWidget::itemActivated, this, [this](QListWidgetItem* item) {
        if (!item) return;
        if (const auto row = rowWithID(m_search, item->data(rowIDRole).toString())) m_search.open(*row);
    });
    // Splits changes by cost: a moved selection only re-marks the existing items, while a field
    // that can alter the rows or their order asks for a rebuild.
    connect(&m_search, &SearchModel::changed, this, [this](SearchModel::Field field) {
        switch (field) {
        case SearchModel::Field::selection:
        case SearchModel::Field::selectedIDs:
            // A pending rebuild ends with reloadSelection() itself, and until then the items may
            // not match the model's rows.
            if (!m_reloadPending) reloadSelection();
            break;
        case SearchModel::Field::results:
        case SearchModel::Field::recentHits:
        case SearchModel::Field::allRecentRows:
        case SearchModel::Field::showWeaker:
        case SearchModel::Field::sortOrder:
        case SearchModel::Field::groupMode:
        case SearchModel::Field::collapsedSections:
        case SearchModel::Field::hasResults:
        case SearchModel::Field::navSection:
        case SearchModel::Field::workflowRows:
            scheduleReload();
            break;
        default:
            break;
        }
    });
    reloadRows();
}

// Merges several changes into one rebuild: the first sets the flag and posts the timer, and later
// ones return early. Three fields changed in one turn give one reloadRows().
void StudioStandInResults::scheduleReload()
{
    if (m_reloadPending) return;
    m_reloadPending = true;
    QTimer::singleShot(0, this, [this] {
        // A direct call to reloadRows() in the meantime has cleared the flag, so the timer then
        // has nothing left to do.
        if (m_reloadPending) reloadRows();
    });
}

void StudioStandInResults::reloadRows()
{
    m_reloadPending = false;
    // Clearing and filling the list can move its current row. Without the flag that would come
    // back through currentRowChanged as a user's choice and change the model's selection.
    m_syncing = true;
    m_list->clear();
    for (const ResultRow& row : m_search.visibleRows()) {
        auto* item = new QListWidgetItem(row.name + QStringLiteral("  \u00B7  ") + ResultRow::kindLabel(row.kind));
        item->setData(rowIDRole, row.id);
        m_list->addItem(item);
    }
    m_syncing = false;
    // The new items start unselected, so the model's selection is put back on them.
    reloadSelection();
    // >>> rename
    if (DebugHooks::logsStudioRows()) QTimer::singleShot(0, this, [this] { logRows(); });
    // <<< rename
}

void StudioStandInResults::reloadSelection()
{
    m_syncing = true;
    const QSet<QString>& chosen = m_search.selectedIDs();
    const std::optional<QString> focus = m_search.selection();
    for (int i = 0; i < m_list->count(); ++i) {
        QListWidgetItem* item = m_list->item(i);
        const QString id = item->data(rowIDRole).toString();
        // The focused row is marked even if the set lacks it: with a and b chosen and the focus on
        // c, three items are selected.
        item->setSelected(chosen.contains(id) || (focus && *focus == id));
        // NoUpdate moves only the keyboard focus. A plain setCurrentItem() would also change the
        // selection that this loop is building.
        if (focus && *focus == id) m_list->setCurrentItem(item, QItemSelectionModel::NoUpdate);
    }
    m_syncing = false;
}

// An index outside the list gives a null item and is ignored. A row that has left the model
// selects nothing, but the marks are still brought back to the model's state.
void StudioStandInResults::selectItem(int index, Qt::KeyboardModifiers modifiers)
{
    QListWidgetItem* item = m_list->item(index);
    if (!item) return;
    if (const auto row = rowWithID(m_search, item->data(rowIDRole).toString())) m_search.select(*row, modifiers);
    // The model decides the selection (it may differ from the list's own idea).
    reloadSelection();
}

// >>> rename
void StudioStandInResults::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (DebugHooks::logsStudioRows()) QTimer::singleShot(0, this, [this] { logRows(); });
}

void StudioStandInResults::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    if (DebugHooks::logsStudioRows()) QTimer::singleShot(0, this, [this] { logRows(); });
}

void StudioStandInResults::logRows()
{
    if (!isVisible()) return;
    QStringList rows;
    // The limit counts rows written, not items visited, so a scrolled list still reports up to
    // eight rows that are in view.
    for (int i = 0; i < m_list->count() && rows.size() < 8; ++i) {
        QListWidgetItem* item = m_list->item(i);
        const QRect box = m_list->visualItemRect(item);
        if (!m_list->viewport()->rect().contains(box.center())) continue;
        const auto row = rowWithID(m_search, item->data(rowIDRole).toString());
        if (!row) continue;
        const QPoint inWindow = m_list->viewport()->mapTo(window(), box.center());
        rows << QStringLiteral("%1@%2,%3").arg(row->name).arg(inWindow.x()).arg(inWindow.y());
    }
    const QString line = QStringLiteral("debug: studio list: ") + rows.join(QStringLiteral("; "));
    // Show, resize and reload can each post a call, so a line equal to the last one is dropped.
    if (line == m_lastLog) return;
    m_lastLog = line;
    AppLog::shared().write(line);
}
// <<< rename
