// The launch arguments a development run is driven by, and the small timing
// helpers every debug scenario shares. Arguments are read only from the
// launch-argument layer of the defaults, never from a stored suite, so
// nothing persisted can switch a scenario on. Main thread.
#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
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
// A scenario with steps still to come (a chain of `after` steps whose lines
// a check reads) holds the end of the run while any copy of its hold lives,
// so a timed quit that comes first under load does not cut it short.
std::shared_ptr<void> holdQuit();
// Whether a scenario holds the end of the run.
bool quitHeld();
// Ends the run once nothing holds it and every file handed to another
// program has its answer (half a minute at most): runs `last` (lines about
// the state the run ends in), logs "debug: quitting" and quits through the
// normal shutdown.
void quitWhenDone(std::function<void()> last = {});
// "-debugQuit YES": quitWhenDone.
void quitIfAsked();
// Folder paths separated by ":", each in canonical form; empty pieces dropped.
QStringList pathsOf(const QString& value);

} // namespace DebugArguments
