// The floating reference panel's window: a frameless, always-on-top tool
// window with a clear background (its content draws its own rounded
// surface and window buttons), movable by its content. Its frame changes and
// fades run as animations whose end the controller can read at once
// (`targetFrame`); under reduce motion a frame change is applied at once and
// a fade lasts 0.05 s. Like a utility panel it steps out of view while the
// application is inactive and comes back when it is active again.
// GUI thread.
#pragma once

#include <QEasingCurve>
#include <QPointer>
#include <QWidget>
#include <functional>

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
    // The frame the window has, or is moving to.
    QRect targetFrame() const;
    // Fades the window's opacity; `done` runs when the fade ends (or is
    // replaced by another fade: then it does not run).
    void fade(double to, double seconds, const QEasingCurve& curve, std::function<void()> done = {});
    // Ends every running animation at its end value (tests, screenshots).
    void finishAnimations();

    // Width ÷ height the user's resizing should keep; 0 for none.
    void setResizeAspectRatio(double ratio) { m_aspect = ratio; }
    double resizeAspectRatio() const { return m_aspect; }

    void makeKeyAndOrderFront();
    // Hides without closing (picture in picture, inactivity).
    void orderOut();
    bool isMiniaturized() const { return isMinimized(); }
    void miniaturize();

    static QEasingCurve curve(double x1, double y1, double x2, double y2);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    QPointer<QWidget> m_content;
    QPropertyAnimation* m_frameAnimation;
    QPropertyAnimation* m_fadeAnimation;
    double m_aspect = 0;
    bool m_hiddenWhileInactive = false;
};
