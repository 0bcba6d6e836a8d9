// FloatingStagingHUDPanel: see FloatingStagingHUDPanel.h.
#include "shelf/FloatingStagingHUDPanel.h"

#include "components/AllWorkspaces.h"
#include "components/OpacityFade.h"

#include <QMouseEvent>
#include <QPropertyAnimation>
#include <QShowEvent>
#include <QWindow>

// Hosts one content widget in a frameless, focusless window that stays on top. A single animation
// of windowOpacity serves the fades, so the fading state and target opacity are read from it.
// Whether the mouse is ignored is kept as a flag, applied to the present content and to content
// set later.
FloatingStagingHUDPanel::FloatingStagingHUDPanel()
    : QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint |
                           Qt::WindowDoesNotAcceptFocus | Qt::NoDropShadowWindowHint),
      m_fadeAnimation(new QPropertyAnimation(this, "windowOpacity", this))
{
    setObjectName(QStringLiteral("FloatingStagingHUDPanel"));
    setWindowTitle(QStringLiteral("Staging Shelf"));
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAttribute(Qt::WA_DeleteOnClose, false);
    setFocusPolicy(Qt::NoFocus);
}

FloatingStagingHUDPanel::~FloatingStagingHUDPanel() = default;

void FloatingStagingHUDPanel::setContent(QWidget* content)
{
    // Deleted on a later turn of the event loop, so content may be replaced from within its own
    // event handler.
    if (m_content) m_content->deleteLater();
    m_content = content;
    if (!content) return;
    content->setParent(this);
    content->setGeometry(rect());
    content->setAttribute(Qt::WA_TransparentForMouseEvents, m_ignoresMouse);
    // setParent hides a widget, so it must be shown again.
    content->show();
}

void FloatingStagingHUDPanel::fade(double to, double seconds, const QEasingCurve& easing, std::function<void()> done)
{
    OpacityFade::run(m_fadeAnimation, this, to, seconds, easing, std::move(done));
}

bool FloatingStagingHUDPanel::isFading() const
{
    return m_fadeAnimation->state() == QAbstractAnimation::Running;
}

double FloatingStagingHUDPanel::targetOpacity() const
{
    // During a fade windowOpacity is an in-between value: halfway from 1 to 0 it reads about 0.5,
    // while this returns 0.
    return isFading() ? m_fadeAnimation->endValue().toDouble() : windowOpacity();
}

void FloatingStagingHUDPanel::finishAnimations()
{
    // Jumping to the end applies the final opacity and finishes the animation as if its time had
    // run out; stop() would leave the opacity midway.
    if (isFading()) m_fadeAnimation->setCurrentTime(m_fadeAnimation->totalDuration());
}

void FloatingStagingHUDPanel::setIgnoresMouseEvents(bool ignore)
{
    m_ignoresMouse = ignore;
    if (m_content) m_content->setAttribute(Qt::WA_TransparentForMouseEvents, ignore);
}

void FloatingStagingHUDPanel::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Spontaneous show events come from the window system, not from a show() in the program, and
    // need no new workspace setup.
    if (event->spontaneous()) return;
    AllWorkspaces::keep(this);
}

void FloatingStagingHUDPanel::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    if (m_content) m_content->setGeometry(rect());
}

void FloatingStagingHUDPanel::mousePressEvent(QMouseEvent* event)
{
    // Dragged by any part the content leaves to it.
    if (!m_ignoresMouse && event->button() == Qt::LeftButton && windowHandle()) {
        // The window system carries out the move from here on, which takes a native window; hence
        // the windowHandle test.
        windowHandle()->startSystemMove();
        event->accept();
        return;
    }
    QWidget::mousePressEvent(event);
}
