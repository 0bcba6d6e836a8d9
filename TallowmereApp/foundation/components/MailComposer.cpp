// MailComposer: see MailComposer.h.
#include "components/MailComposer.h"

#include "Platform/ChildProcess.h"
#include "Platform/StringTable.h"
#include "components/ToastManager.h"

#include <QCoreApplication>
#include <QPointer>
#include <QThreadPool>
#include <optional>

namespace {

const QString program = QStringLiteral("xdg-email");

// What the GUI thread has learned of isAvailable(), once it asked.
std::optional<bool>& knownAvailability()
{
    static std::optional<bool> known;
    return known;
}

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
                ToastManager::shared().show(failureText(), QStringLiteral("exclamationmark.triangle"));
            },
            Qt::QueuedConnection);
    });
}

QString failureText() { return StringTable::localized(QStringLiteral("Could not start the mail program")); }

void whenAvailabilityKnown(QObject* context, std::function<void(bool)> then)
{
    if (const auto known = knownAvailability()) {
        then(*known);
        return;
    }
    QPointer<QObject> guard(context);
    QThreadPool::globalInstance()->start([guard, then = std::move(then)] {
        const bool found = isAvailable();
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [guard, then, found] {
                knownAvailability() = found;
                if (guard) then(found);
            },
            Qt::QueuedConnection);
    });
}

} // namespace MailComposer
