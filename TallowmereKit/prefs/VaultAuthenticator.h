// How the private collection asks the device owner to prove who they are.
// The collection only sees this interface; tests pass a fake. The standard
// one checks the user's own login password (LoginCheck's checker: PAM) that a
// prompt supplied by the caller reads: the application's password dialog, or
// the terminal without echo for the helper. Runs on the unlocking thread.
#pragma once

#include <QByteArray>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

class VaultAuthenticator {
public:
    virtual ~VaultAuthenticator() = default;
    // True when the owner is confirmed; false for a refusal without an error
    // (the prompt was dismissed). Throws VaultError for a failure to report.
    virtual bool authenticate(const QString& reason) = 0;
};

class LoginPasswordAuthenticator : public VaultAuthenticator {
public:
    // Gives the password typed for `reason`, or none when the user cancelled.
    using PasswordPrompt = std::function<std::optional<QByteArray>(const QString& reason)>;

    explicit LoginPasswordAuthenticator(PasswordPrompt prompt);
    // A wrong password throws VaultError (domain "LoginCheck", PAM's code and
    // message); the password is wiped after the check.
    bool authenticate(const QString& reason) override;

private:
    PasswordPrompt m_prompt;
};
