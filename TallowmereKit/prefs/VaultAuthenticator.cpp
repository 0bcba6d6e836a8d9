// LoginPasswordAuthenticator: see VaultAuthenticator.h.
#include "prefs/VaultAuthenticator.h"

#include "Platform/LoginCheck.h"
#include "prefs/VaultError.h"

// Confirms the owner by passing the password from the caller's prompt to the login checker.
LoginPasswordAuthenticator::LoginPasswordAuthenticator(PasswordPrompt prompt) : m_prompt(std::move(prompt)) {}

bool LoginPasswordAuthenticator::authenticate(const QString& reason) {
    // A missing prompt counts as a refusal, like a dismissed one; a password the checker rejects
    // throws instead, so its message reaches the user.
    if (!m_prompt) return false;
    std::optional<QByteArray> password = m_prompt(reason);
    if (!password) return false;
    const LoginCheck::Outcome outcome = LoginCheck::checker()->verify(*password);
    if (!outcome.accepted) throw VaultError(VaultError::authenticationDomain, outcome.code, outcome.message);
    return true;
}
