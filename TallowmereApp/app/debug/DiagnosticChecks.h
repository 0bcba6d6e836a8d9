// The small checks of a development run, each reporting only in log lines:
// whether hot-key combinations can be grabbed ("-debugHotkeyCheck"), whether
// the login item (the XDG autostart entry) turns on and off
// ("-debugLoginItem"), the update check ("-debugUpdateCheck") and the status
// menu's pause and resume items ("-debugMenu"). The checks take their
// services as functions, so the tests hand in fakes. Main thread.
#pragma once

#include "hotkeys/HotkeyCenter.h"
#include "hotkeys/KeyCombo.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

class StatusMenuController;

namespace DiagnosticChecks {

using Log = std::function<void(const QString&)>;

// How a combination is tried: a registration made and dropped at once, why no
// key can be grabbed in this session (none when grabs work), and the
// desktop's own shortcut on it.
struct HotkeyProbe {
    HotkeyCenter::Registrar registrar;
    HotkeyCenter::Availability availability;
    std::function<std::optional<QString>(const KeyCombo&)> conflict;
    // Grabs on the X server, and the running desktop's shortcuts.
    static HotkeyProbe live();
};

// One line per entry of `value` (split at ",", empty entries dropped, not
// trimmed): "hotkey check: <display>: free", "… taken by another app",
// "… unavailable: <reason>" or the desktop shortcut's sentence, and
// "hotkey check: <entry>: not a usable combination". `current` is the
// combination the application holds now: it counts as free without a grab.
QStringList hotkeyCheck(const QString& value, const std::optional<KeyCombo>& current, const HotkeyProbe& probe);

// "enabled" when the autostart entry is there and not hidden, else
// "not registered".
QString loginItemStatus();

struct LoginItem {
    // Turns the login item on or off; the error text on failure.
    std::function<std::optional<QString>(bool)> set;
    std::function<QString()> status;
    QString app;
};
// Logs the status and the application's path, turns the login item on, and
// after `pause` seconds off again; a login item that was on before the check
// is turned back on, so the check never leaves the user's choice changed.
// Calls `then` at the end.
void loginItem(const LoginItem& item, const Log& log, std::function<void()> then, double pause = 2.0);

// There is no update feed on Linux (the package manager updates the
// application): the check logs that it starts and that it is unavailable.
void updateCheck(const Log& log);

// The status menu's pause and resume items: logs "menu: " and the menu's
// description, pauses through the menu, after `pause` seconds logs
// "menu after Pause: " and the description and resumes, and after `pause`
// more logs "menu after Resume: " and the description. Without a status
// menu one line says it is not built.
void statusMenuCheck(StatusMenuController* menu, const Log& log, double pause = 0.5);

} // namespace DiagnosticChecks
