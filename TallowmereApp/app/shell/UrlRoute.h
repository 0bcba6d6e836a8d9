// The "tallowmere:" URL scheme as a table of routes: a URL is parsed into
// one UrlRoute (what to do and with what), which AppController carries out.
// Parsing is pure apart from checking that a named file exists, so the table
// is tested on its own. Routes that name a file take only absolute paths (a
// relative one depends on whatever directory the sending process had), and
// routes that would start a program, a desktop entry or a screen capture are
// marked as needing the user's confirmation.
#pragma once

#include <QString>
#include <QUrl>
#include <optional>

struct UrlRoute {
    enum class Action {
        onboarding, panel, window, screenshot, browse, settings, stage, inspect, findRelated, open, library
    };
    Action action = Action::library;
    std::optional<QString> query;     // panel, library
    std::optional<QString> kind;      // library: result kind word; inspect, open: file kind
    QString section;                  // browse: secretVault, findDuplicates, smartOrganizer, sources[:id]
    QString tab;                      // settings: general, folders, code, storage
    QString path;                     // stage, inspect, findRelated, open
    std::optional<double> location;   // open
    std::optional<QString> excerpt;   // open
    QString screenshotPrefix;         // screenshot: Screen, Window, Area
    QStringList screenshotFlags;
    bool bringToFront = true;
    bool needsConfirmation = false;
    bool operator==(const UrlRoute&) const = default;

    // None when the URL is not ours, or a route that needs a file names none
    // that exists (by an absolute path).
    static std::optional<UrlRoute> parse(const QUrl& url);
    static std::optional<UrlRoute> parse(const QString& text) { return parse(QUrl(text)); }

    static std::optional<QString> kindForFilter(const QString& word);
    static QString inspectKind(const QString& path);
    static QString openKind(const QString& path);
    // A file that opening would run: an executable regular file or a desktop entry.
    static bool launchesSomething(const QString& path);
};
