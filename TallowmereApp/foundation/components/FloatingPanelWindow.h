// The window of a small floating panel (the staging shelf, the screenshot
// card): frameless, above other windows, on every workspace, with a clear
// background (its content draws its own surface) and no shadow. It never
// takes the keyboard and showing it never activates the application. One
// content view fills it. Its opacity fades; a new fade replaces a running
// one, whose completion then does not run. GUI thread.
#pragma once

#include <QEasingCurve>
#include <QPointer>
#include <QWidget>
#include <functional>

class QPropertyAnimation;

class FloatingPanelWindow : public QWidget {
    Q_OBJECT
public:
    // The view that fills the panel (owned by the panel).
    void setContent(QWidget* content);
    QWidget* content() const { return m_content; }

    // Fades the opacity to `to` over `seconds` with `curve` (0.05 s and
    // linear under reduce motion); `done` runs when the fade ends.
    void fade(double to, double seconds, const QEasingCurve& curve, std::function<void()> done = {});
    bool isFading() const;
    // The opacity a running fade ends at, else the current one.
    double targetOpacity() const;
    // Ends a running fade at its end value (tests, screenshots).
    virtual void finishAnimations();

protected:
    FloatingPanelWindow(const QString& objectName, const QString& title);
    // A new content view was placed in the panel.
    virtual void contentPlaced(QWidget* content) { Q_UNUSED(content); }
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QPointer<QWidget> m_content;
    QPropertyAnimation* m_fadeAnimation;
};
