// DesktopBackground on Linux: gsettings for GNOME (and desktops built on its
// settings: Unity, Budgie, Pantheon), plasmashell's evaluateScript through
// dbus-send for KDE Plasma.
#include "Platform/DesktopBackground.h"

#include "Platform/ChildProcess.h"

#include <QUrl>

namespace {

constexpr double callTimeoutSeconds = 10;


// Plasma script: every desktop gets the picture, scaled and cropped to fill
// (FillMode 2), and the script prints how many desktops it set.
QString plasmaScript(const QString& picture) {
    // The marker %1 stands without quotes because jsonQuoted supplies them, so a quote or line
    // break in the path cannot end the script's string early.
    return QStringLiteral(
               "var picture = %1;\n"
               "var all = desktops();\n"
               "for (var i = 0; i < all.length; i++) {\n"
               "    var d = all[i];\n"
               "    d.wallpaperPlugin = \"org.kde.image\";\n"
               "    d.currentConfigGroup = [\"Wallpaper\", \"org.kde.image\", \"General\"];\n"
               "    d.writeConfig(\"Image\", picture);\n"
               "    d.writeConfig(\"FillMode\", 2);\n"
               "}\n"
               "print(all.length);\n")
        .arg(DesktopBackground::jsonQuoted(QStringLiteral("file://") + picture));
}

// Makes one word fit to paste into a shell. A word built only from the plain characters comes back
// unchanged; an empty word fails that test and becomes '', so it still shows as an argument. Only
// displayed uses this: run hands over the argument list as it is, and quotes added there would
// reach the program as text.
QString shellQuoted(const QString& word) {
    static const QString plain = QStringLiteral("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789-_./:=,@+%");
    bool safe = !word.isEmpty();
    for (const QChar c : word) safe = safe && plain.contains(c);
    if (safe) return word;
    QString quoted = word;
    // A shell has no escape inside single quotes, so each quote closes the string, adds an escaped
    // quote and opens it again: it's becomes 'it'\''s'.
    quoted.replace(QLatin1Char('\''), QStringLiteral("'\\''"));
    return QLatin1Char('\'') + quoted + QLatin1Char('\'');
}

} // namespace

namespace DesktopBackground {

// The variable may hold several names, and the first known one decides, whatever its case:
// "ubuntu:GNOME" passes over ubuntu and gives gnome.
Desktop desktopNamed(const QString& currentDesktop) {
    for (const QString& name : currentDesktop.split(QLatin1Char(':'), Qt::SkipEmptyParts)) {
        const QString upper = name.trimmed().toUpper();
        if (upper == QLatin1String("KDE")) return Desktop::plasma;
        if (upper == QLatin1String("GNOME") || upper == QLatin1String("UNITY") || upper == QLatin1String("BUDGIE")
            || upper == QLatin1String("PANTHEON"))
            return Desktop::gnome;
    }
    return Desktop::other;
}

Desktop current() { return desktopNamed(currentName()); }

bool canSetWallpaper() { return current() != Desktop::other; }

// An unset and an empty variable both read "unknown", which desktopNamed maps to Desktop::other.
QString currentName() {
    const QString name = qEnvironmentVariable("XDG_CURRENT_DESKTOP");
    return name.isEmpty() ? QStringLiteral("unknown") : name;
}

QList<Call> callsFor(Desktop desktop, const QString& picture) {
    switch (desktop) {
    case Desktop::gnome: {
        const QString uri = gvariantQuoted(QUrl::fromLocalFile(picture).toString(QUrl::FullyEncoded));
        const QString schema = QStringLiteral("org.gnome.desktop.background");
        return {
            {QStringLiteral("gsettings"), {QStringLiteral("set"), schema, QStringLiteral("picture-uri"), uri}, false},
            // GNOME 42 and later show this one in dark style; older ones lack the key.
            {QStringLiteral("gsettings"), {QStringLiteral("set"), schema, QStringLiteral("picture-uri-dark"), uri}, true},
            {QStringLiteral("gsettings"),
             {QStringLiteral("set"), schema, QStringLiteral("picture-options"), QStringLiteral("'zoom'")}, true},
        };
    }
    case Desktop::plasma:
        // dbus-send takes "string:" as the argument's type and the rest as its value, so the whole
        // script travels as one argument. With --print-reply it waits for the answer, which brings
        // the script's printed count into the output.
        return {{QStringLiteral("dbus-send"),
                 {QStringLiteral("--session"), QStringLiteral("--print-reply"), QStringLiteral("--dest=org.kde.plasmashell"),
                  QStringLiteral("/PlasmaShell"), QStringLiteral("org.kde.PlasmaShell.evaluateScript"),
                  QStringLiteral("string:") + plasmaScript(picture)},
                 false}};
    case Desktop::other:
        return {};
    }
    return {};
}

// The first field of the result is the error text, nullopt on success. The output is passed on in
// failures too, except when the program was not found and nothing ran.
Outcome run(const Call& call) {
    const QString executable = ChildProcess::findExecutable(call.program);
    if (executable.isEmpty()) return {call.program + QStringLiteral(" is not installed"), {}};
    ChildProcess::Options options;
    options.executable = executable;
    options.arguments = call.arguments;
    const ChildProcess::Outcome outcome = ChildProcess::run(options, callTimeoutSeconds, 1 << 16);
    if (outcome.failure == ChildProcess::Outcome::Failure::timedOut)
        return {call.program + QStringLiteral(" did not answer in time"), outcome.output};
    if (!outcome.finished() || outcome.exitCode != 0) {
        // The program's own message is preferred; if it is empty or blank after trimming, the text
        // falls back to one such as "gsettings failed".
        const QString errors = QString::fromUtf8(outcome.errors).trimmed();
        return {errors.isEmpty() ? call.program + QStringLiteral(" failed") : errors, outcome.output};
    }
    return {std::nullopt, outcome.output};
}

QString displayed(const Call& call) {
    QStringList words{shellQuoted(call.program)};
    for (const QString& argument : call.arguments) words << shellQuoted(argument);
    return words.join(QLatin1Char(' '));
}

QString jsonQuoted(const QString& text) {
    QString quoted = QStringLiteral("\"");
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u == u'"') quoted += QStringLiteral("\\\"");
        else if (u == u'\\') quoted += QStringLiteral("\\\\");
        // Control characters, and the two separators JavaScript reads as line ends.
        else if (u < 0x20 || u == 0x2028 || u == 0x2029 || u == 0x7f)
            quoted += QStringLiteral("\\u%1").arg(int(u), 4, 16, QLatin1Char('0'));
        else quoted += c;
    }
    return quoted + QLatin1Char('"');
}

QString gvariantQuoted(const QString& text) {
    QString quoted = text;
    // Backslashes go first. In the other order the backslash put before a quote would itself be
    // doubled, and the quote would end the string.
    quoted.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
    quoted.replace(QLatin1Char('\''), QStringLiteral("\\'"));
    return QLatin1Char('\'') + quoted + QLatin1Char('\'');
}

} // namespace DesktopBackground
