// The engine's own writes to an index file: dropping files found missing and
// the path rewrites and removals that follow the application's own file
// operations. The searchers open the index read-only; these writes go through
// a separate read-write connection (5 s busy time-out, so a helper that is
// writing makes us wait instead of fail) and each runs in one BEGIN IMMEDIATE
// transaction, so it is whole or not at all. A failure is returned as a
// message for the caller to log; nothing is dropped silently. Opened only on
// an existing index file (never creates one). Lives on the search queue.
#pragma once

#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

class IndexStore;

class IndexWriter {
public:
    // `file` is the index file's name in `directory`.
    IndexWriter(QString directory, QString file);
    ~IndexWriter();

    struct Outcome {
        int changed = 0;              // file rows removed or moved
        std::optional<QString> error;  // why the write did not happen
    };
    // Removes the file at each path (and, for a folder, every file below it).
    Outcome remove(const QStringList& paths);
    // Rewrites the path of a file, or the paths below a folder.
    Outcome move(const QString& from, const QString& to);

private:
    std::optional<QString> open();

    QString m_directory;
    QString m_file;
    std::shared_ptr<IndexStore> m_store;
};
