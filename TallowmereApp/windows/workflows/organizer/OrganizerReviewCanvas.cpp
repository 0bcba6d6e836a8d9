// The review canvas's accessibility: the list, its rows and their boxes.
#include "workflows/organizer/OrganizerReviewCanvas.h"

#include "workflows/organizer/OrganizerReviewList.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QAccessibleWidget>
#include <QFileInfo>

namespace {

// --- accessibility

class RowAccessible;

// The checkbox of a row: "Will move" or "Stays", checked while ticked.
class RowBoxAccessible : public QAccessibleInterface, public QAccessibleActionInterface {
public:
    RowBoxAccessible(OrganizerReviewCanvas* canvas, QUuid id) : m_canvas(canvas), m_id(id) {}
    // Valid only while the canvas lives and the list still finds the id, so an interface that a
    // client keeps after its row has gone reports itself invalid.
    bool isValid() const override { return m_canvas && m_canvas->list()->hasRow(m_id); }
    // A painted box has no QObject behind it, so accessibility events about it have to be built
    // from the interface, not from an object.
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return m_canvas ? m_canvas->window()->windowHandle() : nullptr; }
    QAccessibleInterface* focusChild() const override { return nullptr; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessibleInterface* parent() const override;
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QString text(QAccessible::Text kind) const override
    {
        // rowContent() answers an unknown id with default content, which would read as a real
        // state here; the validity test comes first for that reason.
        if (!isValid()) return {};
        const bool selected = m_canvas->list()->rowContent(m_id).action.isSelected;
        if (kind == QAccessible::Name) return OrganizerFileRow::checkboxName(selected);
        if (kind == QAccessible::Description) return OrganizerFileRow::checkboxToolTip(selected);
        return {};
    }
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override
    {
        if (!isValid()) return {};
        const QRect local = m_canvas->list()->checkboxRect(m_id);
        // The list gives the box in viewport coordinates with scrolling already subtracted, so
        // mapping its corner is enough and the size carries over unchanged.
        return QRect(m_canvas->mapToGlobal(local.topLeft()), local.size());
    }
    QAccessible::Role role() const override { return QAccessible::CheckBox; }
    QAccessible::State state() const override
    {
        QAccessible::State state;
        state.checkable = true;
        state.checked = isValid() && m_canvas->list()->rowContent(m_id).action.isSelected;
        return state;
    }
    void* interface_cast(QAccessible::InterfaceType type) override
    {
        // The action interface is the second base class, so its address differs from `this`;
        // without the static_cast the caller would read the wrong part of the object through the
        // void pointer.
        return type == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this) : nullptr;
    }
    QStringList actionNames() const override { return {toggleAction()}; }
    void doAction(const QString& name) override;
    QStringList keyBindingsForAction(const QString&) const override { return {QStringLiteral("X")}; }

    // Turns null when the canvas is destroyed, which an interface still held in Qt's accessibility
    // cache may outlive.
    QPointer<OrganizerReviewCanvas> m_canvas;
    QUuid m_id;
    // Zero until RowAccessible::registered() fills it in. An id is kept, not a pointer, because
    // looking up an id whose interface was deleted gives null.
    QAccessible::Id m_row = 0;
};

// A row: named by its file, its note as the description, selected while focused.
class RowAccessible : public QAccessibleInterface, public QAccessibleActionInterface {
public:
    RowAccessible(OrganizerReviewCanvas* canvas, QUuid id) : m_canvas(canvas), m_id(id)
    {
        // The box is made and registered with its row, and from then on Qt's cache owns it; the
        // row keeps just the id. The box cannot be told its parent yet, since the row gets an id
        // only after this constructor has returned.
        auto* box = new RowBoxAccessible(canvas, id);
        m_box = QAccessible::registerAccessibleInterface(box);
    }
    // The cache would otherwise keep the box after its row is gone, so deleting a row takes its
    // box along.
    ~RowAccessible() override { QAccessible::deleteAccessibleInterface(m_box); }
    // The row's own id once registered: its box names it as its parent.
    void registered(QAccessible::Id self)
    {
        // The static_cast holds because m_box is set once, in the constructor, from a
        // RowBoxAccessible.
        if (auto* box = static_cast<RowBoxAccessible*>(QAccessible::accessibleInterface(m_box))) box->m_row = self;
    }
    bool isValid() const override { return m_canvas && m_canvas->list()->hasRow(m_id); }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return m_canvas ? m_canvas->window()->windowHandle() : nullptr; }
    QAccessibleInterface* focusChild() const override { return nullptr; }
    QAccessibleInterface* childAt(int x, int y) const override
    {
        // Takes screen coordinates, as rect() returns them. Null means that the point is not on
        // the box, which leaves the row itself as the hit.
        QAccessibleInterface* box = child(0);
        return box && box->rect().contains(x, y) ? box : nullptr;
    }
    QAccessibleInterface* parent() const override { return QAccessible::queryAccessibleInterface(m_canvas.data()); }
    QAccessibleInterface* child(int index) const override
    {
        return index == 0 ? QAccessible::accessibleInterface(m_box) : nullptr;
    }
    int childCount() const override { return 1; }
    int indexOfChild(const QAccessibleInterface* child) const override
    {
        return child == QAccessible::accessibleInterface(m_box) ? 0 : -1;
    }
    QString text(QAccessible::Text kind) const override
    {
        if (!isValid()) return {};
        const OrganizerFileRow::Content content = m_canvas->list()->rowContent(m_id);
        // The name is the last part of the path: "/a/b/scan.pdf" is read as "scan.pdf".
        if (kind == QAccessible::Name) return QFileInfo(content.action.sourceURL).fileName();
        if (kind == QAccessible::Description) return content.note.value_or(QString());
        return {};
    }
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override
    {
        if (!isValid()) return {};
        const QRect local = m_canvas->list()->rowRect(m_id);
        return QRect(m_canvas->mapToGlobal(local.topLeft()), local.size());
    }
    QAccessible::Role role() const override { return QAccessible::ListItem; }
    QAccessible::State state() const override
    {
        QAccessible::State state;
        state.selectable = true;
        state.focusable = true;
        // Returns before any content is read, so a vanished row does not pass off default content
        // as its state.
        if (!isValid()) {
            state.invalid = true;
            return state;
        }
        const OrganizerFileRow::Content content = m_canvas->list()->rowContent(m_id);
        state.selected = content.isFocused;
        // Selection follows the model's focused row even in a background window, while the focused
        // state also needs the window to be active.
        state.focused = content.isFocused && m_canvas->window()->isActiveWindow();
        state.checkable = true;
        state.checked = content.action.isSelected;
        // Both rectangles are in viewport coordinates. In a viewport 600 high, a row starting at
        // 640 is reported as invisible, while one starting at 590 still overlaps and counts as
        // visible.
        state.invisible = !m_canvas->rect().intersects(m_canvas->list()->rowRect(m_id));
        state.offscreen = state.invisible;
        return state;
    }
    void* interface_cast(QAccessible::InterfaceType type) override
    {
        return type == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this) : nullptr;
    }
    QStringList actionNames() const override { return {pressAction(), toggleAction()}; }
    void doAction(const QString& name) override
    {
        if (!isValid()) return;
        // Both actions go through the model and touch neither the list nor this object: pressing
        // sets the focused id, toggling passes setMoves() the opposite of the row's present
        // selection.
        SmartOrganizerModel* model = &m_canvas->list()->model();
        if (name == pressAction()) model->setFocusedActionID(m_id);
        else if (name == toggleAction())
            model->setMoves(QList<QUuid>{m_id}, !m_canvas->list()->rowContent(m_id).action.isSelected);
    }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

    QPointer<OrganizerReviewCanvas> m_canvas;
    QUuid m_id;
    QAccessible::Id m_box = 0;
};

// Defined after RowAccessible, next to the other half of the link. A null result means that the
// row has not handed over its id yet or has been deleted.
QAccessibleInterface* RowBoxAccessible::parent() const
{
    return m_row ? QAccessible::accessibleInterface(m_row) : nullptr;
}

void RowBoxAccessible::doAction(const QString& name)
{
    // Unlike its row, the box offers no press action, so any name but toggle is ignored. The
    // toggle makes the same model call as the row's, and both routes therefore have the same
    // effect.
    if (!isValid() || name != toggleAction()) return;
    SmartOrganizerModel* model = &m_canvas->list()->model();
    model->setMoves(QList<QUuid>{m_id}, !m_canvas->list()->rowContent(m_id).action.isSelected);
}

// The canvas as a list: its live widgets first (intro, headers, hover
// actions, the left-alone section), then one item per laid-out row.
class CanvasAccessible : public QAccessibleWidget {
public:
    explicit CanvasAccessible(OrganizerReviewCanvas* canvas) : QAccessibleWidget(canvas, QAccessible::List) {}
    ~CanvasAccessible() override
    {
        // The rows belong to Qt's cache, not to this object, so they are deleted by id; each one
        // then deletes its own box.
        for (const QAccessible::Id id : std::as_const(m_rows)) QAccessible::deleteAccessibleInterface(id);
    }
    // Child indexes run through the widgets first and then the rows: with 3 widgets and 5 rows, 0
    // to 2 are widgets and 3 to 7 are rows, so index 5 is row 2. child() and indexOfChild() must
    // keep to the same order.
    int childCount() const override { return QAccessibleWidget::childCount() + canvas()->list()->rowCount(); }
    QAccessibleInterface* child(int index) const override
    {
        const int widgets = QAccessibleWidget::childCount();
        if (index < widgets) return QAccessibleWidget::child(index);
        // An index past the last row gives no action, and so a null child.
        const std::optional<OrganizerAction> action = canvas()->list()->rowAction(index - widgets);
        if (!action) return nullptr;
        if (const auto known = m_rows.constFind(action->id); known != m_rows.constEnd())
            return QAccessible::accessibleInterface(*known);
        return row(action->id);
    }
    int indexOfChild(const QAccessibleInterface* child) const override
    {
        // The cast tells painted rows from widget children. A row that is no longer laid out is
        // not found in the loop and gives -1, even though its interface still exists.
        if (const auto* row = dynamic_cast<const RowAccessible*>(child)) {
            const int widgets = QAccessibleWidget::childCount();
            for (int i = 0, n = canvas()->list()->rowCount(); i < n; ++i)
                if (const auto action = canvas()->list()->rowAction(i); action && action->id == row->m_id) return widgets + i;
            return -1;
        }
        return QAccessibleWidget::indexOfChild(child);
    }
    QAccessibleInterface* childAt(int x, int y) const override
    {
        const QPoint local = canvas()->mapFromGlobal(QPoint(x, y));
        // Widgets are tried before rows because they lie on top of the painted content. childAt()
        // finds the innermost widget, so the loop climbs to the direct child of the canvas, the
        // level that child() counts.
        if (QWidget* widget = canvas()->childAt(local)) {
            while (widget->parentWidget() != canvas()) widget = widget->parentWidget();
            return QAccessible::queryAccessibleInterface(widget);
        }
        // The hit gives an id, but child() wants a flat index, so the rows are searched for it;
        // going through child() also makes the interface if the row has none yet.
        const auto id = canvas()->list()->rowAt(local);
        if (!id) return nullptr;
        for (int i = 0, n = canvas()->list()->rowCount(); i < n; ++i)
            if (const auto action = canvas()->list()->rowAction(i); action && action->id == *id)
                return child(QAccessibleWidget::childCount() + i);
        return nullptr;
    }
    QAccessibleInterface* focusChild() const override
    {
        const SmartOrganizerModel* model = &canvas()->list()->model();
        if (!model->focusedActionID()) return nullptr;
        // Looks up the focused row without creating it, so the result is null until child() or
        // announceFocusedRow() has made its interface.
        if (const auto known = m_rows.constFind(*model->focusedActionID()); known != m_rows.constEnd())
            return QAccessible::accessibleInterface(*known);
        return nullptr;
    }
    // The row's interface for an id, made when needed.
    QAccessibleInterface* row(const QUuid& id) const
    {
        // Reusing the known interface gives a row one identity for as long as this object lives,
        // also when it is laid out again after its section was collapsed.
        if (const auto known = m_rows.constFind(id); known != m_rows.constEnd()) return QAccessible::accessibleInterface(*known);
        auto* row = new RowAccessible(canvas(), id);
        // Registering yields the id, so it has to come before registered(), which passes that id
        // on to the box as its parent.
        const QAccessible::Id self = QAccessible::registerAccessibleInterface(row);
        row->registered(self);
        m_rows.insert(id, self);
        return row;
    }

private:
    OrganizerReviewCanvas* canvas() const { return static_cast<OrganizerReviewCanvas*>(widget()); }
    // Mutable because child() and row() are const for Qt but create rows on demand. Maps the
    // action's id to the accessible id.
    mutable QHash<QUuid, QAccessible::Id> m_rows;
};

QAccessibleInterface* canvasFactory(const QString&, QObject* object)
{
    if (!object || !object->isWidgetType()) return nullptr;
    // The canvas class has no Q_OBJECT macro, so its meta-object carries the name of its base;
    // dynamic_cast recognises it where a class name could not. Null leaves other widgets to the
    // other factories.
    if (auto* canvas = dynamic_cast<OrganizerReviewCanvas*>(static_cast<QWidget*>(object))) return new CanvasAccessible(canvas);
    return nullptr;
}

} // namespace

OrganizerReviewCanvas::OrganizerReviewCanvas(OrganizerReviewList* list) : QWidget(list), m_list(list) {}

void OrganizerReviewCanvas::installAccessibility()
{
    // The static initialiser runs once however many lists are made, so the factory is not
    // installed again for each of them.
    static const bool installed = [] {
        QAccessible::installFactory(canvasFactory);
        return true;
    }();
    (void)installed;
}

void OrganizerReviewCanvas::announceFocusedRow(const QUuid& id)
{
    // With no client listening, no row interface is built just to be announced.
    if (!QAccessible::isActive()) return;
    // The static_cast below relies on canvasFactory having made this interface, so
    // installAccessibility() must have run before the canvas was first queried.
    if (QAccessibleInterface* list = QAccessible::queryAccessibleInterface(this))
        if (QAccessibleInterface* row = static_cast<CanvasAccessible*>(list)->row(id)) {
            // The events may live on the stack because updateAccessibility() is done with them
            // when it returns.
            QAccessibleEvent focused(row, QAccessible::Focus);
            QAccessible::updateAccessibility(&focused);
            QAccessibleEvent selected(row, QAccessible::Selection);
            QAccessible::updateAccessibility(&selected);
        }
}
