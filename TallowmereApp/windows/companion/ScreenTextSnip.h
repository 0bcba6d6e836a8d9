// The screen text snip: the user drags a rectangle anywhere on the screen
// and the text inside it lands on the clipboard. Capture through the
// screenshot capture engine, recognition off the main thread, the copy
// through SafeClipboard; the outcome is told by toast. One snip at a time.
// Started on the main thread; never blocks it.
#pragma once

#include <QImage>
#include <QObject>
#include <functional>
#include <optional>

class Pasteboard;
class PrivacyShieldStore;

class ScreenTextSnip : public QObject {
    Q_OBJECT
public:
    // What the snip reaches; tests replace them.
    struct Services {
        // Lets the user choose an area and answers on the GUI thread with its
        // picture, or nothing when the user cancelled or no shot was taken.
        // Absent: the screenshot capture engine.
        std::function<void(QObject* context, std::function<void(std::optional<QImage>)> done)> capture;
        // The text in a picture; runs off the GUI thread and may throw.
        // Absent: OCR::recognizedText with a 120-second time-out.
        std::function<QString(const QImage&)> recognise;
        Pasteboard* pasteboard = nullptr;           // null: the general pasteboard
        const PrivacyShieldStore* shield = nullptr;  // null: the shared store
    };

    explicit ScreenTextSnip(QObject* parent = nullptr);
    explicit ScreenTextSnip(Services services, QObject* parent = nullptr);

    // Starts a snip; does nothing while one runs. Returns at once.
    void start();
    bool isRunning() const { return m_running; }

    // Where the outcome goes; the application sends it to its toasts.
    std::function<void(const QString& message, const QString& icon)> toast;

    // User-perceived characters: a letter with combining marks counts once.
    static qint64 characterCount(const QString& text);

Q_SIGNALS:
    // The snip ended, whatever its outcome.
    void finished();

private:
    void recognise(const QImage& picture);
    void report(const QString& text);
    void end();

    Services m_services;
    bool m_running = false;
};
