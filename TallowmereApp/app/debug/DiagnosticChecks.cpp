// DiagnosticChecks: hot keys, the login item, the update check, the status menu.
#include "debug/DiagnosticChecks.h"

#include "companion/StatusMenuController.h"
#include "debug/DebugArguments.h"
#include "hotkeys/GlobalHotkey.h"
#include "desktop/LaunchAtLogin.h"

#include <QPointer>
#include <memory>

namespace DiagnosticChecks {

HotkeyProbe HotkeyProbe::live() {
    return {[](const KeyCombo& combo, std::function<void()> action) -> std::unique_ptr<HotkeyRegistration> {
                return GlobalHotkey::create(combo, std::move(action));
            },
            &GlobalHotkey::availability, [](const KeyCombo& combo) { return combo.systemConflict(); }};
}

QStringList hotkeyCheck(const QString& value, const std::optional<KeyCombo>& current, const HotkeyProbe& probe) {
    QStringList lines;
    for (const QString& entry : value.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        const std::optional<KeyCombo> combo = KeyCombo::parse(entry);
        if (!combo) {
            lines << QStringLiteral("hotkey check: ") + entry + QStringLiteral(": not a usable combination");
            continue;
        }
        QString verdict;
        if (const auto reason = probe.availability ? probe.availability() : std::nullopt) {
            // Nothing is grabbed in this session, the application's own key included.
            verdict = QStringLiteral("unavailable: ") + *reason;
        } else if (current && *combo == *current) {
            verdict = QStringLiteral("free");
        } else {
            const bool registered = probe.registrar && probe.registrar(*combo, [] {}) != nullptr;
            verdict = registered ? QStringLiteral("free") : QStringLiteral("taken by another app");
        }
        const auto conflict = probe.conflict ? probe.conflict(*combo) : std::nullopt;
        lines << QStringLiteral("hotkey check: ") + combo->display() + QStringLiteral(": ") + conflict.value_or(verdict);
    }
    return lines;
}

QString loginItemStatus() {
    return LaunchAtLogin::isEnabled() ? QStringLiteral("enabled") : QStringLiteral("not registered");
}

void loginItem(const LoginItem& item, const Log& log, std::function<void()> then, double pause) {
    const bool wasOn = item.status() == u"enabled";
    log(QStringLiteral("login item: ") + item.status() + QStringLiteral(" at first \u00B7 app at ") + item.app);
    const auto on = item.set(true);
    log(QStringLiteral("login item: turned on \u2192 ") + on.value_or(QStringLiteral("ok")) + QStringLiteral(", now ")
        + item.status());
    DebugArguments::after(pause, [item, log, then, wasOn] {
        const auto off = item.set(false);
        log(QStringLiteral("login item: turned off \u2192 ") + off.value_or(QStringLiteral("ok")) + QStringLiteral(", now ")
            + item.status());
        if (wasOn) {
            const auto again = item.set(true);
            log(QStringLiteral("login item: turned back on \u2192 ") + again.value_or(QStringLiteral("ok"))
                + QStringLiteral(", now ") + item.status());
        }
        if (then) then();
    });
}

void updateCheck(const Log& log) {
    log(QStringLiteral("debug: checking for updates in the background"));
    log(QStringLiteral("debug: update check unavailable: no update feed, the package manager updates the application"));
}

void statusMenuCheck(StatusMenuController* menu, const Log& log, double pause) {
    if (!menu) {
        log(QStringLiteral("menu: unavailable: the status menu is not built"));
        return;
    }
    QPointer<StatusMenuController> held(menu);
    // The run's end waits for the last line.
    std::shared_ptr<void> running = DebugArguments::holdQuit();
    log(QStringLiteral("menu: ") + menu->describeMenu());
    menu->performItem(QStringLiteral("Pause Indexing"));
    DebugArguments::after(pause, [held, log, pause, running] {
        if (!held) return;
        log(QStringLiteral("menu after Pause: ") + held->describeMenu());
        held->performItem(QStringLiteral("Resume Indexing"));
        DebugArguments::after(pause, [held, log, running] {
            if (held) log(QStringLiteral("menu after Resume: ") + held->describeMenu());
        });
    });
}

} // namespace DiagnosticChecks
