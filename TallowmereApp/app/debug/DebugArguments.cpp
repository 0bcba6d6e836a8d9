// The launch-argument readers and timing helpers of the debug scenarios.
#include "debug/DebugArguments.h"

#include "Platform/AppPaths.h"
#include "Platform/UserDefaults.h"
#include "index/FolderSelection.h"
#include "appcore/AppQuit.h"
#include "appcore/AppLog.h"
#include "components/ProgramLaunch.h"

#include <QCoreApplication>
#include <QTimer>
#include <algorithm>

namespace DebugArguments {

std::optional<nlohmann::json> argument(const QString& key) {
    return UserDefaults::standard().launchArgument(key);
}

std::optional<QString> textArgument(const QString& key) {
    const auto value = argument(key);
    if (!value) return std::nullopt;
    if (value->is_string()) return QString::fromStdString(value->get<std::string>());
    return QString::fromStdString(value->dump());
}

bool boolArgument(const QString& key) {
    const auto value = argument(key);
    return value && value->is_boolean() && value->get<bool>();
}

double secondsArgument(const QString& key) {
    const auto value = argument(key);
    return value && value->is_number() ? value->get<double>() : 0.0;
}

QString expandTilde(const QString& path) {
    if (path == u"~") return AppPaths::home();
    if (path.startsWith(QStringLiteral("~/"))) return AppPaths::home() + path.mid(1);
    return path;
}

void after(double seconds, std::function<void()> action) {
    QTimer::singleShot(int(std::max(0.0, seconds) * 1000), qApp, std::move(action));
}

namespace {

std::weak_ptr<void>& quitHolds() {
    // One shared count: every hold is a copy of the one token alive.
    static std::weak_ptr<void> token;
    return token;
}

// A file handed to another program has its answer still to come (a desktop
// helper's exit, the bus's reply), or a scenario's steps: the run ends once
// they are done, or after half a minute of a helper that keeps its program
// in the foreground.
void quitOnceDone(int polls, std::function<void()> last) {
    if ((ProgramLaunch::inFlight() > 0 || quitHeld()) && polls > 0) {
        QTimer::singleShot(100, qApp, [polls, last = std::move(last)]() mutable { quitOnceDone(polls - 1, std::move(last)); });
        return;
    }
    if (quitHeld()) AppLog::shared().write(QStringLiteral("debug: a scenario still runs after 30 s; quitting all the same"));
    if (last) last();
    AppLog::shared().write(QStringLiteral("debug: quitting"));
    AppQuit::quit();
}

} // namespace

std::shared_ptr<void> holdQuit() {
    std::shared_ptr<void> token = quitHolds().lock();
    if (!token) {
        token = std::make_shared<int>(0);
        quitHolds() = token;
    }
    return token;
}

bool quitHeld() {
    return !quitHolds().expired();
}

void quitWhenDone(std::function<void()> last) {
    quitOnceDone(300, std::move(last));
}

void quitIfAsked() {
    if (boolArgument(QStringLiteral("debugQuit"))) quitWhenDone();
}

QStringList pathsOf(const QString& value) {
    QStringList result;
    for (const QString& piece : value.split(QLatin1Char(':'), Qt::SkipEmptyParts)) result << FolderSelection::canonicalURL(piece);
    return result;
}

} // namespace DebugArguments
