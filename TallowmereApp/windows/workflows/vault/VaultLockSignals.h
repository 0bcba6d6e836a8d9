// The moments the private collection must lock itself: the screen saver or
// screen lock comes on (org.freedesktop.ScreenSaver's and GNOME's
// ActiveChanged(true) on the session bus, logind's Session.Lock on the
// system bus) and the machine is about to sleep (logind's
// PrepareForSleep(true)). Each such signal gives one `lockRequested`.
// Missing buses are skipped. GUI thread; the signals arrive there.
#pragma once

#include <QDBusConnection>
#include <QObject>

class VaultLockSignals : public QObject {
    Q_OBJECT
public:
    // The desktop's own buses.
    explicit VaultLockSignals(QObject* parent = nullptr);
    // Tests hand a private bus for both.
    VaultLockSignals(const QDBusConnection& sessionBus, const QDBusConnection& systemBus, QObject* parent = nullptr);

Q_SIGNALS:
    // `reason`: "screensaver", "session-lock" or "sleep".
    void lockRequested(const QString& reason);

private Q_SLOTS:
    void screenSaverActiveChanged(bool active);
    void sessionLocked();
    void prepareForSleep(bool sleeping);

private:
    void watch(QDBusConnection sessionBus, QDBusConnection systemBus);
};
