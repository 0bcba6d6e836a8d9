// The more menu of the workflow kit.
#include "components/WorkflowMoreMenu.h"

#include "components/ComponentPainter.h"
#include "components/StringTable.h"
#include "components/WorkflowControlLook.h"

#include <QMenu>
#include <QPainter>

#include <algorithm>

WorkflowMoreMenu::WorkflowMoreMenu(const QString& help, Builder content, QWidget* parent)
    : QToolButton(parent), m_content(std::move(content)), m_menu(new QMenu(this)) {
    setFocusPolicy(Qt::NoFocus);
    setToolTip(StringTable::localized(help));
    setAccessibleName(StringTable::localized(help));
    setFixedSize(sizeHint());
    setAttribute(Qt::WA_Hover);
    // Opened on the press, as a pull-down is, and placed by the button
    // itself (see menuPosition).
    connect(this, &QAbstractButton::pressed, this, [this] {
        rebuildMenu();
        if (m_menu->isEmpty()) return;
        setDown(false);
        m_menu->popup(menuPosition(m_menu->sizeHint()));
    });
}

QPoint WorkflowMoreMenu::menuPosition(const QSize& menu) const {
    // Under the button, its trailing edge on the button's: the button sits
    // at the trailing end of a bar, so a menu hung from its leading edge
    // would reach past the window. Kept inside the window either way.
    const QWidget* host = window();
    const QRect area(host->mapToGlobal(QPoint(0, 0)), host->size());
    QPoint at = mapToGlobal(QPoint(width() - menu.width(), height() + 4));
    at.setX(std::clamp(at.x(), area.left(), std::max(area.left(), area.right() + 1 - menu.width())));
    return at;
}

void WorkflowMoreMenu::rebuildMenu() {
    m_menu->clear();
    if (m_content) m_content(*m_menu);
}

QSize WorkflowMoreMenu::sizeHint() const {
    return {WorkflowControlLook::iconOnlyWidth, WorkflowControlLook::barHeight};
}

void WorkflowMoreMenu::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const WorkflowControlLook::Look look = WorkflowControlLook::moreMenu();
    const QRectF bounds(rect());
    // Held down, it dims as the tactile buttons do.
    if (isDown()) painter.setOpacity(WorkflowControlLook::pressedOpacity);
    painter.fillPath(ComponentPainter::capsule(bounds), ComponentPainter::color(look.fill.color, look.fill.opacity));
    ComponentPainter::symbol(painter, QStringLiteral("ellipsis"), bounds, 13,
                             ComponentPainter::color(look.label.color, look.label.opacity));
}
