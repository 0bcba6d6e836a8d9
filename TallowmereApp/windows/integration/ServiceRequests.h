// The five Services entries that other programs send the application a
// selection through (find related files, search similar files, search the
// selected text, inspect a file, stage files), as plain logic over
// IntegrationHost. The session bus carries them here as methods named after
// the entries, and `tallowmere --stage F...` and its siblings call those
// methods. Each handler gets what the selection held (absolute paths, or the
// text) and answers with nothing on success or with the short error text;
// on failure it does nothing else: no toast, no window, nothing fronted.
//
// No handler checks that its files exist: find related passes a missing
// file on, inspect shows it with size 0 and the current time, and the shelf
// skips it while the stage toast still counts it.
//
// Main thread; each handler runs to its end before it returns.
#pragma once

#include "integration/IntegrationHost.h"

#include <QString>
#include <QStringList>
#include <optional>

class ServiceRequests {
public:
    using Failure = std::optional<QString>;

    explicit ServiceRequests(IntegrationHost host) : m_host(std::move(host)) {}

    // The browsing window searches by the first file.
    Failure findRelated(const QStringList& paths) const;
    // The same as findRelated; only the toast and the error text differ.
    Failure searchSimilar(const QStringList& paths) const;
    // The browsing window searches for the trimmed text; none: no text.
    Failure searchSelectedText(const std::optional<QString>& text) const;
    // The browsing window opens the first file's information.
    Failure inspectFile(const QStringList& paths) const;
    // Every file onto the staging shelf, then the floating panel for 4 s.
    Failure stageFiles(const QStringList& paths) const;

    // The entries' names, as the bus methods are called.
    static inline const QString findRelatedName = QStringLiteral("findRelatedService");
    static inline const QString searchSimilarName = QStringLiteral("searchSimilarService");
    static inline const QString searchSelectedTextName = QStringLiteral("searchSelectedTextService");
    static inline const QString inspectFileName = QStringLiteral("inspectFileService");
    static inline const QString stageFilesName = QStringLiteral("stageFilesService");

private:
    Failure searchByFile(const QStringList& paths, const QString& error, const QString& toastKey,
                         const QString& icon) const;

    IntegrationHost m_host;
};
