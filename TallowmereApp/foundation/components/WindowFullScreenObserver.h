// Tells a view whether the window it lives in is full screen, and again
// after each change (once the window reports the new state). Inserted into a
// window it reports that window's state one event-loop turn later; moved to
// another window it watches that one instead; out of a window it reports
// nothing, and a host that has not been put into a shown window yet counts
// as out of a window (it must not report "not full screen" for itself). Reports always go to the callback in force when they run. The
// workflow top bar uses it to decide how much room the window controls
// need. GUI thread.
#pragma once

#include <QPointer>
#include <QWidget>
#include <functional>

class WindowFullScreenObserver : public QWidget {
    Q_OBJECT
public:
    explicit WindowFullScreenObserver(QWidget* parent = nullptr);
    void setOnChange(std::function<void(bool)> onChange) { m_onChange = std::move(onChange); }

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void retarget();

    std::function<void(bool)> m_onChange;
    QPointer<QWidget> m_window;
    bool m_lastReported = false;
    bool m_hasReported = false;
};
