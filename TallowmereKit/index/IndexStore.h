// One open index file (the main index "index.sqlite" or the code index
// "code.sqlite") with its schema, upgrades, meta values, file rows, segments,
// full-text rows, work queues, counts, path moves and pruning. The indexing
// helper writes through it from its pipeline; the application's engine opens
// it on a searcher's serial queue to search, to rewrite paths after its own
// file operations and to drop files it finds missing. One thread at a time
// per store; other processes are kept in step by SQLite's locks.
#pragma once

#include "index/Database.h"
#include "index/FileRecord.h"
#include "index/SchemaUpgrade.h"
#include "index/SegmentText.h"
#include "indexing/Candidate.h"

#include <QMap>
#include <QSet>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

class IndexStore {
public:
    static inline const QString mainFile = QStringLiteral("index.sqlite");
    static inline const QString codeFile = QStringLiteral("code.sqlite");

    // Read-write: creates the folder when needed, opens `directory`/`file`
    // and brings its schema to version 5; the folder is kept at mode 0700 and
    // the index files at 0600 (narrowed on open when this user owns them).
    // Read-only (for searching): opens an existing file of version 5 without
    // writing anything. Throws Database::Failure (also for a folder that
    // cannot be made, a missing file when reading only, an older file when
    // reading only, and a file of a newer schema, which is left untouched:
    // no -wal or -shm file is made beside it). A writer that converts an
    // older file to the current schema reports it to `onUpgrade` as it goes
    // (SchemaUpgrade); a failed conversion leaves the older version.
    IndexStore(const QString& directory, const QString& file, Database::Access access = Database::Access::readWrite,
               const SchemaUpgrade::Listener& onUpgrade = {});

    const QString& directory() const { return m_directory; }
    const QString& file() const { return m_file; }
    Database& db() const { return *m_db; }
    const std::shared_ptr<Database>& connection() const { return m_db; }

    // The home folder whose path is left out of folder words (the user's by default).
    void setHomeFolder(const QString& home) { m_home = home; }
    const QString& homeFolder() const { return m_home; }

    // --- meta values
    std::optional<QString> meta(const QString& key) const;
    // Absent value: deletes the key.
    void setMeta(const QString& key, const std::optional<QString>& value);
    // Bytes of a database file plus its "-wal" file; missing files count 0.
    static std::int64_t size(const QString& databaseFile);

    // --- file rows and segments
    // A new pending row with its name row; fails on a path already present.
    // Inside a group of transactions the name's full-text row is written at
    // the group's end (Database::runAtGroupEnd).
    std::int64_t insert(const Candidate& candidate);
    // The same rows for the many new files of one group (the sync): its
    // statements are prepared once for all of them, and the name rows'
    // full-text rows are held until writeNames(), which the group calls
    // after its other writes, just before its COMMIT (as runAtGroupEnd would).
    class NewFiles;
    // Drops what was read of a changed file and queues it again.
    void requeue(std::int64_t id, const Candidate& changed);
    void updateDevice(std::int64_t id, std::uint64_t device);
    // Removes the row, its segments and their full-text rows.
    void deleteFile(std::int64_t id);
    // Adds one segment; a vector must hold `Vectors::dimension` finite values
    // or the segment is refused with a Failure and nothing is written.
    // Returns the segment's id. `normalizedText`: `text` as
    // SearchText::normalized gives it, when the caller made it already (on
    // the thread that read it); otherwise it is made here.
    std::int64_t addSegment(std::int64_t file, SegmentKind kind, Modality modality, std::optional<double> loc,
                            std::optional<double> locEnd, const std::optional<QString>& excerpt,
                            const std::optional<QString>& text, const std::optional<std::vector<float>>& vector,
                            const std::optional<QString>& normalizedText = std::nullopt);
    // Throws the Failure addSegment() throws for a vector it refuses, for a
    // writer that checks its vectors before its first write.
    static void checkVector(const std::vector<float>& vector);
    // As above, with the excerpt and the text made ready where they were read.
    std::int64_t addSegment(std::int64_t file, SegmentKind kind, Modality modality, std::optional<double> loc,
                            std::optional<double> locEnd, const QByteArray& excerptUtf8, const SegmentText& text,
                            const std::optional<std::vector<float>>& vector);
    // Keeps a picture's feature print (PictureFeaturePrint's stored form)
    // for the file's present size and modification time, replacing any.
    void setPicturePrint(std::int64_t file, const QByteArray& print);
    // Gives a row its reading state; `info` is stored as compact JSON with
    // sorted keys, or NULL when empty.
    void finish(std::int64_t id, const QString& state, const std::optional<QString>& detail,
                const QMap<QString, QString>& info);
    // As finish(), only while the file is still pending: false, writing
    // nothing, when another writer read it meanwhile or its row is gone. The
    // writer of a whole file checks and finishes with this one statement.
    bool finishPending(std::int64_t id, const QString& state, const std::optional<QString>& detail,
                       const QMap<QString, QString>& info);
    // Ends a file that stopped the reader; false when the path is not indexed.
    bool markStopped(const QString& path, const QString& why);
    QMap<QString, QString> info(std::int64_t id) const;
    // A file's info as info() reads it from its stored text: empty when the
    // text is not a JSON object of strings.
    static QMap<QString, QString> parsedInfo(const QString& stored);
    std::optional<std::int64_t> lastPlace(std::int64_t id) const;
    // Every file pending again and its read segments gone (name rows kept),
    // in one transaction; its statements change at most `rowsPerStatement`
    // rows each, so the memory they hold stays the same on any size of index.
    static constexpr int resetRowsPerStatement = 4096;
    void resetAll(int rowsPerStatement = resetRowsPerStatement);
    int readAgainOnce();

    // Folder and origin words of a path, as its name row's body carries them.
    QString folderAndProvenanceText(const QString& path) const;
    // The folder words alone: the folder's path without the home folder (only
    // when the path is inside it) split at "/" and joined with spaces.
    static QString folderText(const QString& path, const QString& home);

    // --- scope, queues and counts
    struct Counts {
        std::map<QString, std::map<QString, std::int64_t>> byKindAndState;
        std::int64_t vectors = 0;
        std::int64_t segments = 0;
        std::int64_t unfinished = 0;
        std::int64_t left = 0;
        bool operator==(const Counts&) const = default;
    };
    struct RootCounts {
        std::int64_t files = 0, indexed = 0, pending = 0, failed = 0, skipped = 0, unfinished = 0;
        std::map<FileKind, std::int64_t> kinds;
        std::map<FileKind, std::int64_t> indexedKinds;
        bool operator==(const RootCounts&) const = default;
    };
    struct UnfinishedCount {
        std::int64_t files = 0, left = 0;
        bool operator==(const UnfinishedCount&) const = default;
    };

    const std::optional<QStringList>& scope() const { return m_scope; }
    void setScope(const std::optional<QStringList>& folders);

    // The order pending() and unfinished() hand files out in: by kind, in
    // allFileKinds order, the newest first within a kind, then by id. A sync
    // inserts its new files in this order, so that their ids follow it and
    // each group of files read together sits on neighbouring pages.
    static bool readBefore(const Candidate& a, const Candidate& b);

    std::vector<FileRecord> pending(std::optional<std::int64_t> limit = std::nullopt,
                                    const std::optional<QSet<std::int64_t>>& only = std::nullopt) const;
    std::int64_t pendingCount() const;
    // The files a sync found new or changed whose pass has not finished,
    // kept in the index (meta "new_files", as id ranges) so that a helper
    // that is killed does not forget them; none when there are none.
    std::optional<QSet<std::int64_t>> newFiles() const;
    void setNewFiles(const std::optional<QSet<std::int64_t>>& ids);
    std::vector<FileRecord> unfinished() const;
    UnfinishedCount unfinishedCount() const;
    Counts counts() const;
    RootCounts rootSummaryCounts(const QString& folder) const;
    std::vector<FileRecord> files(const QStringList& under) const;
    // The rows under none of `keepingUnder`: those prune() deletes.
    std::vector<FileRecord> filesOutside(const QStringList& keepingUnder) const;

    // --- path moves and pruning
    // Where `path` reads after `from` moved to `to`, or nothing when unaffected.
    static std::optional<QString> remappedPath(const QString& path, const QString& from, const QString& to);
    void move(std::int64_t id, const QString& newPath);
    void deletePath(const QString& path);
    std::vector<std::pair<std::int64_t, QString>> moveItems(const QString& from, const QString& to);
    void move(const QString& from, const QString& to) { moveItems(from, to); }

    enum class EmptyFolderList { refuse, dropEverything };
    // Deletes every row under none of `keepingUnder` and returns how many.
    // An empty list would delete the whole index: that is refused (logged,
    // 0 returned) unless the caller passes `dropEverything`.
    int prune(const QStringList& keepingUnder, EmptyFolderList whenEmpty = EmptyFolderList::refuse);

    // Lower and upper text of the path ranges of a folder (itself, then its
    // resolved form when that differs).
    static std::vector<std::pair<QString, QString>> pathRanges(const QString& folder);

private:
    static FileRecord record(const Statement& row);
    // The name row's full-text name and body of a new file at `path`.
    std::pair<QString, QString> nameRow(const QString& path) const;

    QString m_directory;
    std::shared_ptr<Database> m_db;
    std::optional<QStringList> m_scope;
    QString m_scopeCondition;
    std::vector<SQLValue> m_scopeValues;
    QString m_file;
    QString m_home;
};

// Every call but the destructor throws Database::Failure; the caller's group
// then rolls back.
class IndexStore::NewFiles {
public:
    explicit NewFiles(IndexStore& store);
    ~NewFiles();
    NewFiles(const NewFiles&) = delete;
    NewFiles& operator=(const NewFiles&) = delete;

    // Takes a new file: its rows are written by the next flush(), as
    // IndexStore::insert writes them (a pending row and its name segment).
    void add(const Candidate& candidate);
    // Writes the rows of the files taken since the last flush, in the order
    // they were taken, and appends their ids to `ids`. The ids are those
    // single inserts would have given, as long as nothing else writes the
    // files or segments tables between add() and flush(): a caller flushes
    // before any other write.
    void flush(std::vector<std::int64_t>& ids);
    // Writes the full-text rows of every file flushed since the last call,
    // in the order of their files.
    void writeNames();
    // From now on one row a statement. A statement of many rows takes a
    // savepoint of every table the transaction has written, and the
    // full-text table writes out the terms it holds at each: once the group
    // has written full-text rows (a file moved or read again), that would
    // leave the table other segments than single inserts do.
    void writeOneByOne() { m_oneByOne = true; }

private:
    // Rows a statement writes at once; fewer (the rest) are written one by one.
    static constexpr int batch = 64;
    struct File {
        QByteArray path;
        FileKind kind;
        std::int64_t size;
        double mtime;
        std::int64_t inode, device;
        QByteArray name, body;  // the name row's full-text values; the body shared by one folder's files
    };
    struct Name {
        std::int64_t segment;
        QByteArray name, body;
    };
    // The id the next row gets in the table `largest` reads the largest id
    // of, when `count` rows from there on are numbered one after another.
    std::optional<std::int64_t> nextID(sqlite3_stmt* largest, int count);
    void step(sqlite3_stmt* statement);
    void finalizeAll();

    IndexStore& m_store;
    // [0] one row, [1] `batch` rows.
    sqlite3_stmt* m_files[2] = {};
    sqlite3_stmt* m_segments[2] = {};
    sqlite3_stmt* m_names = nullptr;
    sqlite3_stmt* m_largestFile = nullptr;
    sqlite3_stmt* m_largestSegment = nullptr;
    bool m_oneByOne = false;
    std::vector<File> m_taken;
    std::vector<Name> m_held;
    QString m_lastBody;
    QByteArray m_lastBodyText;
};
