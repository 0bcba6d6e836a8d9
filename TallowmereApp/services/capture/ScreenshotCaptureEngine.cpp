// The capture behind the application's screen shot tools. The portal request
// is answered by a Response signal on its request object, which is listened
// for before the call goes out (the path is predictable from our bus name
// and a token), so an early answer is never missed. `maim` runs off the GUI
// thread; so does every move and read of the picture file.
#include "capture/ScreenshotCaptureEngine.h"

#include "capture/ScreenshotAreaHint.h"

#include "components/OffGuiThread.h"
#include "index/SafeSpecManager.h"
#include "appcore/AppLog.h"
#include "extract/libraries/FittedPicture.h"

#include <QApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QFile>
#include <QTimer>
#include <QUrl>
#include <QUuid>

namespace {

const QString portalService = QStringLiteral("org.freedesktop.portal.Desktop");
const QString portalPath = QStringLiteral("/org/freedesktop/portal/desktop");
const QString screenshotInterface = QStringLiteral("org.freedesktop.portal.Screenshot");
const QString requestInterface = QStringLiteral("org.freedesktop.portal.Request");

// How long the user may take to choose an area before the capture gives up.
constexpr double interactiveLimitSeconds = 600;
constexpr double fullScreenLimitSeconds = 30;
// Lets the compositor take our hidden windows off the screen first.
constexpr int hideSettleMilliseconds = 150;

std::optional<ScreenshotCaptureEngine::Capture> readPicture(const QString& file) {
    QImage picture = FittedPicture::read(file, 0);
    if (picture.isNull()) return std::nullopt;
    return ScreenshotCaptureEngine::Capture{std::move(picture), file};
}

} // namespace

ScreenshotCaptureEngine& ScreenshotCaptureEngine::shared() {
    static ScreenshotCaptureEngine* engine = new ScreenshotCaptureEngine(QCoreApplication::instance());
    return *engine;
}

ScreenshotCaptureEngine::ScreenshotCaptureEngine(QObject* parent)
    : QObject(parent),
      runner([](const ChildProcess::Options& options, double timeoutSeconds) {
          return ChildProcess::run(options, timeoutSeconds, 64 * 1024);
      }),
      scratchDirectory([] { return SafeSpecManager::shared().scratchDirectory(); }),
      findProgram([](const QString& name) { return ChildProcess::findExecutable(name); }),
      bus([] { return QDBusConnection::sessionBus(); }),
      m_portalTimeout(new QTimer(this)) {
    m_portalTimeout->setSingleShot(true);
    m_portalTimeout->setInterval(int(interactiveLimitSeconds * 1000));
    connect(m_portalTimeout, &QTimer::timeout, this, [this] {
        AppLog::shared().write(QStringLiteral("screenshot: the portal gave no answer; capture abandoned"));
        stopListening();
        finish(std::nullopt);
    });
}

ScreenshotCaptureEngine::~ScreenshotCaptureEngine() {
    stopListening();
    showOwnWindows();
}

QString ScreenshotCaptureEngine::fileName(const QString& prefix, const QDateTime& now, const QString& id) {
    return QStringLiteral("Screenshot ") + prefix + u' ' + now.toString(QStringLiteral("yyyy-MM-dd 'at' HH.mm.ss"))
           + QStringLiteral(" [") + id.left(6) + QStringLiteral("].png");
}

QStringList ScreenshotCaptureEngine::maimArguments(bool interactive, const QString& file) {
    // -u leaves the pointer out of the picture; -s lets the user drag the area.
    QStringList arguments;
    if (interactive) arguments << QStringLiteral("-s");
    arguments << QStringLiteral("-u") << file;
    return arguments;
}

void ScreenshotCaptureEngine::capture(const QString& prefix, bool interactive, QObject* context, Done done) {
    if (m_busy) {
        if (done) done(std::nullopt);
        return;
    }
    const QString folder = scratchDirectory ? scratchDirectory() : QString();
    if (folder.isEmpty()) {
        AppLog::shared().write(QStringLiteral("screenshot: no scratch folder; capture abandoned"));
        if (done) done(std::nullopt);
        return;
    }
    m_busy = true;
    m_interactive = interactive;
    m_context = context ? context : this;
    m_done = std::move(done);
    m_file = folder + u'/'
             + fileName(prefix, QDateTime::currentDateTime(), QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper());
    hideOwnWindows();
    if (m_hidden.isEmpty())
        begin();
    else
        QTimer::singleShot(hideSettleMilliseconds, this, [this] { begin(); });
}

void ScreenshotCaptureEngine::begin() {
    if (usesPortal && bus && bus().isConnected())
        startPortal();
    else
        startMaim();
}

void ScreenshotCaptureEngine::startPortal() {
    QDBusConnection connection = bus();
    const QString token = QStringLiteral("tallowmere_") + QUuid::createUuid().toString(QUuid::Id128).left(16);
    const QString sender = connection.baseService().mid(1).replace(u'.', u'_');
    m_requestPath = QStringLiteral("/org/freedesktop/portal/desktop/request/") + sender + u'/' + token;
    // Any sender: the request path is ours alone, and the portal may still be
    // starting, with no owner of its name yet.
    connection.connect(QString(), m_requestPath, requestInterface, QStringLiteral("Response"), this,
                SLOT(portalResponded(uint,QVariantMap)));
    QDBusMessage call = QDBusMessage::createMethodCall(portalService, portalPath, screenshotInterface,
                                                       QStringLiteral("Screenshot"));
    call << QString()
         << QVariantMap{{QStringLiteral("handle_token"), token},
                        {QStringLiteral("interactive"), m_interactive},
                        {QStringLiteral("modal"), true}};
    auto* watcher = new QDBusPendingCallWatcher(connection.asyncCall(call), this);
    const QString expected = m_requestPath;
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this, watcher, expected] {
        watcher->deleteLater();
        // The answer may have come already, ending this capture.
        if (!m_busy || m_requestPath != expected) return;
        QDBusPendingReply<QDBusObjectPath> reply = *watcher;
        if (reply.isError()) {
            AppLog::shared().write(QStringLiteral("screenshot: no screenshot portal (") + reply.error().name()
                                   + QStringLiteral("); trying maim"));
            stopListening();
            startMaim();
            return;
        }
        const QString path = reply.value().path();
        if (path != m_requestPath) {
            // Portals older than the handle token choose their own path.
            stopListening();
            m_requestPath = path;
            bus().connect(QString(), path, requestInterface, QStringLiteral("Response"), this,
                                                  SLOT(portalResponded(uint,QVariantMap)));
        }
        m_portalTimeout->start();
    });
}

void ScreenshotCaptureEngine::stopListening() {
    if (m_requestPath.isEmpty()) return;
    bus().disconnect(QString(), m_requestPath, requestInterface, QStringLiteral("Response"),
                                             this, SLOT(portalResponded(uint,QVariantMap)));
    m_requestPath.clear();
    m_portalTimeout->stop();
}

void ScreenshotCaptureEngine::portalResponded(uint response, const QVariantMap& results) {
    if (!m_busy || m_requestPath.isEmpty()) return;
    stopListening();
    // 0: done; 1: the user cancelled; anything else: the portal could not
    // take the shot (a backend without screen shots), so maim may.
    if (response == 1) {
        finish(std::nullopt);
        return;
    }
    if (response != 0) {
        AppLog::shared().write(QStringLiteral("screenshot: the portal failed (%1); trying maim").arg(response));
        startMaim();
        return;
    }
    const QUrl uri(results.value(QStringLiteral("uri")).toString());
    if (!uri.isLocalFile()) {
        finish(std::nullopt);
        return;
    }
    adoptPortalFile(uri.toLocalFile());
}

void ScreenshotCaptureEngine::adoptPortalFile(const QString& source) {
    const QString file = m_file;
    OffGuiThread::run<std::optional<Capture>>(
        this,
        [source, file]() -> std::optional<Capture> {
            // The portal saves into the user's pictures; the capture belongs in
            // the scratch folder, which the application empties.
            if (QFile::rename(source, file)) return readPicture(file);
            return readPicture(source);
        },
        [this](std::optional<Capture> capture) { finish(std::move(capture)); });
}

void ScreenshotCaptureEngine::startMaim() {
    const QString program = findProgram ? findProgram(QStringLiteral("maim")) : QString();
    if (program.isEmpty()) {
        AppLog::shared().write(QStringLiteral("screenshot: neither the screenshot portal nor maim is available"));
        finish(std::nullopt);
        return;
    }
    ChildProcess::Options options;
    options.executable = program;
    options.arguments = maimArguments(m_interactive, m_file);
    // The selection tool shows nothing until the first drag: say what to do.
    if (m_interactive && hidesWindows && qobject_cast<QApplication*>(QCoreApplication::instance())) {
        auto* hint = new ScreenshotAreaHint;
        hint->present();
        m_areaHint = hint;
    }
    const double limit = m_interactive ? interactiveLimitSeconds : fullScreenLimitSeconds;
    const Runner run = runner;
    const QString file = m_file;
    OffGuiThread::run<std::optional<Capture>>(
        this,
        [run, options, limit, file]() -> std::optional<Capture> {
            const ChildProcess::Outcome outcome = run(options, limit);
            // maim ends with status 1 when the user cancels the selection.
            if (!outcome.finished() || outcome.exitCode != 0) return std::nullopt;
            return readPicture(file);
        },
        [this](std::optional<Capture> capture) { finish(std::move(capture)); });
}

void ScreenshotCaptureEngine::finish(std::optional<Capture> capture) {
    if (!m_busy) return;
    m_busy = false;
    if (m_areaHint) {
        m_areaHint->hide();
        m_areaHint->deleteLater();
        m_areaHint = nullptr;
    }
    showOwnWindows();
    const Done done = std::move(m_done);
    m_done = nullptr;
    const QPointer<QObject> context = m_context;
    m_context = nullptr;
    if (done && context) done(std::move(capture));
}

void ScreenshotCaptureEngine::hideOwnWindows() {
    if (!hidesWindows || !qobject_cast<QApplication*>(QCoreApplication::instance())) return;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        // Popups and tool tips close themselves when the capture takes the
        // pointer; shown again afterwards they would float out of place.
        const Qt::WindowType type = widget->windowType();
        if (!widget->isVisible() || type == Qt::Desktop || type == Qt::Popup || type == Qt::ToolTip) continue;
        // Only the windows that would be in the picture: a minimised window
        // is not, and a window the window manager does not manage (the tray
        // icon Qt docks into an XEmbed tray) lives inside another program's
        // window; hidden, it is undocked, and showing it again never docks it.
        if (widget->isMinimized() || widget->windowFlags().testFlag(Qt::BypassWindowManagerHint)) continue;
        m_hidden << widget;
        widget->hide();
    }
}

void ScreenshotCaptureEngine::showOwnWindows() {
    const QList<QPointer<QWidget>> hidden = std::exchange(m_hidden, {});
    for (const QPointer<QWidget>& widget : hidden)
        if (widget) widget->show();
}
