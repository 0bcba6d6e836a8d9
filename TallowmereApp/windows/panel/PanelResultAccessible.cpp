// PanelResultAccessible: the result list and grid for assistive technology.
#include "panel/PanelResultAccessible.h"

#include "panel/HUDResultGridView.h"
#include "panel/PanelEntryAccessible.h"
#include "panel/PanelEntryModel.h"
#include "panel/ResultList.h"

namespace {

// Gives Qt an accessible list for the two painted views and builds its entries on demand. child()
// makes an entry, registers it with Qt and remembers its id by row; indexOfChild() searches that
// same cache, and childAt() turns a screen point into a row for child(). As the cache is keyed by
// row number, model changes that can shift rows must empty it.
QAccessibleInterface* panelResultFactory(const QString& className, QObject* object)
{
    // Only the class itself: a subclass of the list or grid decides anew.
    if (className == QLatin1String("ResultList")) {
        if (auto* list = qobject_cast<ResultList*>(object))
            return new PanelResultAccessible(list, &list->entries(), false);
    } else if (className == QLatin1String("HUDResultGridView")) {
        if (auto* grid = qobject_cast<HUDResultGridView*>(object))
            return new PanelResultAccessible(grid, &grid->entries(), true);
    }
    // Null tells Qt that this factory has nothing for the class, so it goes on looking.
    return nullptr;
}

} // namespace

void PanelResultAccessible::installFactory() { QAccessible::installFactory(panelResultFactory); }

PanelResultAccessible::PanelResultAccessible(QAbstractItemView* view, PanelEntryModel* model, bool cards)
    : QAccessibleWidget(view, QAccessible::List), m_view(view), m_model(model), m_cards(cards)
{
    // The accessible object is not a QObject, so these connections have no receiver that would end
    // them; their handles are kept for the destructor.
    auto forget = [this] { forgetEntries(); };
    m_watches << QObject::connect(model, &QAbstractItemModel::modelReset, forget)
              << QObject::connect(model, &QAbstractItemModel::rowsInserted, forget)
              << QObject::connect(model, &QAbstractItemModel::rowsRemoved, forget)
              << QObject::connect(model, &QAbstractItemModel::layoutChanged, forget);
}

PanelResultAccessible::~PanelResultAccessible()
{
    // Must come before the object is gone, or a later model change would call into freed memory.
    for (const QMetaObject::Connection& watch : std::as_const(m_watches)) QObject::disconnect(watch);
    forgetEntries();
}

void PanelResultAccessible::forgetEntries()
{
    // The map is emptied before the deletions, so code reached through them finds no stale ids.
    const QHash<int, QAccessible::Id> entries = std::exchange(m_entries, {});
    for (QAccessible::Id id : entries) QAccessible::deleteAccessibleInterface(id);
}

int PanelResultAccessible::childCount() const { return m_model->count(); }

QAccessibleInterface* PanelResultAccessible::child(int index) const
{
    if (index < 0 || index >= m_model->count()) return nullptr;
    // Qt may no longer have an interface for a remembered id; a new entry then replaces it under
    // the same row.
    if (const auto known = m_entries.constFind(index); known != m_entries.cend())
        if (QAccessibleInterface* entry = QAccessible::accessibleInterface(*known)) return entry;
    auto* entry = new PanelEntryAccessible(m_view, m_model, index, m_cards);
    // Registering hands the entry to Qt, which is why it is later deleted through its id.
    m_entries.insert(index, QAccessible::registerAccessibleInterface(entry));
    return entry;
}

int PanelResultAccessible::indexOfChild(const QAccessibleInterface* child) const
{
    // Finds only entries that child() has already made; others give -1.
    for (auto it = m_entries.cbegin(); it != m_entries.cend(); ++it)
        if (QAccessible::accessibleInterface(it.value()) == child) return it.key();
    return -1;
}

QAccessibleInterface* PanelResultAccessible::childAt(int x, int y) const
{
    // Assistive technology asks in screen coordinates, while indexAt() expects viewport ones. A
    // point on no entry gives null.
    const QPoint local = m_view->viewport()->mapFromGlobal(QPoint(x, y));
    const QModelIndex index = m_view->indexAt(local);
    return index.isValid() ? child(index.row()) : nullptr;
}
