// The three intents that outside programs run against the application
// (search, inspect a file, find files), as plain logic over IntegrationHost:
// the trimming, the checks, the calls into the application and the dialog
// texts. The session-bus service and the `tallowmere search|inspect|find`
// verbs reach them; each answers with a dialog text and, for find, the
// absolute paths of the files found.
//
// Find hands out only what the user could see in the application: hits in
// cloaked folders while the privacy shield hides them, and hits in the
// private collection while it is locked, are left out, because any process of
// the user may call the bus service.
//
// Main thread; find answers on the main thread once the engine has replied.
#pragma once

#include "index/Model.h"
#include "integration/IntegrationHost.h"

#include <QString>
#include <QStringList>
#include <functional>

class IntentLogic {
public:
    struct FindResult {
        QStringList paths;
        QString dialog;
        // False when there was no application controller to search with.
        bool ready = true;
    };

    explicit IntentLogic(IntegrationHost host) : m_host(std::move(host)) {}

    // Opens the browsing window on a search for the query; the dialog.
    QString search(const QString& query) const;
    // Opens the information drawer for the file at `path` (absolute; empty
    // when the reference has no location). `fileName` is the reference's own
    // name, used in the dialog.
    QString inspectFile(const QString& path, const QString& fileName) const;
    // Searches the main index by meaning and words for at most `limit`
    // (clamped to 1...20) existing, visible files; `reply` runs once.
    void findFiles(const QString& query, qint64 limit, std::function<void(FindResult)> reply) const;

    // The kind of an inspected file by its lower-cased extension (never a
    // screenshot); the Services entry shares it.
    static FileKind inspectKind(const QString& path);
    // The row that describes an inspected file to the browsing window.
    static ResultRow inspectRow(const QString& path);
    // The limit clamped to 1...20.
    static int effectiveLimit(qint64 limit);
    // The first `characters` user-perceived characters of `text`, with "…"
    // after them when something was cut and `ellipsis` is asked for.
    static QString prefix(const QString& text, int characters, bool ellipsis);
    // Whitespace and line breaks removed from both ends.
    static QString trimmed(const QString& text);

private:
    IntegrationHost m_host;
};
