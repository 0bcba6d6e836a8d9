// MailComposer: see MailComposer.h.
#include "components/MailComposer.h"

#include "Platform/ChildProcess.h"
#include "Platform/StringTable.h"
#include "appcore/GuiThread.h"
#include "components/ProgramLaunch.h"

#include <QCoreApplication>
#include <QFileInfo>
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

namespace {

// The file named in the toasts: the first one, with the number of others.
QString subjectOf(const QStringList& paths)
{
    const QString first = paths.isEmpty() ? QString() : QFileInfo(paths.first()).fileName();
    if (paths.size() < 2) return first;
    return StringTable::formatted(QStringLiteral("%@ and %lld more"), {first, qint64(paths.size() - 1)});
}

} // namespace

bool start(const QStringList& paths)
{
    QStringList arguments{program};
    for (const QString& path : paths) arguments << QStringLiteral("--attach") << path;
    return ProgramLaunch::start(arguments, ProgramLaunch::Purpose::share, subjectOf(paths));
}

void send(const QStringList& paths)
{
    QThreadPool::globalInstance()->start([paths] {
        if (!start(paths)) ProgramLaunch::report(ProgramLaunch::Purpose::share, subjectOf(paths), program);
    });
}

QString failureText(const QStringList& paths)
{
    return ProgramLaunch::failureText(ProgramLaunch::Purpose::share, subjectOf(paths), program);
}

void whenAvailabilityKnown(QObject* context, std::function<void(bool)> then)
{
    if (const auto known = knownAvailability()) {
        then(*known);
        return;
    }
    QPointer<QObject> guard(context);
    QThreadPool::globalInstance()->start([guard, then = std::move(then)] {
        const bool found = isAvailable();
        GuiThread::post(
            [guard, then, found] {
                knownAvailability() = found;
                if (guard) then(found);
            });
    });
}

} // namespace MailComposer
