// The two launch-argument log switches, read once.
#include "appcore/DebugLogSwitches.h"

#include "Platform/UserDefaults.h"

namespace DebugLogSwitches {
namespace {

// Only a boolean true turns a switch on: an absent argument, a text or a number such as 1 gives
// false. `key` is written without the leading dash.
bool launchSwitch(const char* key) {
    const auto value = UserDefaults::standard().launchArgument(QString::fromLatin1(key));
    return value && value->is_boolean() && value->get<bool>();
}

} // namespace

bool previews() {
    static const bool logs = launchSwitch("debugPreviewLog");
    return logs;
}

bool studioRows() {
    static const bool logs = launchSwitch("debugStudioLog");
    return logs;
}

} // namespace DebugLogSwitches
