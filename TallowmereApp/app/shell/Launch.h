// Whether this launch came at login: the autostart entry starts the
// application with "--at-login"; otherwise a launch less than 120 s after
// the user's latest login session began (the login-accounting records,
// utmpx) counts as at login too.
#pragma once

#include <QString>
#include <QStringList>
#include <optional>
#include <utility>

namespace Launch {

std::pair<bool, QString> atLogin(const QStringList& arguments, double now);
// The decision for a known login time (seconds since 1970) or none.
std::pair<bool, QString> atLogin(bool loginItem, std::optional<double> loginTime, double now);
// The latest USER_PROCESS record of the current user, or none.
std::optional<double> consoleLogin();

} // namespace Launch
