// FirstPicture: an application-wide event filter until the first top-level
// window paints, then a queued call that runs what waited for it.
#include "appcore/FirstPicture.h"

#include <QApplication>
#include <QEvent>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <algorithm>

namespace {

QPointer<FirstPicture> current;

// A window the user opened or the application showed as one: menus, tool
// tips, toasts and other helper windows never count as the first picture.
bool isFirstWindowCandidate(const QWidget& widget)
{
    if (!widget.isWindow() || !widget.isVisible()) return false;
    const Qt::WindowType type = widget.windowType();
    return type == Qt::Window || type == Qt::Dialog;
}

bool anyWindowShown()
{
    const QWidgetList windows = QApplication::topLevelWidgets();
    return std::any_of(windows.begin(), windows.end(),
                       [](const QWidget* window) { return isFirstWindowCandidate(*window) && !window->isMinimized(); });
}

} // namespace

FirstPicture::FirstPicture(QObject* parent) : QObject(parent) {}

// One per application object: a test that makes a new application object
// starts over with a new first picture.
FirstPicture* FirstPicture::instance()
{
    if (!current) current = new FirstPicture(qApp);
    return current;
}

void FirstPicture::arm()
{
    if (!qApp) return;
    FirstPicture* self = instance();
    if (self->m_armed) return;
    self->m_armed = true;
    qApp->installEventFilter(self);
    QTimer::singleShot(0, self, [self] { self->firstTurn(); });
}

void FirstPicture::then(std::function<void()> action)
{
    if (!qApp) return;
    arm();
    FirstPicture* self = instance();
    self->m_pending.push_back(std::move(action));
    if (self->m_painted) QTimer::singleShot(0, self, [self] { self->runPending(); });
}

bool FirstPicture::painted()
{
    return current && current->m_painted;
}

void FirstPicture::firstTurn()
{
    if (m_painted) return;
    if (!anyWindowShown()) {
        reached();
        return;
    }
    QTimer::singleShot(patienceMs, this, [this] {
        if (!m_painted) reached();
    });
}

bool FirstPicture::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::Paint || m_painted || !watched->isWidgetType()) return false;
    if (!isFirstWindowCandidate(*static_cast<QWidget*>(watched))) return false;
    // The window's own paint opens its first pass; what waits runs once the
    // pass (its children, the flush to the screen) is over.
    qApp->removeEventFilter(this);
    QTimer::singleShot(0, this, [this] { reached(); });
    return false;
}

void FirstPicture::reached()
{
    if (m_painted) return;
    m_painted = true;
    if (qApp) qApp->removeEventFilter(this);
    runPending();
}

void FirstPicture::runPending()
{
    // What runs may add more; it runs at the next turn.
    std::vector<std::function<void()>> actions;
    actions.swap(m_pending);
    for (auto& action : actions) action();
}
