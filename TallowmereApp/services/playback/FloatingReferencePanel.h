// The floating reference panel's window: a frameless, always-on-top tool
// window with a clear background (its content draws its own rounded
// surface and window buttons), movable by its content. Its frame changes and
// fades run as animations whose end the controller can read at once
// (`targetFrame`); under reduce motion a frame change is applied at once and
// a fade lasts 0.05 s. It stays in view while the user works in other
// applications (that is what a reference panel is for), and on X11 the
// window manager is asked to show it on every workspace.
//
// Minimising collapses it to a small pill (`FloatingPanelPill`) where it
// stands, because a frameless tool window has no taskbar entry to bring it
// back from; a click on the pill, or the next pin, restores it. Frames and
// size limits asked for while collapsed are kept for the restore.
// GUI thread.
#pragma once

#include <QEasingCurve>
#include <QPointer>
#include <QWidget>
#include <functional>

class FloatingPanelPill;
class QPropertyAnimation;

class FloatingReferencePanel : public QWidget {
    Q_OBJECT
public:
    FloatingReferencePanel();
    ~FloatingReferencePanel() override;

    // The view that fills the panel; the previous one is deleted.
    void setContent(QWidget* content);
    QWidget* content() const { return m_content; }

    // Moves and sizes the window to `frame`, animated over `seconds` with
    // `curve` (at once under reduce motion or while hidden).
    void animateFrame(const QRect& frame, double seconds, const QEasingCurve& curve);
    // The frame the window has, or is moving to (while collapsed: the frame
    // it comes back to).
    QRect targetFrame() const;
    // The smallest and largest frame the user may resize the panel to
    // (kept for the restore while collapsed).
    void setSizeLimits(const QSize& minimum, const QSize& maximum);
    QSize minimumFrame() const;
    QSize maximumFrame() const;
    // Fades the window's opacity; `done` runs when the fade ends (or is
    // replaced by another fade: then it does not run).
    void fade(double to, double seconds, const QEasingCurve& curve, std::function<void()> done = {});
    // Ends every running animation at its end value (tests, screenshots).
    void finishAnimations();

    // Width ÷ height the user's resizing should keep; 0 for none.
    void setResizeAspectRatio(double ratio) { m_aspect = ratio; }
    double resizeAspectRatio() const { return m_aspect; }

    // Shows the panel (restored from the pill) in front and gives it the keyboard.
    void makeKeyAndOrderFront();
    // Hides without closing.
    void orderOut();
    bool isMiniaturized() const { return m_collapsed; }
    // Collapses to the pill; nothing when already collapsed.
    void miniaturize();
    // The title the pill shows (asked when collapsing).
    std::function<QString()> pillTitle;
    // Back from the pill to the full panel, at the pill's place.
    void restore();
    FloatingPanelPill* pill() const { return m_pill; }

    static QEasingCurve curve(double x1, double y1, double x2, double y2);

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    QPointer<QWidget> m_content;
    QPropertyAnimation* m_frameAnimation;
    QPropertyAnimation* m_fadeAnimation;
    FloatingPanelPill* m_pill;
    double m_aspect = 0;
    bool m_collapsed = false;
    // While collapsed: the full frame, relative to where the pill was put,
    // and the size limits to give back.
    QRect m_expandedFrame;
    QPoint m_collapsedAt;
    QSize m_expandedMinimum, m_expandedMaximum;
};
