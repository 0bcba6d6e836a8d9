// FloatingStagingHUDController: see FloatingStagingHUDController.h.
#include "shelf/FloatingStagingHUDController.h"

#include "components/StringTable.h"
#include "components/ToastManager.h"
#include "playback/FloatingReferencePanel.h"
#include "prefs/PrivacyShieldStore.h"
#include "shelf/FloatingStagingHUDPanel.h"
#include "shelf/FloatingStagingHUDView.h"
#include "shelf/StagingShelfStore.h"
#include "appcore/AppLink.h"
#include "appcore/AppModel.h"

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QScreen>
#include <QTimer>
#include <algorithm>

namespace {
constexpr double fadeInSeconds = 0.2;
constexpr double fadeOutSeconds = 0.15;
constexpr int bottomGap = 24;
// Taken off the width as a whole, so centring leaves 20 on each side.
constexpr int sideGap = 40;
constexpr int widest = 780;

std::optional<QRect> mainScreenFrame() {
    QScreen* screen = QGuiApplication::primaryScreen();
    // Without a primary screen the first listed one serves; with no screen at all the caller
    // leaves the panel's geometry alone.
    if (!screen && !QGuiApplication::screens().isEmpty()) screen = QGuiApplication::screens().first();
    if (!screen) return std::nullopt;
    return screen->availableGeometry();
}
} // namespace

FloatingStagingHUDController& FloatingStagingHUDController::shared() {
    // Held by pointer and not deleted, so its destructor does not run during static teardown at
    // exit.
    static FloatingStagingHUDController* controller = new FloatingStagingHUDController();
    return *controller;
}

FloatingStagingHUDController::FloatingStagingHUDController(QObject* parent)
    : FloatingStagingHUDController(Services{}, parent) {}

FloatingStagingHUDController::FloatingStagingHUDController(Services services, QObject* parent)
    : QObject(parent), m_services(std::move(services)), m_dismissTimer(new QTimer(this)) {
    m_dismissTimer->setSingleShot(true);
    connect(m_dismissTimer, &QTimer::timeout, this, &FloatingStagingHUDController::dismissalDue);
    // The shelf is looked up through m_services, which the initialiser list has already filled.
    // The services are plain pointers the controller does not own, so they must outlive it.
    StagingShelfStore& store = shelf();
    connect(&store, &StagingShelfStore::dropPanelHideRequested, this, &FloatingStagingHUDController::hide);
    connect(&store, &StagingShelfStore::dropPanelShowRequested, this, [this](double dismissAfter) {
        show();
        // The dismissal is armed even when show() declines; when it comes due with no panel
        // visible, hide() simply returns.
        scheduleDismiss(dismissAfter);
    });
}

FloatingStagingHUDController::~FloatingStagingHUDController() {
    // The panel is made without a parent, so nothing else here frees it. The QPointer is null if
    // the panel was never made or is already gone.
    delete m_panel;
}

StagingShelfStore& FloatingStagingHUDController::shelf() const {
    return m_services.shelf ? *m_services.shelf : StagingShelfStore::shared();
}

PrivacyShieldStore& FloatingStagingHUDController::shield() const {
    return m_services.shield ? *m_services.shield : PrivacyShieldStore::shared();
}

ToastManager& FloatingStagingHUDController::toasts() const {
    return m_services.toasts ? *m_services.toasts : ToastManager::shared();
}

QRect FloatingStagingHUDController::frameOn(const QRect& visible) {
    // On a 1920 by 1080 area at the origin the width is 780, the left edge 570 and the top 1080 -
    // 24 - 86 = 970. An area 600 wide gives a width of 560 starting at 20.
    const int width = std::min(visible.width() - sideGap, widest);
    const int left = visible.x() + (visible.width() - width) / 2;
    const int top = visible.y() + visible.height() - bottomGap - panelHeight;
    return QRect(left, top, width, panelHeight);
}

bool FloatingStagingHUDController::panelVisible() const {
    return m_panel && m_panel->isVisible();
}

bool FloatingStagingHUDController::isPresented() const {
    return panelVisible() && !m_fadingOut;
}

void FloatingStagingHUDController::show() {
    const bool allowed = m_services.showAllowed
                             ? m_services.showAllowed()
                             : (AppLink::shared() && AppLink::shared()->model().settings().showFloatingStagingHUD);
    if (!allowed) return;
    if (shelf().stagedRows().isEmpty()) return;
    forceShow();
}

void FloatingStagingHUDController::toggle() {
    // A panel that is fading out does not count as presented, so toggling during the fade brings
    // it back.
    if (isPresented()) {
        hide();
        return;
    }
    if (!shelf().stagedRows().isEmpty()) forceShow();
}

void FloatingStagingHUDController::forceShow() {
    if (!m_panel) {
        m_panel = new FloatingStagingHUDPanel();
        m_panel->setContent(new FloatingStagingHUDView(*this));
    }
    // Placed again on each presentation, even when already shown, since the screen's usable area
    // may have changed since the last one.
    updatePosition();
    // Undoes what hide() set; it must precede the fade, or a panel brought back halfway would let
    // clicks through.
    m_panel->setIgnoresMouseEvents(false);
    if (panelVisible() && !m_fadingOut) return;
    // From hidden: in from clear. While fading out: the fade stops (its end
    // no longer hides the panel) and the panel comes back from where it is.
    if (!panelVisible()) {
        m_panel->setWindowOpacity(0);
        m_panel->show();
    }
    m_fadingOut = false;
    m_panel->raise();
    m_panel->fade(1, fadeInSeconds, FloatingReferencePanel::curve(0.16, 1.0, 0.3, 1.0));
}

void FloatingStagingHUDController::hide() {
    // Stopped before the visibility check, so a hide request also cancels a dismissal armed while
    // no panel is up.
    m_dismissTimer->stop();
    if (!panelVisible() || m_fadingOut) return;
    // Set before the fade starts, so isPresented() turns false at once and a second hide() does
    // not restart the fade.
    m_fadingOut = true;
    m_panel->setIgnoresMouseEvents(true);
    QPointer<FloatingStagingHUDController> self(this);
    m_panel->fade(0, fadeOutSeconds, FloatingReferencePanel::curve(0.25, 0.1, 0.25, 1.0), [self] {
        // The fade ends later, when the controller or the panel may have been destroyed, so both
        // are checked.
        if (!self || !self->m_panel) return;
        self->m_fadingOut = false;
        self->m_panel->hide();
        // Opacity is restored only after hiding; the other way round the panel would flash back at
        // full strength.
        self->m_panel->setWindowOpacity(1);
    });
}

void FloatingStagingHUDController::scheduleDismiss(double seconds) {
    m_dismissTimer->stop();
    m_dismissSeconds = seconds;
    // 2.5 seconds become 2500 ms. A negative delay becomes 0, which fires on the next pass of the
    // event loop.
    m_dismissTimer->start(std::max(0, int(seconds * 1000)));
}

std::optional<double> FloatingStagingHUDController::pendingDismissal() const {
    if (!m_dismissTimer->isActive()) return std::nullopt;
    // This is the full length it was armed with, not the time left.
    return m_dismissSeconds;
}

void FloatingStagingHUDController::dismissalDue() {
    m_dismissTimer->stop();
    // Entering the panel stops the timer, so this case arises when a dismissal was armed while the
    // pointer was already there. It re-arms until the pointer leaves.
    if (m_hovered) scheduleDismiss(hoverRecheckSeconds);
    else hide();
}

void FloatingStagingHUDController::updatePosition() {
    if (!m_panel) return;
    const std::optional<QRect> visible = m_services.visibleFrame ? m_services.visibleFrame() : mainScreenFrame();
    if (!visible) return;
    m_panel->setGeometry(frameOn(*visible));
}

void FloatingStagingHUDController::setHovered(bool hovered) {
    m_hovered = hovered;
    if (hovered) m_dismissTimer->stop();
    else scheduleDismiss(leaveDismissSeconds);
}

bool FloatingStagingHUDController::stageDropped(const QList<QUrl>& urls) {
    if (urls.isEmpty()) return false;
    ToastManager& presenter = toasts();
    for (const QUrl& url : urls) {
        if (!url.isLocalFile()) continue;
        // Cleaning removes a dropped folder's trailing slash, without which QFileInfo would give
        // an empty file name for the toast.
        const QString path = QDir::cleanPath(url.toLocalFile());
        if (path.isEmpty()) continue;
        shelf().stage(path);
        // The file's name takes no part in the toast's style.
        const QString key = QStringLiteral("Staged %@");
        presenter.showQuoting(StringTable::formatted(key, {QFileInfo(path).fileName()}),
                           StringTable::formatted(key, {QString()}), QStringLiteral("tray.and.arrow.down.fill"));
    }
    return true;
}
