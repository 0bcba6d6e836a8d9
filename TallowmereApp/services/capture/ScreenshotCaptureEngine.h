// Takes a screen shot for the application's own tools (the screen text snip
// first): the desktop portal's Screenshot request where the session offers
// one, else `maim` on X11. The picture lands in the application's private
// scratch folder as "Screenshot <prefix> <date> at <time> [<id>].png" and is
// read back off the GUI thread. The application's own windows are hidden
// while the user chooses the area. One capture at a time; started and
// answered on the GUI thread, never blocking it.
#pragma once

#include "Platform/ChildProcess.h"

#include <QDBusConnection>
#include <QDateTime>
#include <QImage>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariantMap>
#include <QWidget>
#include <functional>
#include <optional>

class QTimer;

class ScreenshotCaptureEngine : public QObject {
    Q_OBJECT
public:
    struct Capture {
        QImage picture;
        QString file;
    };
    using Done = std::function<void(std::optional<Capture>)>;
    // Runs one program to its end; called off the GUI thread.
    using Runner = std::function<ChildProcess::Outcome(const ChildProcess::Options&, double timeoutSeconds)>;

    static ScreenshotCaptureEngine& shared();
    explicit ScreenshotCaptureEngine(QObject* parent = nullptr);
    ~ScreenshotCaptureEngine() override;

    // What the engine reaches; tests replace them.
    Runner runner;                                       // default: ChildProcess::run
    std::function<QString()> scratchDirectory;           // default: SafeSpecManager's scratch folder
    std::function<QString(const QString&)> findProgram;  // default: ChildProcess::findExecutable
    std::function<QDBusConnection()> bus;                // default: the session bus
    bool usesPortal = true;
    bool hidesWindows = true;

    // Interactive: the user chooses an area (or cancels); otherwise the whole
    // screen. `done` gets the picture and its file, or nothing when the user
    // cancelled, no tool could take the shot, or no readable picture was left;
    // it is dropped when `context` (when given) has gone. A call while a capture runs gets
    // nothing at once.
    void capture(const QString& prefix, bool interactive, QObject* context, Done done);
    bool isCapturing() const { return m_busy; }

    // The file name of a capture taken at `now`; `id` is cut to 6 characters.
    static QString fileName(const QString& prefix, const QDateTime& now, const QString& id);
    // `file` is absolute (in the scratch folder), so it never reads as an option.
    static QStringList maimArguments(bool interactive, const QString& file);

    // The "drag across the area" hint while a selection waits; null otherwise.
    QWidget* areaHint() const { return m_areaHint.data(); }

private Q_SLOTS:
    void portalResponded(uint response, const QVariantMap& results);

private:
    void begin();
    void startPortal();
    void stopListening();
    void startMaim();
    // Moves the portal's picture into the scratch folder and reads it.
    void adoptPortalFile(const QString& source);
    void finish(std::optional<Capture> capture);
    void hideOwnWindows();
    void showOwnWindows();

    bool m_busy = false;
    bool m_interactive = true;
    QString m_file;
    QPointer<QObject> m_context;
    Done m_done;
    QString m_requestPath;
    QTimer* m_portalTimeout = nullptr;
    QList<QPointer<QWidget>> m_hidden;
    QPointer<QWidget> m_areaHint;
};
