// Starting an application from its desktop entry with an argument list.
#include "files/ApplicationLauncher.h"

#include "Platform/DesktopEntry.h"

#include <QProcess>

namespace ApplicationLauncher {

// An unreadable Exec line arrives as an empty optional and is folded into an empty list, so open()
// has one case to test.
QList<QStringList> commands(const MimeApplications::Application& application, const QStringList& files) {
    const auto launches = DesktopEntry::launchArguments(application.exec, files, application.desktopPath,
                                                        application.name, application.icon);
    return launches.value_or(QList<QStringList>());
}

bool open(const MimeApplications::Application& application, const QStringList& files) {
    const auto launches = commands(application, files);
    if (launches.isEmpty()) return false;
    bool started = true;
    // The start stands left of `&&` so that it runs for each command; with `started` first, one
    // failure would skip all the commands after it.
    for (const QStringList& command : launches)
        started = QProcess::startDetached(command.first(), command.mid(1)) && started;
    return started;
}

} // namespace ApplicationLauncher
