// unlockVault: see VaultUnlock.h.
#include "VaultUnlock.h"

#include "Platform/TerminalPassword.h"
#include "prefs/SecretVaultManager.h"

#include <QTextStream>

bool unlockVault(const QString& verb) {
    SecretVaultManager& vault = SecretVaultManager::shared();
    // The lambda captures nothing, so it stays valid if the shared vault keeps it after this call
    // returns.
    vault.setAuthenticator(std::make_shared<LoginPasswordAuthenticator>([](const QString& reason) {
        return TerminalPassword::read(reason + QStringLiteral(" - login password: "));
    }));
    // A std::exception from unlocking becomes one line and false here, before it could reach
    // main's handler.
    try {
        vault.unlock();
        return true;
    } catch (const std::exception& error) {
        QTextStream(stderr) << "furrow " << verb << ": " << QString::fromUtf8(error.what()) << '\n';
        return false;
    }
}
