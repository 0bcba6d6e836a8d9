// The one floating staging panel of the application: a small panel at the
// bottom centre of the main screen, above other windows and on every
// workspace, showing the staged files while there are any; files dropped on
// it are staged. It never takes the keyboard. Staging actions elsewhere
// show it and ask for its dismissal a few seconds later; while the pointer
// rests on it the dismissal is tried again every 3 seconds, and leaving it
// arms a 4-second dismissal. The panel is made on the first presentation and
// kept for the rest of the run.
//
// Asked to show while it fades out, it stops the fade and fades back in (a
// file staged right after a hide is shown, not lost to the fade's end).
//
// The shelf, the toasts, the screen and the setting are in `Services`, so
// tests run it with a fixed screen and their own shelf. GUI thread.
#pragma once

#include "shelf/FloatingStagingHUDPanel.h"

#include <QObject>
#include <QPointer>
#include <QRect>
#include <QUrl>
#include <functional>
#include <optional>

class PrivacyShieldStore;
class QTimer;
class StagingShelfStore;
class ToastManager;

class FloatingStagingHUDController : public QObject {
    Q_OBJECT
public:
    struct Services {
        StagingShelfStore* shelf = nullptr;  // null: the shared one
        ToastManager* toasts = nullptr;      // null: the shared one
        PrivacyShieldStore* shield = nullptr;  // null: the shared one
        // The usable area of the main screen; null: the primary screen's
        // available geometry (none without a screen).
        std::function<std::optional<QRect>()> visibleFrame;
        // Whether staging actions may show the panel; null: the application
        // settings' switch (false without an application controller).
        std::function<bool()> showAllowed;
    };

    static FloatingStagingHUDController& shared();
    explicit FloatingStagingHUDController(QObject* parent = nullptr);
    explicit FloatingStagingHUDController(Services services, QObject* parent = nullptr);
    ~FloatingStagingHUDController() override;

    // Presents the panel when the setting allows it and the shelf is not empty.
    void show();
    // Hides a visible panel, else presents it when the shelf is not empty
    // (the setting is not asked and no dismissal is armed).
    void toggle();
    // Cancels the pending dismissal and fades a visible panel out.
    void hide();
    // Replaces any pending dismissal by one `seconds` from now.
    void scheduleDismiss(double seconds);
    // Sizes the panel and places it at the bottom centre of the screen;
    // nothing before the panel exists or without a screen.
    void updatePosition();

    // The pointer over the panel's content: entering cancels the pending
    // dismissal, leaving arms one of 4 seconds.
    void setHovered(bool hovered);
    bool isHovered() const { return m_hovered; }
    // Files dropped on the panel: every local file is staged and announced
    // ("Staged name"); anything else is skipped. False for an empty list.
    bool stageDropped(const QList<QUrl>& urls);

    // The panel's frame on a screen whose usable area is `visible`.
    static QRect frameOn(const QRect& visible);
    static constexpr int panelHeight = 86;
    static constexpr double hoverRecheckSeconds = 3;
    static constexpr double leaveDismissSeconds = 4;

    FloatingStagingHUDPanel* panel() const { return m_panel; }
    // Shown and not fading out.
    bool isPresented() const;
    bool isFadingOut() const { return m_fadingOut; }
    // Seconds the pending dismissal was armed with; none when there is none.
    std::optional<double> pendingDismissal() const;
    // What the dismissal does when its time comes (its timer calls it).
    void dismissalDue();
    StagingShelfStore& shelf() const;
    PrivacyShieldStore& shield() const;
    ToastManager& toasts() const;

private:
    void forceShow();
    bool panelVisible() const;

    Services m_services;
    QPointer<FloatingStagingHUDPanel> m_panel;
    QTimer* m_dismissTimer;
    double m_dismissSeconds = 0;
    bool m_hovered = false;
    bool m_fadingOut = false;
};
