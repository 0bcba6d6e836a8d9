// The search panel's frameless tool window.
#include "panel/SearchPanelWindow.h"

#include "components/PlatformFlags.h"
#include "components/StringTable.h"
#include "panel/SearchPanelController.h"
#include "components/ComponentPainter.h"
#include "panel/X11DesktopWatch.h"
#include "previews/QuickLookCoordinator.h"

#include <QApplication>
#include <QDialog>
#include <QFileDialog>
#include <QEasingCurve>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPainterPath>
#include <QPropertyAnimation>
#include <QScreen>
#include <QWindow>

namespace {
// Same value as SearchPanelView::cornerRadius. The shadow and the window mask are cut with this
// one, so if the two differ, the edge no longer follows the surface the root view draws.
constexpr double cornerRadius = 18;

// The two points are the control points of a cubic curve from (0, 0) to (1, 1). An easing spline
// has to end at (1, 1), so that end is fixed here.
QEasingCurve curve(double x1, double y1, double x2, double y2)
{
    QEasingCurve easing(QEasingCurve::BezierSpline);
    easing.addCubicBezierSegment(QPointF(x1, y1), QPointF(x2, y2), QPointF(1, 1));
    return easing;
}

// Takes seconds and gives milliseconds: 0.15 becomes 150. With reduced motion every fade takes 50,
// short but still an animation, so the finished signal that fadeOut relies on still comes.
int duration(double seconds) { return PlatformFlags::shared().reduceMotion() ? 50 : int(seconds * 1000); }
} // namespace

// Keeps a reference to the controller, which therefore has to outlive the window. The handlers
// connected here report to it only while the window is visible.
SearchPanelWindow::SearchPanelWindow(SearchPanelController& controller)
    : QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::NoDropShadowWindowHint),
      m_controller(controller)
{
    setObjectName(QStringLiteral("SearchPanelWindow"));
    setWindowTitle(StringTable::localized(QStringLiteral("Tallow Bar")));
    setAttribute(Qt::WA_TranslucentBackground);
    // Shown by the controller, which then gives it the keyboard on purpose;
    // an ordinary show never takes the focus from the user's window.
    setAttribute(Qt::WA_ShowWithoutActivating);
    resize(int(SearchPanelController::panelWidth) + 2 * m_margin, 56 + 2 * m_margin);

    // A soft shadow needs a compositor to blend it with what lies below.
    m_margin = X11DesktopWatch::compositing() ? 28 : 0;
    m_fade = new QPropertyAnimation(this, "windowOpacity", this);
    m_resize = new QPropertyAnimation(this, "geometry", this);

    connect(qApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
        if (state != Qt::ApplicationActive && QWidget::isVisible()) m_controller.applicationResignedActive();
    });
    // A null window means no window of this application has the focus. That case is left to the
    // application state handler above and to changeEvent.
    connect(qApp, &QGuiApplication::focusWindowChanged, this, [this](QWindow* focused) {
        if (!focused || !QWidget::isVisible() || focused == windowHandle()) return;
        m_controller.windowBecameKey(belongsToPanel(focused));
    });
    // After a switch of virtual desktop the panel is placed again where the
    // user now is.
    m_desktops = std::make_unique<X11DesktopWatch>([this] {
        if (QWidget::isVisible()) m_controller.activeScreenChanged();
    });
}

// Defined here, where X11DesktopWatch is a complete type; the header only declares it, and the
// unique_ptr needs the full type to delete it.
SearchPanelWindow::~SearchPanelWindow() = default;

QStringList SearchPanelWindow::waylandLimitations()
{
    // Under XWayland Qt's platform name is "xcb", so the list is empty there too.
    if (QGuiApplication::platformName() != QLatin1String("wayland")) return {};
    return {QStringLiteral("the global hot key (no key grab on Wayland; bind a desktop shortcut to "
                           "\"tallowmere://panel\" instead)"),
            QStringLiteral("keeping the panel above other windows"),
            QStringLiteral("opening the panel on the screen under the pointer"),
            QStringLiteral("showing the panel without taking the keyboard from the current window")};
}

void SearchPanelWindow::setContent(QWidget* content)
{
    // The old view is deleted on a later turn of the event loop, so this may be called from one of
    // its own handlers. A null content leaves the window to paint a plain surface itself.
    if (m_content) m_content->deleteLater();
    m_content = content;
    if (!content) return;
    content->setParent(this);
    content->setGeometry(panelRect());
    content->show();
}

void SearchPanelWindow::setSearchField(QLineEdit* field) { m_field = field; }

// Tries the cheapest link first, the chain of transient parents, then the windows that may have no
// such link to the panel: the active pop-up, the active modal window, the preview and file
// dialogs.
bool SearchPanelWindow::belongsToPanel(QWindow* window) const
{
    // Menus and pop-ups of the panel, its dialogs and their children.
    for (QWindow* w = window; w; w = w->transientParent())
        if (w == windowHandle()) return true;
    if (QWidget* popup = QApplication::activePopupWidget(); popup && popup->windowHandle() == window) return true;
    if (QWidget* modal = QApplication::activeModalWidget(); modal && modal->windowHandle() == window) return true;
    // The preview window shows the panel's files; clicking into it keeps the panel up.
    if (auto* preview = dynamic_cast<QWidget*>(QuickLookCoordinator::shared().panel());
        preview && preview->windowHandle() == window)
        return true;
    // A file dialog while the panel shows a sheet or the application is active.
    for (QWidget* top : QApplication::topLevelWidgets())
        if (top->windowHandle() == window && qobject_cast<QFileDialog*>(top))
            return hasSheet() || QGuiApplication::applicationState() == Qt::ApplicationActive;
    return false;
}

bool SearchPanelWindow::keyWindowRelated() const
{
    // The panel's own window gives false: this asks whether a different window with the focus
    // belongs to the panel.
    QWindow* focused = QGuiApplication::focusWindow();
    if (!focused || focused == windowHandle()) return false;
    return belongsToPanel(focused);
}

bool SearchPanelWindow::keyWindowIsFileDialog() const
{
    return qobject_cast<QFileDialog*>(QApplication::activeWindow()) != nullptr ||
           qobject_cast<QFileDialog*>(QApplication::activeModalWidget()) != nullptr;
}

// In the window's own coordinates. With a margin of 28, a window 836 wide gives a panel rectangle
// starting at 28 and 780 wide.
QRect SearchPanelWindow::panelRect() const { return rect().adjusted(m_margin, m_margin, -m_margin, -m_margin); }

// The base class has to be named, since a plain isVisible() would call this method again without
// end.
bool SearchPanelWindow::isVisible() const { return QWidget::isVisible(); }

bool SearchPanelWindow::isKey() const { return isActiveWindow(); }

bool SearchPanelWindow::hasSheet() const
{
    for (QDialog* dialog : findChildren<QDialog*>())
        if (dialog->isVisible()) return true;
    return false;
}

bool SearchPanelWindow::hasChildWindows() const
{
    // The search covers all descendants, so isWindow() leaves out the ordinary widgets embedded in
    // the panel.
    for (QWidget* child : findChildren<QWidget*>())
        if (child->isWindow() && child->isVisible()) return true;
    return false;
}

// The panel's rectangle on the screen without the shadow margin, the reverse of setFrame. During
// an animated resize it is the size of the moment, not the target.
QRectF SearchPanelWindow::frame() const
{
    return QRectF(geometry().adjusted(m_margin, m_margin, -m_margin, -m_margin));
}

bool SearchPanelWindow::isResizing() const { return m_resize->state() == QAbstractAnimation::Running; }

void SearchPanelWindow::setFrame(const QRectF& frame, bool animated)
{
    // Fractions are rounded outwards to whole pixels: a left edge of 10.4 with a width of 780
    // becomes 10 to 791, so 781 wide.
    const QRect target = frame.toAlignedRect().adjusted(-m_margin, -m_margin, m_margin, m_margin);
    // Stopped even when the new frame is set at once, or the running animation would overwrite it
    // on its next step.
    m_resize->stop();
    if (!animated || !QWidget::isVisible() || PlatformFlags::shared().reduceMotion()) {
        setGeometry(target);
        return;
    }
    m_resize->setDuration(200);
    m_resize->setEasingCurve(curve(0.16, 1, 0.3, 1));
    // Starting from the present geometry lets a resize that interrupts another go on without a
    // jump.
    m_resize->setStartValue(geometry());
    m_resize->setEndValue(target);
    m_resize->start();
}

std::optional<QRectF> SearchPanelWindow::screenFrame() const
{
    if (QScreen* current = QWidget::screen()) return QRectF(current->availableGeometry());
    return std::nullopt;
}

void SearchPanelWindow::present()
{
    m_fade->stop();
    // Drops the callback of a fade-out still under way. Stopping an animation early does not emit
    // finished, so a panel presented again in mid-fade never runs it.
    disconnect(m_fade, &QPropertyAnimation::finished, nullptr, nullptr);
    // A panel that is still visible keeps its opacity, and the fade-in goes on from there.
    if (!QWidget::isVisible()) setWindowOpacity(0);
    // Showing creates the native window, so windowHandle() is set for the calls that follow.
    QWidget::show();
    // The panel floats over whichever virtual desktop the user is on.
    X11DesktopWatch::showOnAllDesktops(windowHandle());
    raise();
    makeKey();
    m_fade->setDuration(duration(0.15));
    m_fade->setEasingCurve(curve(0.16, 1, 0.3, 1));
    m_fade->setStartValue(windowOpacity());
    m_fade->setEndValue(1.0);
    m_fade->start();
}

void SearchPanelWindow::makeKey()
{
    activateWindow();
    if (QWindow* handle = windowHandle()) handle->requestActivate();
}

// Only fades; hiding is a separate call, orderOut. `done` must not be empty, as it is called
// unchecked, and a second fade-out or a present() before the end discards it.
void SearchPanelWindow::fadeOut(std::function<void()> done)
{
    m_fade->stop();
    disconnect(m_fade, &QPropertyAnimation::finished, nullptr, nullptr);
    m_fade->setDuration(duration(0.12));
    m_fade->setEasingCurve(curve(0.25, 0.1, 0.25, 1));
    m_fade->setStartValue(windowOpacity());
    m_fade->setEndValue(0.0);
    connect(m_fade, &QPropertyAnimation::finished, this, [done] { done(); });
    m_fade->start();
}

void SearchPanelWindow::orderOut() { QWidget::hide(); }

void SearchPanelWindow::setIgnoresMouse(bool ignores)
{
    setAttribute(Qt::WA_TransparentForMouseEvents, ignores);
}

void SearchPanelWindow::focusField(bool selectAll)
{
    if (!m_field) return;
    m_field->setFocus(Qt::OtherFocusReason);
    if (selectAll) m_field->selectAll();
}

bool SearchPanelWindow::fieldHasSelection() const { return m_field && m_field->hasSelectedText(); }

void SearchPanelWindow::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (m_margin > 0) {
        QPainterPath surface;
        surface.addRoundedRect(QRectF(panelRect()), cornerRadius, cornerRadius);
        ComponentPainter::shadow(painter, surface, QColor(0, 0, 0, PlatformFlags::shared().isDark() ? 110 : 60), 18,
                                 QPointF(0, 8));
    }
    // The root view draws the panel's surface itself.
    if (m_content) return;
    // The half-pixel inset puts the one-pixel outline on whole pixels, which keeps its straight
    // edges sharp.
    QPainterPath path;
    path.addRoundedRect(QRectF(panelRect()).adjusted(0.5, 0.5, -0.5, -0.5), cornerRadius, cornerRadius);
    const bool dark = PlatformFlags::shared().isDark();
    painter.fillPath(path, dark ? QColor(30, 30, 34, 236) : QColor(248, 248, 250, 240));
    painter.setPen(dark ? QColor(255, 255, 255, 40) : QColor(0, 0, 0, 30));
    painter.drawPath(path);
}

void SearchPanelWindow::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    if (m_content) m_content->setGeometry(panelRect());
    // Without a compositor the window is cut to the rounded surface; with
    // one, its transparent margin carries the shadow.
    if (m_margin > 0) return;
    QPainterPath path;
    path.addRoundedRect(QRectF(rect()), cornerRadius, cornerRadius);
    setMask(QRegion(path.toFillPolygon().toPolygon()));
}

void SearchPanelWindow::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    // The event comes for gaining activation as well as losing it, so only the loss is passed on,
    // and not for a window already hidden.
    if (event->type() == QEvent::ActivationChange && !isActiveWindow() && QWidget::isVisible())
        m_controller.panelResignedKey();
}
