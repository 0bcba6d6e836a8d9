#include "workflows/vault/VaultLockSignals.h"

VaultLockSignals::VaultLockSignals(QObject* parent) : QObject(parent)
{
    watch(QDBusConnection::sessionBus(), QDBusConnection::systemBus());
}

VaultLockSignals::VaultLockSignals(const QDBusConnection& sessionBus, const QDBusConnection& systemBus, QObject* parent)
    : QObject(parent)
{
    watch(sessionBus, systemBus);
}

void VaultLockSignals::watch(QDBusConnection sessionBus, QDBusConnection systemBus)
{
    if (sessionBus.isConnected()) {
        // freedesktop's name is served at two paths (KDE uses both); GNOME's
        // shell has its own interface. Any sender counts.
        for (const QString& path : {QStringLiteral("/org/freedesktop/ScreenSaver"), QStringLiteral("/ScreenSaver")})
            sessionBus.connect(QString(), path, QStringLiteral("org.freedesktop.ScreenSaver"), QStringLiteral("ActiveChanged"),
                               this, SLOT(screenSaverActiveChanged(bool)));
        sessionBus.connect(QString(), QStringLiteral("/org/gnome/ScreenSaver"), QStringLiteral("org.gnome.ScreenSaver"),
                           QStringLiteral("ActiveChanged"), this, SLOT(screenSaverActiveChanged(bool)));
    }
    if (systemBus.isConnected()) {
        systemBus.connect(QStringLiteral("org.freedesktop.login1"), QStringLiteral("/org/freedesktop/login1"),
                          QStringLiteral("org.freedesktop.login1.Manager"), QStringLiteral("PrepareForSleep"), this,
                          SLOT(prepareForSleep(bool)));
        // Every session object sends Lock; only ours reaches this process's
        // user, and locking on a sibling session's lock errs on the safe side.
        systemBus.connect(QStringLiteral("org.freedesktop.login1"), QString(), QStringLiteral("org.freedesktop.login1.Session"),
                          QStringLiteral("Lock"), this, SLOT(sessionLocked()));
    }
}

void VaultLockSignals::screenSaverActiveChanged(bool active)
{
    if (active) Q_EMIT lockRequested(QStringLiteral("screensaver"));
}

void VaultLockSignals::sessionLocked() { Q_EMIT lockRequested(QStringLiteral("session-lock")); }

void VaultLockSignals::prepareForSleep(bool sleeping)
{
    if (sleeping) Q_EMIT lockRequested(QStringLiteral("sleep"));
}
