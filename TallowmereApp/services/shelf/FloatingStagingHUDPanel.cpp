// FloatingStagingHUDPanel: see FloatingStagingHUDPanel.h.
#include "shelf/FloatingStagingHUDPanel.h"

#include <QMouseEvent>
#include <QWindow>

FloatingStagingHUDPanel::FloatingStagingHUDPanel()
    : FloatingPanelWindow(QStringLiteral("FloatingStagingHUDPanel"), QStringLiteral("Staging Shelf"))
{
    // Closing the panel leaves the object alive, so it can be shown again and pointers to it stay
    // valid.
    setAttribute(Qt::WA_DeleteOnClose, false);
}

FloatingStagingHUDPanel::~FloatingStagingHUDPanel() = default;

void FloatingStagingHUDPanel::contentPlaced(QWidget* content)
{
    // The flag may have been set while there was no content to carry it, so it is applied to
    // whatever content arrives.
    content->setAttribute(Qt::WA_TransparentForMouseEvents, m_ignoresMouse);
}

void FloatingStagingHUDPanel::setIgnoresMouseEvents(bool ignore)
{
    m_ignoresMouse = ignore;
    if (content()) content()->setAttribute(Qt::WA_TransparentForMouseEvents, ignore);
}

void FloatingStagingHUDPanel::mousePressEvent(QMouseEvent* event)
{
    // Dragged by any part the content leaves to it.
    if (!m_ignoresMouse && event->button() == Qt::LeftButton && windowHandle()) {
        // The window system carries out the move from here on.
        windowHandle()->startSystemMove();
        event->accept();
        return;
    }
    QWidget::mousePressEvent(event);
}
