// SettleProbe: answers a check's settle tokens, read through the desktop
// service's watch of the root window's properties.
#include "debug/SettleProbe.h"

#include "appcore/AppLog.h"
#include "desktop/RootPropertyWatch.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QTimer>

#include <memory>

namespace SettleProbe {

namespace {

// Posted twice: the first hop runs after the key and mouse events the server
// sent before the change (Qt delivers those as it reads them, before the
// posted events), the second after whatever their handlers posted.
void answer(const QByteArray& token) {
    QTimer::singleShot(0, qApp, [token] {
        QTimer::singleShot(0, qApp, [token] {
            AppLog::shared().write(QStringLiteral("debug: settled ") + QString::fromUtf8(token));
        });
    });
}

// Lives as long as the run (held here, so no leak is reported at exit).
RootPropertyWatch* installedWatch = nullptr;

} // namespace

void install() {
    if (installedWatch) return;
    // The token is read as its change is handled; a removed one is no token.
    auto watch = std::make_unique<RootPropertyWatch>(QByteArrayLiteral("_TALLOWMERE_SETTLE"),
                                                     [](const QByteArray& token) {
                                                         if (!token.isEmpty()) answer(token);
                                                     });
    if (watch->state() != RootPropertyWatch::State::Watching) {
        AppLog::shared().write(watch->state() == RootPropertyWatch::State::NoXServer
                                   ? QStringLiteral("debug: no settle probe without an X server")
                                   : QStringLiteral("debug: no settle probe: the server named no atom"));
        return;
    }
    installedWatch = watch.release();
    // The X server moves the focus at once, but the application hears that
    // it lost it only when no window of its own takes it within a while:
    // checks that look at what losing it does wait for this line.
    QObject::connect(qApp, &QGuiApplication::applicationStateChanged, qApp, [](Qt::ApplicationState state) {
        if (state == Qt::ApplicationActive || state == Qt::ApplicationInactive)
            AppLog::shared().write(state == Qt::ApplicationActive ? QStringLiteral("debug: application active")
                                                                  : QStringLiteral("debug: application inactive"));
    });
    AppLog::shared().write(QStringLiteral("debug: settle probe on"));
}

} // namespace SettleProbe
