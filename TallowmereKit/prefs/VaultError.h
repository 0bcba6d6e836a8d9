// An error of the private collection: a domain, a numeric code and the
// user-readable message the screens show (what() gives the message).
#pragma once

#include "Platform/Error.h"

#include <QStringList>

class VaultError : public TallowmereError {
public:
    static inline const QString vaultDomain = QStringLiteral("SecretVault");
    static inline const QString collectionDomain = QStringLiteral("PrivateCollection");
    // The platform's "user cancelled" error: a refused or abandoned unlock.
    static inline const QString cocoaDomain = QStringLiteral("NSCocoaErrorDomain");
    static constexpr int userCancelledCode = 3072;
    // The login check's own refusals and failures.
    static inline const QString authenticationDomain = QStringLiteral("LoginCheck");

    VaultError(QString domain, int code, QString message)
        : TallowmereError(std::move(message)), m_domain(std::move(domain)), m_code(code) {}

    const QString& domain() const noexcept { return m_domain; }
    int code() const noexcept { return m_code; }

    // "Unlock the private collection in Tallow first." (401)
    static VaultError locked();
    static VaultError userCancelled();

private:
    QString m_domain;
    int m_code;
};

// Restoring everything left files behind: every one of them is named, and
// the files that did come back are listed, so a partial result is never
// taken for success.
class VaultRestoreAllError : public TallowmereError {
public:
    struct Failure {
        QString fileName;
        QString message;
    };
    VaultRestoreAllError(QStringList restored, QList<Failure> failures);

    const QStringList& restored() const noexcept { return m_restored; }
    const QList<Failure>& failures() const noexcept { return m_failures; }

private:
    QStringList m_restored;
    QList<Failure> m_failures;
};
