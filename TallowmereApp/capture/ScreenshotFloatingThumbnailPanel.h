// The floating screenshot card's window: frameless, above other windows, on
// every workspace, without a shadow of its own and with a clear background
// (the card view draws its surface). It never takes the keyboard, showing it
// never activates the application, and its background does not move it.
// Its opacity fades; a new fade replaces a running one. GUI thread.
#pragma once

#include <QEasingCurve>
#include <QPointer>
#include <QWidget>
#include <functional>

class QPropertyAnimation;

class ScreenshotFloatingThumbnailPanel : public QWidget {
    Q_OBJECT
public:
    ScreenshotFloatingThumbnailPanel();

    void setContent(QWidget* content);
    QWidget* content() const { return m_content; }

    void fade(double to, double seconds, const QEasingCurve& curve, std::function<void()> done = {});
    bool isFading() const;
    double targetOpacity() const;
    void finishAnimations();
    // Moves the card while fading; `to` is the window's top-left corner.
    void slide(const QPoint& to, double seconds, const QEasingCurve& curve);
    QPoint slideTarget() const;

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QPointer<QWidget> m_content;
    QPropertyAnimation* m_fadeAnimation;
    QPropertyAnimation* m_slideAnimation;
};
