// IntegrationHost: the privacy filter the requests share.
#include "integration/IntegrationHost.h"

#include "prefs/PrivacyShieldStore.h"
#include "prefs/SecretVaultManager.h"

// Builds a test that refuses a path the shield hides, and a vaulted path while the vault is
// locked. Shield and vault are captured by reference, so both must outlive it.
std::function<bool(const QString&)> IntegrationHost::visibilityTest(PrivacyShieldStore& shield,
                                                                   SecretVaultManager& vault) {
    return [&shield, &vault](const QString& path) {
        if (!shield.isItemVisible(path, shield.isActive())) return false;
        return !vault.isVaulted(path) || vault.isUnlocked();
    };
}
