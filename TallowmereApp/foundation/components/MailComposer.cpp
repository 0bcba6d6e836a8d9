// MailComposer: see MailComposer.h.
#include "components/MailComposer.h"

#include "Platform/ChildProcess.h"
#include "Platform/StringTable.h"
#include "components/ToastManager.h"

#include <QCoreApplication>
#include <QThreadPool>

namespace {

const QString program = QStringLiteral("xdg-email");

} // namespace

namespace MailComposer {

bool isAvailable()
{
    static const bool found = !ChildProcess::findExecutable(program).isEmpty();
    return found;
}

bool start(const QStringList& paths)
{
    QStringList arguments{program};
    for (const QString& path : paths) arguments << QStringLiteral("--attach") << path;
    return ChildProcess::startDetached(arguments);
}

void send(const QStringList& paths)
{
    QThreadPool::globalInstance()->start([paths] {
        if (start(paths)) return;
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [] {
                ToastManager::shared().show(StringTable::localized(QStringLiteral("Could not start the mail program")),
                                            QStringLiteral("exclamationmark.triangle"));
            },
            Qt::QueuedConnection);
    });
}

} // namespace MailComposer
