#include "companion/MenuBarCardAccessible.h"

#include "companion/MenuBarCard.h"

namespace {

// Asked with every class name up the card's class chain.
QAccessibleInterface* cardFactory(const QString& className, QObject* object)
{
    if (object && className == QLatin1String("MenuBarCard")) return new MenuBarCardAccessible(static_cast<QWidget*>(object));
    return nullptr;
}

} // namespace

MenuBarCardAccessible::MenuBarCardAccessible(QWidget* card) : QAccessibleWidget(card, QAccessible::Button) {}

QString MenuBarCardAccessible::text(QAccessible::Text t) const
{
    if (t == QAccessible::Name) return static_cast<const MenuBarCard*>(widget())->shownName();
    return QAccessibleWidget::text(t);
}

QStringList MenuBarCardAccessible::actionNames() const { return {pressAction()}; }

void MenuBarCardAccessible::doAction(const QString& actionName)
{
    if (actionName == pressAction()) static_cast<MenuBarCard*>(widget())->open();
}

void MenuBarCardAccessible::install()
{
    static const bool done = [] {
        QAccessible::installFactory(cardFactory);
        return true;
    }();
    (void)done;
}
