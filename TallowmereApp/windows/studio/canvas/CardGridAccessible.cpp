// CardGridAccessible: the grid as a list of cards for assistive technology.
#include "studio/canvas/CardGridAccessible.h"

#include "studio/canvas/CardGridView.h"
#include "components/StringTable.h"
#include "prefs/PrivacyShieldStore.h"
#include "studio/results/GridCell.h"

#include <QAccessibleActionInterface>
#include <QHash>
#include <QPointer>

namespace {

// Stands for a position in the grid, not for a particular row. Everything is read from the grid
// when asked, so after the grid changes the same interface describes whichever card is now at that
// index.
class CardAccessible : public QAccessibleInterface, public QAccessibleActionInterface {
public:
    CardAccessible(CardGridView* grid, int index) : m_grid(grid), m_index(index) {}

    // False once the grid is gone or has shrunk below this index; the other queries rely on this
    // test before reading a cell.
    bool isValid() const override { return m_grid && m_index < m_grid->placement().cells.size(); }
    // Cards are not QObjects, so Qt cannot find or delete their interfaces through an object;
    // GridAccessible registers and deletes them itself.
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return m_grid ? m_grid->window()->windowHandle() : nullptr; }
    QAccessibleInterface* focusChild() const override { return nullptr; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessibleInterface* parent() const override { return QAccessible::queryAccessibleInterface(m_grid.data()); }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QString text(QAccessible::Text kind) const override
    {
        const std::optional<ResultRow> row = this->row();
        if (!row) return {};
        // Asked on each call, so the spoken text follows the shield as it is switched.
        const bool shield = PrivacyShieldStore::shared().isActive();
        if (kind == QAccessible::Name) return GridCell::accessibleText(*row, shield);
        if (kind == QAccessible::Description) return GridCell::toolTip(*row, shield);
        return {};
    }
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override
    {
        if (!isValid()) return {};
        // The cell's rectangle may be fractional; the aligned one is the smallest whole rectangle
        // that contains it.
        const QRect local = m_grid->cellRectInViewport(m_index).toAlignedRect();
        return QRect(m_grid->viewport()->mapToGlobal(local.topLeft()), local.size());
    }
    QAccessible::Role role() const override { return QAccessible::ListItem; }
    QAccessible::State state() const override
    {
        QAccessible::State state;
        state.selectable = true;
        state.focusable = true;
        const std::optional<ResultRow> row = this->row();
        state.selected = row && m_grid->isRowSelected(*row);
        // rect() is global, so it is moved back into viewport coordinates before the comparison. A
        // card scrolled out of view is thus reported invisible though it remains a child. The
        // validity test comes first because the rest uses the grid.
        state.invisible = !isValid() || !m_grid->viewport()->rect().intersects(rect().translated(
                              -m_grid->viewport()->mapToGlobal(QPoint(0, 0))));
        return state;
    }
    void* interface_cast(QAccessible::InterfaceType type) override
    {
        // The cast is needed because the result is a void pointer: the action interface is the
        // second base, and its address differs from that of the object.
        return type == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this) : nullptr;
    }

    QStringList actionNames() const override { return {pressAction(), CardGridAccessible::openActionName()}; }
    QString localizedActionDescription(const QString& name) const override { return name; }
    void doAction(const QString& name) override
    {
        if (!isValid()) return;
        // The flag tells activateCell whether to open the card or only select it.
        if (name == pressAction()) m_grid->activateCell(m_index, false);
        else if (name == CardGridAccessible::openActionName()) m_grid->activateCell(m_index, true);
    }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

private:
    std::optional<ResultRow> row() const
    {
        if (!isValid()) return std::nullopt;
        return m_grid->cellRow(m_index);
    }

    // Becomes null when the grid is destroyed, which turns a card still held by a client invalid
    // instead of leaving it dangling.
    QPointer<CardGridView> m_grid;
    size_t m_index;
};

// Makes card interfaces only when they are asked for and remembers their ids, so a large grid
// costs nothing until a client walks through it.
class GridAccessible : public QAccessibleWidget {
public:
    explicit GridAccessible(CardGridView* grid) : QAccessibleWidget(grid, QAccessible::List) {}
    ~GridAccessible() override
    {
        // The cards were registered by hand, so they have to be deleted by hand as well.
        for (const QAccessible::Id id : std::as_const(m_children)) QAccessible::deleteAccessibleInterface(id);
    }

    int childCount() const override { return int(grid()->placement().cells.size()); }
    QAccessibleInterface* child(int index) const override
    {
        if (index < 0 || index >= childCount()) return nullptr;
        // Asking twice for an index returns the same interface, on which indexOfChild relies.
        // Entries past a shrunken grid's end stay in the map and serve again if it grows.
        if (const auto known = m_children.constFind(index); known != m_children.constEnd())
            return QAccessible::accessibleInterface(*known);
        auto* card = new CardAccessible(grid(), index);
        m_children.insert(index, QAccessible::registerAccessibleInterface(card));
        return card;
    }
    int indexOfChild(const QAccessibleInterface* child) const override
    {
        for (auto it = m_children.constBegin(); it != m_children.constEnd(); ++it)
            if (QAccessible::accessibleInterface(it.value()) == child) return it.key();
        // A card that child() never made is not in the map and also ends here.
        return -1;
    }
    QAccessibleInterface* childAt(int x, int y) const override
    {
        // Assistive technology passes screen coordinates, while the grid's hit test wants viewport
        // ones. A point between cards gives no child.
        const QPoint local = grid()->viewport()->mapFromGlobal(QPoint(x, y));
        const int index = grid()->cellIndexAtPoint(local);
        return index < 0 ? nullptr : child(index);
    }

private:
    CardGridView* grid() const { return static_cast<CardGridView*>(widget()); }
    mutable QHash<int, QAccessible::Id> m_children;
};

QAccessibleInterface* factory(const QString&, QObject* object)
{
    if (auto* grid = qobject_cast<CardGridView*>(object)) return new GridAccessible(grid);
    // Null tells Qt that this factory does not handle the object, so it goes on to the others.
    return nullptr;
}

} // namespace

namespace CardGridAccessible {

QString openActionName()
{
    return StringTable::localized(QStringLiteral("Open"));
}

void install()
{
    // The static is initialised once, so repeated calls do not install the factory again.
    static const bool installed = [] {
        QAccessible::installFactory(factory);
        return true;
    }();
    (void)installed;
}

} // namespace CardGridAccessible
