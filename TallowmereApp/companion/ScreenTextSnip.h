// The screen text snip: the user drags a rectangle anywhere on the screen
// and the text inside it lands on the clipboard. Capture through the
// screenshot capture engine, recognition off the main thread, the copy
// through SafeClipboard; the outcome is told by toast. One snip at a time.
// Started on the main thread; never blocks it.
#pragma once

#include <QObject>
#include <functional>

class ScreenTextSnip : public QObject {
    Q_OBJECT
public:
    explicit ScreenTextSnip(QObject* parent = nullptr);

    // Starts a snip; does nothing while one runs. Returns at once.
    void start();
    bool isRunning() const { return m_running; }

    // Where the outcome goes; the application sends it to its toasts.
    std::function<void(const QString& message, const QString& icon)> toast;

Q_SIGNALS:
    // The snip ended, whatever its outcome.
    void finished();

private:
    bool m_running = false;
};
