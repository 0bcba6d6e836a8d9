// The compact strip that sets how a thumbnail grid looks: the zoom group
// (smaller, slider 64-400, larger; preset menu on right-click; double-click
// resets), the fit/fill toggle, the studio/file-manager card toggle and an
// optional shortcuts button. The bar owns no setting: the host sets the
// three values and hears the user's changes through the signals; zoom steps
// and the reset (when the host gives one) go through the host's callbacks,
// and the keys the tooltips name are the host's. The texts and ticks follow
// the current size at every change. GUI thread.
#pragma once

#include "components/StudioAnimation.h"
#include "prefs/PreferenceValues.h"

#include <QWidget>
#include <functional>

class QMenu;
class QSlider;
class TactileButton;

struct GridViewSettingsCallbacks {
    std::function<void()> onZoomIn;
    std::function<void()> onZoomOut;
    std::function<void()> onResetZoom;        // none: the bar sets 240 itself
    std::function<void()> onToggleShortcuts;  // none: no shortcuts button
};

class StudioGridViewSettingsBar : public QWidget {
    Q_OBJECT
public:
    StudioGridViewSettingsBar(double gridCardSize, GridImageAspectMode aspectMode, GridCardStyle cardStyle,
                              GridViewSettingsCallbacks callbacks, QWidget* parent = nullptr);

    double gridCardSize() const { return m_size; }
    GridImageAspectMode aspectMode() const { return m_aspect; }
    GridCardStyle cardStyle() const { return m_style; }
    // From the host: shown at once, no signal.
    void setGridCardSize(double size);
    void setAspectMode(GridImageAspectMode mode);
    void setCardStyle(GridCardStyle style);

    // Double-click or "Standard Size (240 pt)": the host's reset, else 240.
    void resetZoom();
    void choosePreset(int index);
    void flipAspectMode();
    void flipCardStyle();
    // The zoom group's context menu for the current size (caller owns it).
    QMenu* presetMenu(QWidget* parent);

    QWidget* zoomGroup() const { return m_zoomGroup; }
    QSlider* slider() const { return m_slider; }
    TactileButton* aspectButton() const { return m_aspectButton; }
    TactileButton* styleButton() const { return m_styleButton; }
    TactileButton* shortcutsButton() const { return m_shortcutsButton; }

    // Reset and presets: ease-out 0.08 s (0.04 s); the mode flips: ease-in-out
    // 0.15 s (ease-out 0.05 s).
    static MotionSpec zoomMotion(bool reduceMotion);
    static MotionSpec modeMotion(bool reduceMotion);

Q_SIGNALS:
    void gridCardSizeChanged(double size);
    void aspectModeChanged(GridImageAspectMode mode);
    void cardStyleChanged(GridCardStyle style);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void userSetSize(double size);
    void refreshZoomTexts();

    double m_size;
    GridImageAspectMode m_aspect;
    GridCardStyle m_style;
    GridViewSettingsCallbacks m_callbacks;
    QWidget* m_zoomGroup;
    QSlider* m_slider;
    TactileButton* m_aspectButton;
    TactileButton* m_styleButton;
    TactileButton* m_shortcutsButton = nullptr;
    bool m_settingSlider = false;
};
