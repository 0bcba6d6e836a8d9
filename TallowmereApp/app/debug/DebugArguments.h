// The launch arguments a development run is driven by, and the small timing
// helpers every debug scenario shares. Arguments are read only from the
// launch-argument layer of the defaults, never from a stored suite, so
// nothing persisted can switch a scenario on. Main thread.
#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <nlohmann/json.hpp>
#include <optional>

namespace DebugArguments {

std::optional<nlohmann::json> argument(const QString& key);
// A text argument; a number or Boolean is given in its JSON form.
std::optional<QString> textArgument(const QString& key);
// "YES", "1" and "true" are true.
bool boolArgument(const QString& key);
// Seconds; 0 when absent or not a number.
double secondsArgument(const QString& key);
QString expandTilde(const QString& path);
// Runs `action` on the main thread after `seconds`.
void after(double seconds, std::function<void()> action);
// "-debugQuit YES": logs "debug: quitting" and quits through the normal shutdown.
void quitIfAsked();
// Folder paths separated by ":", each in canonical form; empty pieces dropped.
QStringList pathsOf(const QString& value);

} // namespace DebugArguments
