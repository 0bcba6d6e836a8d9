// The desktop's own wallpaper setting. GNOME keeps it in GSettings
// (org.gnome.desktop.background picture-uri and picture-uri-dark), KDE
// Plasma takes a script through plasmashell's D-Bus call; other desktops
// offer no setting we can reach. Each setting is made by running a short
// command (gsettings, dbus-send) through the child-process runner, so a dry
// run can show exactly what would be called. Any thread; each run blocks for
// at most a few seconds.
#pragma once

#include <QString>
#include <QByteArray>
#include <QList>
#include <QStringList>
#include <optional>

namespace DesktopBackground {

enum class Desktop { gnome, plasma, other };

// The desktop named by an XDG_CURRENT_DESKTOP value (a colon-separated list,
// such as "ubuntu:GNOME" or "KDE").
Desktop desktopNamed(const QString& currentDesktop);
// The desktop of this session.
Desktop current();
// Whether this session's wallpaper can be set: every menu offers the
// command only then.
bool canSetWallpaper();
// The session's XDG_CURRENT_DESKTOP, for messages ("unknown" when unset).
QString currentName();

// One command: the program looked up in PATH, and its arguments.
struct Call {
    QString program;
    QStringList arguments;
    // A failure of this call is ignored (a key older desktops lack).
    bool optional = false;
    bool operator==(const Call&) const = default;
};

// The commands that make `picture` (an absolute path) the wallpaper of every
// screen and desktop, scaled to fill and cropped; none for other desktops.
QList<Call> callsFor(Desktop desktop, const QString& picture);

// Runs one command. Nothing on success; otherwise why it failed (not found,
// timed out, or its own error output).
struct Outcome {
    std::optional<QString> failure;
    QByteArray output;
};
Outcome run(const Call& call);

// The call as one line a person can paste into a shell.
QString displayed(const Call& call);

// Text as a string literal in a JSON (and JavaScript) source text.
QString jsonQuoted(const QString& text);
// Text as a GVariant string literal, as gsettings reads its value.
QString gvariantQuoted(const QString& text);

} // namespace DesktopBackground
