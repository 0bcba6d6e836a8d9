// One selectable card of the appearance picker on the General settings pane:
// a miniature application window drawn in its mode (light, dark, or split
// half and half for Auto), with a radio mark and a caption below. The
// selected card has an accent frame and glow, a hovered one a grey frame and
// a faint shadow. The card only draws and reports clicks; applying the mode
// is the pane's business. GUI thread.
#pragma once

#include "components/DesignTokens.h"
#include "components/StudioAnimation.h"
#include "components/TactileButton.h"
#include "prefs/PreferenceValues.h"

class QVariantAnimation;

class AppearanceModeCard : public TactileButton {
    Q_OBJECT
public:
    AppearanceModeCard(AppearanceMode mode, const QString& title, QWidget* parent = nullptr);

    AppearanceMode mode() const { return m_mode; }
    bool isSelected() const { return m_selected; }
    // Animated over the click motion; the accessible "selected" state follows.
    void setSelected(bool selected);
    QSize sizeHint() const override;

    // How the frame and caption look in one state.
    struct Look {
        QColor border;
        double borderWidth = 1;
        QColor shadow;
        double shadowRadius = 2;
        QColor caption;
        bool semiboldCaption = false;
        bool operator==(const Look&) const = default;
    };
    static Look look(bool selected, bool hovered, Appearance appearance);
    static QString tooltipText(AppearanceMode mode);
    // The selection change after a click, and the hover change.
    static MotionSpec clickMotion(bool reduceMotion);
    static MotionSpec hoverMotion(bool reduceMotion);
    // The 88 x 56 miniature window of `mode` drawn into `frame`.
    static void paintMiniature(QPainter& painter, const QRectF& frame, AppearanceMode mode, const QColor& accent);

    static constexpr double miniatureWidth = 88;
    static constexpr double miniatureHeight = 56;
    static constexpr double captionPixels = 11.5;

protected:
    void enterEvent(QEnterEvent*) override;
    void leaveEvent(QEvent*) override;
    void nextCheckState() override {}

private:
    void paintCard(QPainter& painter, const QRectF& bounds);
    void animate(QVariantAnimation* animation, double target, const MotionSpec& motion);

    AppearanceMode m_mode;
    QString m_title;
    bool m_selected = false;
    double m_selection = 0;  // 0 unselected ... 1 selected
    double m_hover = 0;      // 0 away ... 1 over the card
    QVariantAnimation* m_selectionMotion;
    QVariantAnimation* m_hoverMotion;
};
