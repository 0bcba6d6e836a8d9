// SidebarRowAccessible: see SidebarRowAccessible.h.
#include "studio/sidebar/SidebarRowAccessible.h"

#include "components/StringTable.h"
#include "studio/sidebar/SidebarItemRow.h"
#include "studio/sidebar/SidebarSectionTitleButton.h"
#include "studio/sidebar/SidebarTagItemRow.h"

namespace {

// Qt calls a factory with an object's class name and then with those of its base classes, so a
// subclass of one of the three rows matches as well. Returning null leaves the object to the other
// factories and in the end to Qt's own interface. The widget check comes first because the cast
// below is unchecked.
QAccessibleInterface* sidebarRowFactory(const QString& className, QObject* object)
{
    if (!object || !object->isWidgetType()) return nullptr;
    if (className == QLatin1String("SidebarItemRow") || className == QLatin1String("SidebarTagItemRow") ||
        className == QLatin1String("SidebarSectionTitleButton"))
        return new SidebarRowAccessible(static_cast<QWidget*>(object));
    return nullptr;
}

} // namespace

SidebarRowAccessible::SidebarRowAccessible(QWidget* row) : QAccessibleWidget(row, QAccessible::Button) {}

// Answers are read from the live row at each query, so a changed title, count or fold needs no
// copy kept here. Kinds of text a branch doesn't handle fall through to the base class.
QString SidebarRowAccessible::text(QAccessible::Text t) const
{
    if (const auto* item = qobject_cast<const SidebarItemRow*>(widget())) {
        if (t == QAccessible::Name) return item->shownTitle();
        if (t == QAccessible::Value) return SidebarItemRow::accessibilityValue(item->showCount(), item->count());
    }
    if (const auto* tag = qobject_cast<const SidebarTagItemRow*>(widget())) {
        if (t == QAccessible::Name) return SidebarTagItemRow::accessibilityLabel(tag->title());
        // Returned explicitly so that the base class is not asked for a tag row's value.
        if (t == QAccessible::Value) return {};
    }
    if (const auto* title = qobject_cast<const SidebarSectionTitleButton*>(widget())) {
        if (t == QAccessible::Name) return title->shownTitle();
        if (t == QAccessible::Value) return title->accessibleValue();
        if (t == QAccessible::Description) return title->accessibleHint();
    }
    return QAccessibleWidget::text(t);
}

QAccessible::State SidebarRowAccessible::state() const
{
    QAccessible::State state = QAccessibleWidget::state();
    // A header title folds rather than being chosen, so it returns before the selectable flag is
    // set.
    if (qobject_cast<const SidebarSectionTitleButton*>(widget())) {
        state.expandable = true;
        state.expanded = static_cast<const SidebarSectionTitleButton*>(widget())->isExpanded();
        state.collapsed = !state.expanded;
        return state;
    }
    state.selectable = true;
    if (const auto* item = qobject_cast<const SidebarItemRow*>(widget())) state.selected = item->isSelected();
    if (const auto* tag = qobject_cast<const SidebarTagItemRow*>(widget())) state.selected = tag->isSelected();
    return state;
}

void SidebarRowAccessible::install()
{
    // The initialiser of a local static runs once, so row constructors can call this
    // unconditionally.
    static const bool done = [] {
        QAccessible::installFactory(sidebarRowFactory);
        return true;
    }();
    (void)done;
}
