// The floating screenshot card's controller: shows the card for a new
// screenshot (the watcher's and the application's own captures), places it
// by the position preference on the screen under the pointer, fades it in
// and out, and dismisses it 6.5 s after each show unless the pointer rests
// on it. The picture is decoded and its text recognised on the thread pool;
// a result for a screenshot no longer on the card is dropped. Each show is
// numbered, so a hide that a newer show overtook never orders the card out.
// One shared instance; GUI thread.
#pragma once

#include "capture/ScreenshotCardActions.h"
#include "prefs/PreferenceValues.h"
#include "Platform/NotificationCenter.h"

#include <QImage>
#include <QObject>
#include <QPoint>
#include <QRect>
#include <QString>
#include <functional>
#include <optional>

class QTimer;
class QWidget;
class ScreenshotFloatingThumbnailPanel;
class ScreenshotFloatingThumbnailState;
class ScreenshotFloatingThumbnailView;

class ScreenshotFloatingThumbnailController : public QObject {
    Q_OBJECT
public:
    static constexpr int cardWidth = 326;
    static constexpr int cardHeight = 196;
    static constexpr int margin = 18;
    static constexpr int nativeThumbnailOffset = 256;
    static constexpr int aboveNativeThumbnailOffset = 160;
    static constexpr double showDismissSeconds = 6.5;
    static constexpr double hoveredAgainSeconds = 3.0;
    static constexpr double fadeInSeconds = 0.2;
    static constexpr double fadeOutSeconds = 0.16;
    static constexpr int slideOutDistance = 56;

    struct Screen {
        QRect frame;
        QRect visibleFrame;  // without panels and docks
    };

    struct Services {
        std::function<bool()> isEnabled;                   // the card preference
        std::function<ScreenshotHUDPosition()> position;
        std::function<bool()> nativeThumbnailEnabled;
        std::function<QImage(const QString& path)> decode;            // thread pool
        std::function<QString(const QString& path)> recognizeText;    // thread pool
        std::function<bool(const QString& path)> isPermanent;
        // Whether text may be recognised at once; when not, it waits for
        // the first hover over the card.
        std::function<bool()> recognitionAllowed;
        std::function<QList<Screen>()> screens;  // the first one is the main screen
        std::function<QPoint()> cursor;
        std::function<bool()> reduceMotion;
        // What the card's buttons and menu reach.
        ScreenshotCardActions::Services actions;

        static Services standard();
    };

    static ScreenshotFloatingThumbnailController& shared();
    ScreenshotFloatingThumbnailController(Services services, ScreenshotFloatingThumbnailState& state,
                                          QObject* parent = nullptr);
    ~ScreenshotFloatingThumbnailController() override;

    void show(const QString& path, const QImage& image = {});
    void hide(bool slideOut, std::function<void()> completion = {});
    void scheduleDismiss(double seconds);
    // Invalidates the pending dismissal (the card view, while hovered).
    void cancelDismiss();
    void updatePosition();

    ScreenshotFloatingThumbnailState& state() const { return m_state; }
    ScreenshotFloatingThumbnailPanel* panel() const { return m_panel; }
    // Made with the panel on the first show.
    ScreenshotCardActions* actions() const { return m_actions; }
    ScreenshotFloatingThumbnailView* view() const { return m_view; }
    bool isDismissArmed() const;
    // The delay of the pending dismissal; none when none is armed.
    std::optional<double> dismissDelay() const;
    // Runs the pending dismissal now (tests stand in for the clock).
    void fireDismissTimer();

    // Where the card's bottom-left corner goes within `visible`, in the
    // upward y of the position table (0 = the bottom edge), clamped into the
    // frame with the margin; the lower bound wins on a small screen.
    static QPoint placement(ScreenshotHUDPosition position, bool nativeThumbnail, const QRect& visible);
    // The same as a window's top-left corner in screen coordinates.
    static QPoint windowOrigin(ScreenshotHUDPosition position, bool nativeThumbnail, const QRect& visible);
    // The screen under `cursor`, else the main (first) one; none without screens.
    static std::optional<Screen> screenUnder(const QList<Screen>& screens, const QPoint& cursor);

Q_SIGNALS:
    // The card was ordered out (end of a hide).
    void hidden();

private:
    void startRecognition(const QString& path);
    void dismissTimerFired();

    Services m_services;
    ScreenshotFloatingThumbnailState& m_state;
    ScreenshotFloatingThumbnailPanel* m_panel = nullptr;
    ScreenshotCardActions* m_actions = nullptr;
    ScreenshotFloatingThumbnailView* m_view = nullptr;
    QTimer* m_dismissTimer = nullptr;
    double m_dismissDelay = 0;
    quint64 m_showNumber = 0;
    bool m_recognitionPending = false;
    ObserverToken m_preferencesObserver;
};
