// The front file-manager window's folder over D-Bus.
#include "panel/FileManagerFolders.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusVariant>
#include <QMap>
#include <QUrl>
#include <memory>

namespace FileManagerFolders {

namespace {

// Asks the session bus for the file manager's open locations and reduces them to the path of the
// first local one. frontmost tries OpenLocations, and turns to OpenWindowsWithLocations only when
// that call fails or yields no local path. askProperty hands each reply on as an optional list:
// none means the call failed, an empty list means a reply without usable locations.
const QString service = QStringLiteral("org.freedesktop.FileManager1");
const QString path = QStringLiteral("/org/freedesktop/FileManager1");

// Reads one property of the file manager as a list of location URIs (from
// a list, or from a map of windows to their lists); none on any error.
void askProperty(const QString& name, std::function<void(std::optional<QStringList>)> answer)
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        answer(std::nullopt);
        return;
    }
    QDBusMessage call = QDBusMessage::createMethodCall(service, path, QStringLiteral("org.freedesktop.DBus.Properties"),
                                                       QStringLiteral("Get"));
    call << service << name;
    // The watcher is the context of its own connection and deletes itself once finished, so
    // nothing else has to own it. The 2000 ms limit turns a silent peer into an error, which still
    // leads to an answer.
    auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(call, 2000));
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, watcher, [answer](QDBusPendingCallWatcher* done) {
        done->deleteLater();
        const QDBusMessage reply = done->reply();
        if (done->isError() || reply.arguments().isEmpty()) {
            answer(std::nullopt);
            return;
        }
        const QVariant value = qvariant_cast<QDBusVariant>(reply.arguments().front()).variant();
        // A plain string list arrives ready to use. A map arrives as a QDBusArgument still to be
        // unpacked, so it is kept out of this branch and streamed below.
        if (value.canConvert<QStringList>() && value.userType() != qMetaTypeId<QDBusArgument>()) {
            answer(value.toStringList());
            return;
        }
        // a{sas}: window → its locations.
        QStringList uris;
        if (value.userType() == qMetaTypeId<QDBusArgument>()) {
            const auto argument = qvariant_cast<QDBusArgument>(value);
            if (argument.currentType() == QDBusArgument::MapType) {
                QMap<QString, QStringList> windows;
                argument >> windows;
                // QMap iterates in key order, so the joined list follows the windows' names, not
                // their recent use.
                for (const QStringList& locations : std::as_const(windows)) uris << locations;
            }
        }
        answer(uris);
    });
}

} // namespace

std::optional<QString> firstLocalFolder(const QStringList& uris)
{
    for (const QString& uri : uris) {
        const QUrl url(uri);
        if (url.isLocalFile() && !url.toLocalFile().isEmpty()) return url.toLocalFile();
    }
    return std::nullopt;
}

void frontmost(std::function<void(std::optional<QString>)> done)
{
    // Both lambdas hold the same callback through this pointer, whichever of the two replies ends
    // up calling it.
    auto finish = std::make_shared<std::function<void(std::optional<QString>)>>(std::move(done));
    askProperty(QStringLiteral("OpenLocations"), [finish](std::optional<QStringList> uris) {
        if (uris) {
            if (const auto folder = firstLocalFolder(*uris)) {
                (*finish)(folder);
                return;
            }
        }
        askProperty(QStringLiteral("OpenWindowsWithLocations"), [finish](std::optional<QStringList> more) {
            (*finish)(more ? firstLocalFolder(*more) : std::nullopt);
        });
    });
}

} // namespace FileManagerFolders
