// The desktop a test runs on, as XDG_CURRENT_DESKTOP names it, for the
// length of a scope (menus offer "Set as Wallpaper" only where the desktop's
// wallpaper setting can be reached); the caller's value comes back after.
#pragma once

#include <QByteArray>
#include <QtGlobal>

class ScopedDesktop {
public:
    explicit ScopedDesktop(const char* name)
        : m_had(qEnvironmentVariableIsSet("XDG_CURRENT_DESKTOP")), m_before(qgetenv("XDG_CURRENT_DESKTOP")) {
        qputenv("XDG_CURRENT_DESKTOP", name);
    }
    ~ScopedDesktop() {
        if (m_had) qputenv("XDG_CURRENT_DESKTOP", m_before);
        else qunsetenv("XDG_CURRENT_DESKTOP");
    }
    ScopedDesktop(const ScopedDesktop&) = delete;
    ScopedDesktop& operator=(const ScopedDesktop&) = delete;

private:
    bool m_had;
    QByteArray m_before;
};
