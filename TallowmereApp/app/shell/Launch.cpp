// Launch: utmpx walk and the 120 s rule.
#include "shell/Launch.h"

#include <cstring>
#include <pwd.h>
#include <unistd.h>
#include <utmpx.h>

namespace Launch {

// Judges a launch by the flag first and the time since login second, pairing the answer with a
// reason text. The overload taking arguments supplies both inputs, the login time coming from
// consoleLogin().
std::pair<bool, QString> atLogin(bool loginItem, std::optional<double> loginTime, double now) {
    if (loginItem) return {true, QStringLiteral("the login item")};
    if (!loginTime) return {false, QStringLiteral("no login time")};
    const double since = now - *loginTime;
    return {since < 120, QStringLiteral("logged in %1 s ago").arg(qint64(since))};
}

std::pair<bool, QString> atLogin(const QStringList& arguments, double now) {
    return atLogin(arguments.contains(QStringLiteral("--at-login")), consoleLogin(), now);
}

std::optional<double> consoleLogin() {
    const passwd* entry = getpwuid(getuid());
    if (!entry || !entry->pw_name) return std::nullopt;
    const std::string user = entry->pw_name;
    std::optional<double> latest;
    setutxent();
    while (const utmpx* record = getutxent()) {
        if (record->ut_type != USER_PROCESS) continue;
        // ut_user has a fixed width and need not end in a zero byte, so its size bounds the
        // comparison.
        if (strncmp(record->ut_user, user.c_str(), sizeof record->ut_user) != 0) continue;
        const double time = double(record->ut_tv.tv_sec);
        // Records needn't come in time order, so the whole walk is needed to find the latest.
        if (!latest || time > *latest) latest = time;
    }
    endutxent();
    return latest;
}

} // namespace Launch
