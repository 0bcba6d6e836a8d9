// The more menu of the workflow kit.
#include "workflows/kit/WorkflowMoreMenu.h"

#include "components/ComponentPainter.h"
#include "components/StringTable.h"
#include "workflows/kit/WorkflowControlLook.h"

#include <QMenu>
#include <QPainter>

// Shows an ellipsis capsule whose menu is filled afresh on each opening. The constructor hooks
// aboutToShow to rebuildMenu, which empties the menu and lets the stored builder add its entries,
// so they reflect the state at that moment. The size is fixed from sizeHint, and paintEvent draws
// the whole button without the style's own frame or menu arrow.
WorkflowMoreMenu::WorkflowMoreMenu(const QString& help, Builder content, QWidget* parent)
    : QToolButton(parent), m_content(std::move(content)), m_menu(new QMenu(this)) {
    setFocusPolicy(Qt::NoFocus);
    setPopupMode(QToolButton::InstantPopup);
    setMenu(m_menu);
    setToolTip(StringTable::localized(help));
    setAccessibleName(StringTable::localized(help));
    setFixedSize(sizeHint());
    setAttribute(Qt::WA_Hover);
    connect(m_menu, &QMenu::aboutToShow, this, &WorkflowMoreMenu::rebuildMenu);
}

void WorkflowMoreMenu::rebuildMenu() {
    // Without this the entries of earlier openings would pile up. With no builder the menu stays
    // empty.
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
