// The shared link and the offscreen switch.
#include "appcore/AppLink.h"

#include "Platform/UserDefaults.h"

#include <optional>

namespace {

// Not owned: the destructor clears it, so shared() doesn't return a destroyed link.
AppLink* sharedLink = nullptr;
std::optional<bool> offscreenOverride;

} // namespace

AppLink::~AppLink() {
    // An older link destroyed after a newer one took over leaves the newer one in place.
    if (sharedLink == this) sharedLink = nullptr;
}

void AppLink::becomeShared() { sharedLink = this; }

AppLink* AppLink::shared() { return sharedLink; }

bool AppLink::offscreen() {
    // Checked ahead of the cached value, so a test can switch it at any time.
    if (offscreenOverride) return *offscreenOverride;
    // Read once, on the first call without an override; a missing or non-boolean argument counts
    // as false.
    static const bool value = [] {
        const auto argument = UserDefaults::standard().launchArgument(QStringLiteral("debugOffscreen"));
        return argument && argument->is_boolean() && argument->get<bool>();
    }();
    return value;
}

void AppLink::setOffscreenForTesting(bool value) { offscreenOverride = value; }
