// The floating reference panel's content for a pinned sound file: a
// translucent capsule with an artwork tile (bouncing bars while it plays),
// the title with the place of the match, the matched text or the folder,
// skip back 10 s, play or pause, skip forward 10 s, a scrubber, the elapsed
// and total time, a chip that jumps to the matched moment, the speed, mute
// and a button that opens the file. Dragging anywhere outside the controls
// moves the panel; a drag on the scrubber moves only the drawing until the
// release seeks once. Switching the privacy shield on pauses it. GUI thread.
#pragma once

#include "components/ResultRow.h"
#include "playback/WindowDragTouchArea.h"

#include <optional>

class FloatingEqualizerView;
class FloatingPlayerModel;
class FloatingReferenceController;
class FloatingReferenceView;
class WindowButtonsView;

class FloatingAudioCapsuleView : public WindowDragTouchArea {
    Q_OBJECT
public:
    FloatingAudioCapsuleView(const ResultRow& row, FloatingReferenceController& controller, FloatingReferenceView& root,
                             QWidget* parent = nullptr);
    ~FloatingAudioCapsuleView() override;

    enum class Control { skipBack, playPause, skipForward, scrubber, momentChip, speed, mute, open };
    QRectF rectOf(Control control) const;
    FloatingPlayerModel& model() const { return *m_model; }
    QString displayTitle() const;
    QString secondLine() const;
    // "0:00 / 1:15", "--:--" for an unknown total.
    QString timeText() const;
    // "1x", "1.5x", "1.2x" for 1.25.
    static QString speedLabel(double rate);
    double fraction() const;
    bool isDraggingScrubber() const { return m_dragFraction.has_value(); }
    FloatingEqualizerView* equalizer() const { return m_equalizer; }

protected:
    void paintEvent(QPaintEvent*) override;
    void resizeEvent(QResizeEvent*) override;
    void showEvent(QShowEvent*) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void enterEvent(QEnterEvent*) override;
    void leaveEvent(QEvent*) override;
    bool event(QEvent* event) override;

private:
    std::optional<Control> controlAt(const QPointF& point) const;
    double position() const;
    double scrubFraction(double x) const;
    void perform(Control control);

    ResultRow m_row;
    FloatingReferenceController& m_controller;
    FloatingReferenceView& m_root;
    FloatingPlayerModel* m_model;
    WindowButtonsView* m_windowButtons;
    FloatingEqualizerView* m_equalizer;
    std::optional<double> m_dragFraction;
    std::optional<Control> m_pressed;
    bool m_hovering = false;
    bool m_setUp = false;
};
