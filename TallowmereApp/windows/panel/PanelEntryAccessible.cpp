// PanelEntryAccessible: one result row or card for assistive technology.
#include "panel/PanelEntryAccessible.h"

#include "components/StringTable.h"

#include <QWidget>

// The name is both the identifier that doAction() compares and the key that StringTable looks up,
// so it stays untranslated here; localizedActionName() makes the version for the user.
const QString& PanelEntryAccessible::openAction()
{
    static const QString name = QStringLiteral("Open");
    return name;
}

const QString& PanelEntryAccessible::selectAction()
{
    static const QString name = QStringLiteral("Select");
    return name;
}

PanelEntryAccessible::PanelEntryAccessible(QAbstractItemView* view, PanelEntryModel* model, int entry, bool cards)
    : m_view(view), m_model(model), m_entry(entry), m_cards(cards)
{
}

// Guards the methods that read the entry. The view or model may already be gone, which the
// QPointers show as null, and a rebuild may leave fewer entries than m_entry: with 5 entries,
// index 5 gives null. The result points into the model's vector, so it must not be kept across a
// rebuild.
const PanelEntry* PanelEntryAccessible::current() const
{
    if (!m_view || !m_model || m_entry < 0 || m_entry >= m_model->count()) return nullptr;
    return &m_model->entry(m_entry);
}

bool PanelEntryAccessible::isValid() const { return current() != nullptr; }

QWindow* PanelEntryAccessible::window() const
{
    return m_view ? m_view->window()->windowHandle() : nullptr;
}

QAccessibleInterface* PanelEntryAccessible::parent() const
{
    return m_view ? QAccessible::queryAccessibleInterface(m_view.data()) : nullptr;
}

QString PanelEntryAccessible::text(QAccessible::Text t) const
{
    if (!current()) return {};
    const QModelIndex index = m_model->index(m_entry);
    switch (t) {
    case QAccessible::Name: return index.data(Qt::AccessibleTextRole).toString();
    case QAccessible::Description: {
        const QString description = index.data(Qt::AccessibleDescriptionRole).toString();
        // The model supplies a description only for the weaker fold. A file therefore answers with
        // its tooltip, and a header, which has neither, with an empty string.
        return description.isEmpty() ? index.data(Qt::ToolTipRole).toString() : description;
    }
    case QAccessible::Help: return index.data(Qt::ToolTipRole).toString();
    default: return {};
    }
}

QRect PanelEntryAccessible::rect() const
{
    if (!current()) return {};
    const QRect local = m_view->visualRect(m_model->index(m_entry));
    if (local.isEmpty()) return {};
    // visualRect() is in viewport coordinates, so the corner is mapped through the viewport;
    // mapping through the view itself would be off by its frame and margins.
    return QRect(m_view->viewport()->mapToGlobal(local.topLeft()), local.size());
}

QAccessible::Role PanelEntryAccessible::role() const
{
    const PanelEntry* item = current();
    if (!item) return QAccessible::NoRole;
    switch (item->kind) {
    case PanelEntryKind::header: return QAccessible::StaticText;
    case PanelEntryKind::weakerFold: return QAccessible::Button;
    case PanelEntryKind::file: return m_cards ? QAccessible::Button : QAccessible::ListItem;
    }
    return QAccessible::ListItem;
}

QAccessible::State PanelEntryAccessible::state() const
{
    QAccessible::State state;
    const PanelEntry* item = current();
    if (!item) {
        state.invalid = true;
        return state;
    }
    if (item->kind == PanelEntryKind::file) {
        state.selectable = true;
        state.selected = m_model->state().selection() == item->id;
    }
    const QRect shown = m_view->viewport()->rect();
    // Both rectangles are in viewport coordinates, and an entry that is only partly scrolled out
    // still counts as on screen.
    state.offscreen = !m_view->isVisible() || !shown.intersects(m_view->visualRect(m_model->index(m_entry)));
    return state;
}

void* PanelEntryAccessible::interface_cast(QAccessible::InterfaceType type)
{
    // The cast matters: the class has two interface bases, and a plain `this` turned into void*
    // would not point at the action base the caller expects.
    if (type == QAccessible::ActionInterface) return static_cast<QAccessibleActionInterface*>(this);
    return nullptr;
}

QStringList PanelEntryAccessible::actionNames() const
{
    const PanelEntry* item = current();
    if (!item) return {};
    switch (item->kind) {
    case PanelEntryKind::header: return {};
    case PanelEntryKind::weakerFold: return {pressAction()};
    case PanelEntryKind::file:
        // Assistive technology takes the first name as the preferred action, so a card leads with
        // press and a list row with "Open".
        if (m_cards) return {pressAction(), openAction()};
        return {openAction(), selectAction()};
    }
    return {};
}

QString PanelEntryAccessible::localizedActionName(const QString& name) const
{
    if (name == openAction() || name == selectAction()) return StringTable::localized(name);
    return QAccessibleActionInterface::localizedActionName(name);
}

QString PanelEntryAccessible::localizedActionDescription(const QString& name) const
{
    if (name == openAction()) return StringTable::localized(QStringLiteral("Opens the file"));
    if (name == selectAction()) return StringTable::localized(QStringLiteral("Selects the file"));
    return QAccessibleActionInterface::localizedActionDescription(name);
}

void PanelEntryAccessible::doAction(const QString& name)
{
    const PanelEntry* item = current();
    // A name the entry doesn't offer is ignored, so "Select" on a card does nothing and a header
    // never acts. That leaves the final else below with just two cases: press on a card, or
    // "Select" on a row.
    if (!item || !actionNames().contains(name)) return;
    // Copied: a gesture may rebuild the entries.
    const PanelEntry entry = *item;
    PanelViewState& state = m_model->state();
    if (entry.kind == PanelEntryKind::weakerFold) {
        Q_EMIT state.weakerToggleRequested();
        return;
    }
    if (name == openAction())
        Q_EMIT state.rowOpenRequested(entry.row);
    else
        Q_EMIT state.rowClicked(entry.row, Qt::NoModifier);
}
