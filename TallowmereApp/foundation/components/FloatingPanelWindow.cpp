// See FloatingPanelWindow.h.
#include "components/FloatingPanelWindow.h"

#include "components/AllWorkspaces.h"
#include "components/OpacityFade.h"

#include <QPropertyAnimation>
#include <QShowEvent>

FloatingPanelWindow::FloatingPanelWindow(const QString& objectName, const QString& title)
    : QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::WindowDoesNotAcceptFocus
                           | Qt::NoDropShadowWindowHint),
      m_fadeAnimation(new QPropertyAnimation(this, "windowOpacity", this)) {
    setObjectName(objectName);
    setWindowTitle(title);
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_ShowWithoutActivating);
    setFocusPolicy(Qt::NoFocus);
}

void FloatingPanelWindow::setContent(QWidget* content) {
    // Deleted later rather than at once, so a content view may be replaced from within its own
    // event handler.
    if (m_content) m_content->deleteLater();
    m_content = content;
    if (!content) return;
    content->setParent(this);
    // The geometry is set before contentPlaced, so an override sees the final size. show() is
    // needed because setParent hides the widget.
    content->setGeometry(rect());
    contentPlaced(content);
    content->show();
}

void FloatingPanelWindow::fade(double to, double seconds, const QEasingCurve& curve, std::function<void()> done) {
    OpacityFade::run(m_fadeAnimation, this, to, seconds, curve, std::move(done));
}

bool FloatingPanelWindow::isFading() const { return m_fadeAnimation->state() == QAbstractAnimation::Running; }

double FloatingPanelWindow::targetOpacity() const {
    // A panel halfway through fading out from 1 to 0 answers 0 here, not its momentary opacity.
    return isFading() ? m_fadeAnimation->endValue().toDouble() : windowOpacity();
}

void FloatingPanelWindow::finishAnimations() {
    // Jumping to the end of the duration lets the animation finish in its normal way, with its end
    // value applied and its finished signal sent.
    if (isFading()) m_fadeAnimation->setCurrentTime(m_fadeAnimation->totalDuration());
}

void FloatingPanelWindow::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Spontaneous show events come from the window system, such as after a restore; only shows
    // made by the program go on.
    if (event->spontaneous()) return;
    AllWorkspaces::keep(this);
}

void FloatingPanelWindow::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // The content is in no layout, so its size must follow by hand. The pointer is null once the
    // view has been deleted.
    if (m_content) m_content->setGeometry(rect());
}
