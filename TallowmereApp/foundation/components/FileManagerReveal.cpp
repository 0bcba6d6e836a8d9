// Revealing files through the file manager's D-Bus interface.
#include "components/FileManagerReveal.h"

#include "appcore/GuiThread.h"
#include "components/ProgramLaunch.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QFileInfo>
#include <QUrl>

namespace FileManagerReveal {

void show(const QStringList& paths) {
    if (paths.isEmpty()) return;
    const QString folder = QFileInfo(paths.first()).absolutePath();
    const QString name = QFileInfo(paths.first()).fileName();
    // Without a file manager on the bus the folder opens the desktop's way;
    // a desktop with neither is told, never left silent.
    auto fallback = [folder, name] {
        const QStringList command{QStringLiteral("xdg-open"), folder};
        if (!ProgramLaunch::start(command, ProgramLaunch::Purpose::reveal, name))
            ProgramLaunch::report(ProgramLaunch::Purpose::reveal, name, command.first());
    };
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        fallback();
        return;
    }
    QStringList uris;
    for (const QString& path : paths) uris << QUrl::fromLocalFile(path).toString(QUrl::FullyEncoded);
    QDBusMessage call = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.FileManager1"), QStringLiteral("/org/freedesktop/FileManager1"),
        QStringLiteral("org.freedesktop.FileManager1"), QStringLiteral("ShowItems"));
    call << uris << QString();
    // Answered later: no file manager on the bus means an error reply, and
    // then the folder opens the ordinary way.
    ProgramLaunch::hold();
    auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(call, 5000));
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, watcher, [fallback](QDBusPendingCallWatcher* done) {
        if (done->isError()) fallback();
        // After the fallback's own report, if it posted one.
        GuiThread::post([] { ProgramLaunch::release(); });
        done->deleteLater();
    });
}

} // namespace FileManagerReveal
