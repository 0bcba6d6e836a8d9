#include "debug/SidebarLayoutLog.h"

#include "appcore/AppLog.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMenu>
#include <QLineEdit>
#include <QPointer>
#include <QStringList>
#include <QTimer>
#include <QWidget>
#include <memory>

namespace SidebarLayoutLog {

QString describe(const QWidget* window)
{
    if (!window) return {};
    const QWidget* sidebar = window->findChild<QWidget*>(QStringLiteral("studioSidebar"));
    if (!sidebar || !sidebar->isVisible()) return {};
    QStringList parts;
    const auto place = [&](const QWidget* widget, const QString& name) {
        if (name.isEmpty() || !widget->isVisible() || widget->width() <= 0 || widget->height() <= 0) return;
        const QPoint centre = widget->mapTo(window, widget->rect().center());
        if (!sidebar->rect().contains(sidebar->mapFrom(window, centre))) return;  // scrolled out of sight
        parts << QStringLiteral("%1@%2,%3").arg(name).arg(centre.x()).arg(centre.y());
    };
    for (const QWidget* widget : sidebar->findChildren<QWidget*>()) {
        if (const auto* button = qobject_cast<const QAbstractButton*>(widget))
            place(button, button->text().isEmpty() ? button->accessibleName() : button->text());
        else if (const auto* field = qobject_cast<const QLineEdit*>(widget))
            place(field, QStringLiteral("field:") + (field->accessibleName().isEmpty() ? field->placeholderText()
                                                                                        : field->accessibleName()));
    }
    // An open context menu's items, so a script can pick one by its text.
    if (const auto* menu = qobject_cast<const QMenu*>(QApplication::activePopupWidget())) {
        for (QAction* action : menu->actions()) {
            const QRect area = menu->actionGeometry(action);
            if (action->isSeparator() || !action->isVisible() || area.isEmpty() || action->text().isEmpty()) continue;
            const QPoint centre = window->mapFromGlobal(menu->mapToGlobal(area.center()));
            parts << QStringLiteral("menu:%1@%2,%3").arg(action->text().remove(QLatin1Char('&'))).arg(centre.x()).arg(centre.y());
        }
    }
    return parts.join(QStringLiteral(" | "));
}

void follow(QWidget* window)
{
    if (!window) return;
    auto* timer = new QTimer(window);
    auto last = std::make_shared<QString>();
    QObject::connect(timer, &QTimer::timeout, window, [window = QPointer<QWidget>(window), last] {
        if (!window || !window->isVisible()) return;
        const QString line = describe(window);
        if (line.isEmpty() || line == *last) return;
        *last = line;
        AppLog::shared().write(QStringLiteral("debug: sidebar: ") + line);
    });
    timer->start(300);
}

} // namespace SidebarLayoutLog
