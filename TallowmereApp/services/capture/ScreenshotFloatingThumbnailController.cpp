// See ScreenshotFloatingThumbnailController.h.
#include "capture/ScreenshotFloatingThumbnailController.h"

#include "appcore/GuiThread.h"
#include "capture/ScreenshotFloatingThumbnailPanel.h"
#include "capture/ScreenshotFloatingThumbnailState.h"
#include "capture/ScreenshotFloatingThumbnailView.h"
#include "cleanup/ScreenshotRetentionManager.h"
#include "components/OffGuiThread.h"
#include "components/PlatformFlags.h"
#include "components/StudioAnimation.h"
#include "extract/OCR.h"
#include "Platform/PowerState.h"
#include "prefs/CoreNotifications.h"
#include "prefs/GeneralPreferences.h"
#include "prefs/PreferenceStorage.h"
#include "extract/libraries/FittedPicture.h"

#include <QCursor>
#include <QGuiApplication>
#include <QScreen>
#include <QTimer>


// Shows the screenshot card, fills it as decoding and text recognition finish, and takes it away
// again. A show writes the state, starts the background work, builds the panel on first use, then
// places it, fades it in and arms a dismissal timer. When that fires, the card hides, or waits
// again while hovered. Late results are checked in two ways: a show counter guards the decoded
// picture and the end of a fade, and the path guards recognised text. The timer and the card's
// actions share one hide path.
ScreenshotFloatingThumbnailController::Services ScreenshotFloatingThumbnailController::Services::standard() {
    Services services;
    services.isEnabled = [] { return GeneralPreferences::showScreenshotFloatingHUD(); };
    services.position = [] { return GeneralPreferences::screenshotHUDPosition(); };
    services.nativeThumbnailEnabled = [] { return GeneralPreferences::isMacOSNativeThumbnailEnabled(); };
    services.decode = [](const QString& path) { return FittedPicture::read(path, 0); };
    services.recognizeText = [](const QString& path) { return OCR::textOfImageAt(path); };
    services.isPermanent = [](const QString& path) { return ScreenshotRetentionManager::isPermanent(path); };
    // Battery power or low power mode is enough on its own to put recognition off.
    services.recognitionAllowed = [] {
        const PowerConditions conditions = PowerState::shared().conditions();
        return !conditions.isOnBattery && !conditions.isLowPowerMode;
    };
    services.screens = [] {
        QList<Screen> screens;
        // The primary screen first, as the main screen.
        QList<QScreen*> all = QGuiApplication::screens();
        // Moving the primary screen to the front matters because screenUnder() falls back on the
        // first entry.
        if (QScreen* primary = QGuiApplication::primaryScreen()) {
            all.removeAll(primary);
            all.prepend(primary);
        }
        for (QScreen* screen : all) screens.append({screen->geometry(), screen->availableGeometry()});
        return screens;
    };
    services.cursor = [] { return QCursor::pos(); };
    services.reduceMotion = [] { return PlatformFlags::shared().reduceMotion(); };
    services.actions = ScreenshotCardActions::Services::standard();
    return services;
}

// Created at the first call and never deleted here, so the panel isn't torn down during static
// destruction, when the QApplication may already be gone.
ScreenshotFloatingThumbnailController& ScreenshotFloatingThumbnailController::shared() {
    static auto* controller =
        new ScreenshotFloatingThumbnailController(Services::standard(), ScreenshotFloatingThumbnailState::shared());
    return *controller;
}

ScreenshotFloatingThumbnailController::ScreenshotFloatingThumbnailController(Services services,
                                                                             ScreenshotFloatingThumbnailState& state,
                                                                             QObject* parent)
    : QObject(parent), m_services(std::move(services)), m_state(state) {
    // The posted update can run after this controller is destroyed, so it holds a QPointer and
    // checks it rather than capturing this.
    QPointer<ScreenshotFloatingThumbnailController> self(this);
    m_preferencesObserver = PreferenceStorage::center().addObserver(
        CoreNotifications::screenshotPreferencesChanged, [self](const QString&, const NotificationCenter::Payload&) {
            GuiThread::post(
                [self] {
                    if (self) self->updatePosition();
                });
        });
    // Recognition put off to save power starts at the first hover.
    connect(&m_state, &ScreenshotFloatingThumbnailState::isHoveredChanged, this, [this](bool hovered) {
        // The pending flag limits this to one start per show: startRecognition() clears it, and
        // later hovers do nothing.
        if (hovered && m_recognitionPending) startRecognition(m_state.imageURL());
    });
}

// The observer goes first, so no preference change arrives during teardown. The panel has no
// QObject parent and needs the explicit delete; the actions object is a child of this one and is
// deleted afterwards, in the QObject destructor.
ScreenshotFloatingThumbnailController::~ScreenshotFloatingThumbnailController() {
    m_preferencesObserver.reset();
    delete m_panel;
}

// A null image means the file has to be decoded first. When the card preference is off, nothing
// changes, not even the state.
void ScreenshotFloatingThumbnailController::show(const QString& path, const QImage& image) {
    if (!m_services.isEnabled()) return;
    // Counted up before anything else, so a fade-out or decode still running for the previous
    // screenshot no longer matches and leaves the new card alone.
    const quint64 number = ++m_showNumber;
    m_state.setImageURL(path);
    // The old text is cleared at once; otherwise the card would offer the previous screenshot's
    // text until recognition ends, or until a hover when it is put off.
    m_state.setOcrText(std::nullopt);
    m_state.setIsPermanent(m_services.isPermanent(path));
    if (!image.isNull()) {
        m_state.setImage(image);
    } else {
        // Decoding a large screenshot takes longer than a frame: the card
        // shows the previous picture's slot empty until this one is ready.
        m_state.setImage(QImage());
        auto decode = m_services.decode;
        OffGuiThread::run<QImage>(
            this, [decode, path] { return decode(path); },
            [this, number](QImage decoded) {
                // Compared by number, not path, so showing the same file twice also drops the
                // earlier decode.
                if (number == m_showNumber) m_state.setImage(decoded);
            });
    }
    // Set before the power check: if recognition is allowed, startRecognition() clears it again;
    // if not, it stays set for the hover handler.
    m_recognitionPending = true;
    if (m_services.recognitionAllowed()) startRecognition(path);

    // The actions come before the view because the view takes a reference to them. All three are
    // kept for later shows.
    if (!m_panel) {
        m_panel = new ScreenshotFloatingThumbnailPanel;
        m_panel->resize(cardWidth, cardHeight);
        m_actions = new ScreenshotCardActions(m_services.actions, *this, m_state, this);
        m_view = new ScreenshotFloatingThumbnailView(*this, m_state, *m_actions);
        m_panel->setContent(m_view);
    }
    updatePosition();
    // Made transparent before it is shown, so the card doesn't flash at full opacity before the
    // fade. A show during a fade-out also starts from 0.
    m_panel->setWindowOpacity(0);
    m_panel->show();
    m_panel->raise();
    const MotionSpec fadeIn =
        StudioAnimation::panel(fadeInSeconds, StudioAnimation::panelShowCurve(), m_services.reduceMotion());
    m_panel->fade(1, fadeIn.seconds, fadeIn.curve);
    scheduleDismiss(showDismissSeconds);
}

// An empty result is stored as no text, which keeps the copy-text button help and menu entry away.
void ScreenshotFloatingThumbnailController::startRecognition(const QString& path) {
    m_recognitionPending = false;
    auto recognize = m_services.recognizeText;
    OffGuiThread::run<QString>(
        this, [recognize, path] { return recognize(path); },
        [this, path](QString text) {
            if (m_state.imageURL() != path) return;
            m_state.setOcrText(text.isEmpty() ? std::nullopt : std::optional<QString>(text));
        });
}

// The completion runs in every case: within this call if there is no visible panel, otherwise
// after the fade, even when a newer show has kept the card up. Callers can therefore rely on it to
// reset their own state.
void ScreenshotFloatingThumbnailController::hide(bool slideOut, std::function<void()> completion) {
    cancelDismiss();
    if (!m_panel || !m_panel->isVisible()) {
        if (completion) completion();
        return;
    }
    const quint64 number = m_showNumber;
    const bool reduce = m_services.reduceMotion();
    const MotionSpec fadeOut =
        StudioAnimation::panel(fadeOutSeconds, StudioAnimation::panelHideCurve(), reduce);
    // With reduced motion the card fades in place. The slide leaves the panel 56 points to the
    // right, which the next show's updatePosition() undoes.
    if (slideOut && !reduce)
        m_panel->slide(m_panel->pos() + QPoint(slideOutDistance, 0), fadeOut.seconds, fadeOut.curve);
    m_panel->fade(0, fadeOut.seconds, fadeOut.curve, [this, number, completion = std::move(completion)] {
        // A show that came during the fade keeps its card.
        if (number == m_showNumber) {
            m_panel->hide();
            // Restored once the panel is hidden, where the change can't be seen.
            m_panel->setWindowOpacity(1);
            Q_EMIT hidden();
        }
        if (completion) completion();
    });
}

// Replaces any pending dismissal, so at most one timer is armed and the latest delay wins. Seconds
// become whole milliseconds: 6.5 gives 6500.
void ScreenshotFloatingThumbnailController::scheduleDismiss(double seconds) {
    cancelDismiss();
    m_dismissTimer = new QTimer(this);
    m_dismissTimer->setSingleShot(true);
    m_dismissDelay = seconds;
    connect(m_dismissTimer, &QTimer::timeout, this, &ScreenshotFloatingThumbnailController::dismissTimerFired);
    m_dismissTimer->start(int(seconds * 1000));
}

void ScreenshotFloatingThumbnailController::cancelDismiss() {
    if (!m_dismissTimer) return;
    m_dismissTimer->stop();
    // deleteLater() is needed because this can run inside the timer's own timeout signal, through
    // dismissTimerFired(). The null pointer is also what marks the dismissal as not armed.
    m_dismissTimer->deleteLater();
    m_dismissTimer = nullptr;
}

bool ScreenshotFloatingThumbnailController::isDismissArmed() const { return m_dismissTimer != nullptr; }

std::optional<double> ScreenshotFloatingThumbnailController::dismissDelay() const {
    return m_dismissTimer ? std::optional<double>(m_dismissDelay) : std::nullopt;
}

void ScreenshotFloatingThumbnailController::fireDismissTimer() {
    if (m_dismissTimer) dismissTimerFired();
}

// While the pointer stays on the card this repeats every 3 seconds, so the card leaves at the
// first check that finds it gone.
void ScreenshotFloatingThumbnailController::dismissTimerFired() {
    cancelDismiss();
    if (m_state.isHovered()) scheduleDismiss(hoveredAgainSeconds);
    else hide(false);
}

QPoint ScreenshotFloatingThumbnailController::placement(ScreenshotHUDPosition position, bool nativeThumbnail,
                                                        const QRect& visible) {
    // In the table's terms: x from the left edge, y upwards from the bottom edge.
    const int minX = visible.left();
    // Left plus width is the true edge; QRect::right() would be one less. The x values are screen
    // coordinates, while y counts up from the frame's own bottom edge.
    const int maxX = visible.left() + visible.width();
    const int minY = 0;
    const int maxY = visible.height();
    int x = 0, y = 0;
    switch (position) {
    case ScreenshotHUDPosition::bottomRightBeside:
        // In a frame 1920 wide starting at 0, this gives 1920 - 326 - 256 = 1338, with y at 18.
        x = maxX - cardWidth - nativeThumbnailOffset;
        y = minY + margin;
        break;
    case ScreenshotHUDPosition::bottomRightAbove:
        x = maxX - cardWidth - margin;
        y = minY + aboveNativeThumbnailOffset + margin;
        break;
    case ScreenshotHUDPosition::bottomRightStacked:
        x = maxX - cardWidth - (nativeThumbnail ? nativeThumbnailOffset : margin);
        y = minY + margin;
        break;
    case ScreenshotHUDPosition::topRight:
        x = maxX - cardWidth - margin;
        y = maxY - cardHeight - margin;
        break;
    case ScreenshotHUDPosition::bottomLeft:
        x = minX + margin;
        y = minY + margin;
        break;
    }
    // The outer max decides when the frame is too small: for a width of 340 the upper bound is 340
    // - 326 - 18 = -4, so x becomes 18.
    x = std::max(minX + margin, std::min(maxX - cardWidth - margin, x));
    y = std::max(minY + margin, std::min(maxY - cardHeight - margin, y));
    return {x, y};
}

// Flips y for Qt, where it grows downwards from the top. In a frame 1040 high starting at 0, a
// corner 18 above the bottom gives 1040 - 18 - 196 = 826 as the window's top.
QPoint ScreenshotFloatingThumbnailController::windowOrigin(ScreenshotHUDPosition position, bool nativeThumbnail,
                                                           const QRect& visible) {
    const QPoint corner = placement(position, nativeThumbnail, visible);
    return {corner.x(), visible.top() + visible.height() - corner.y() - cardHeight};
}

std::optional<ScreenshotFloatingThumbnailController::Screen>
ScreenshotFloatingThumbnailController::screenUnder(const QList<Screen>& screens, const QPoint& cursor) {
    for (const Screen& screen : screens)
        if (screen.frame.contains(cursor)) return screen;
    if (!screens.isEmpty()) return screens.front();
    return std::nullopt;
}

// Runs at each show and after a preference change, so a visible card moves at once, possibly to
// the screen now under the pointer. Before the first show, or without screens, it does nothing.
void ScreenshotFloatingThumbnailController::updatePosition() {
    if (!m_panel) return;
    const std::optional<Screen> screen = screenUnder(m_services.screens(), m_services.cursor());
    if (!screen) return;
    m_panel->resize(cardWidth, cardHeight);
    m_panel->move(windowOrigin(m_services.position(), m_services.nativeThumbnailEnabled(), screen->visibleFrame));
}
