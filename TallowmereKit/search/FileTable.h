// The searcher's picture of the files table: per file its path, kind,
// modification time and size, plus the case-folded last path component the
// name sweep tests, indexed by a slot given when the table is read. The rows
// lie in one block laid out as the copy beside the index lays them out (ids
// rising, so a file's slot is found by binary search): a table read from
// that copy uses the mapped file in place, one read from the index the same
// layout in memory. A table is read whole (on any thread, through any
// connection to the index) and then only edited by its owning searcher for
// moves and removals, which lie over the block; so a new one can be read
// aside while searches go on with the old one.
#pragma once

#include "index/Model.h"

#include <QByteArray>
#include <QString>
#include <QStringView>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

class Database;
class MappedFile;

class FileTable {
public:
    static constexpr std::uint32_t noSlot = 0xFFFFFFFFu;

    // Every row of the files table; a failure is thrown as Database::Failure.
    // A table of many rows is read in parts on threads and connections of
    // their own (each row within one part's read).
    static std::unique_ptr<FileTable> read(Database& db);
    // Ids per part of a read, and the most parts.
    static constexpr std::int64_t rowsPerPart = 4096;
    static constexpr std::int64_t maximumParts = 4;

    FileTable();
    ~FileTable();
    FileTable(const FileTable&) = delete;
    FileTable& operator=(const FileTable&) = delete;

    // The slot of a live file, noSlot when the table does not hold it.
    std::uint32_t slotOf(std::int64_t file) const;
    bool contains(std::int64_t file) const { return slotOf(file) != noSlot; }
    // Slots run from 0 to slotCount(); a removed file leaves its slot dead.
    std::uint32_t slotCount() const { return m_rows; }
    bool live(std::uint32_t slot) const { return m_dead.empty() || !m_dead[slot]; }
    std::int64_t id(std::uint32_t slot) const { return m_ids[slot]; }
    // The path as a string of its own; pathView is the table's own units,
    // valid while the table lives and the slot is not moved.
    QString path(std::uint32_t slot) const { return pathView(slot).toString(); }
    QStringView pathView(std::uint32_t slot) const;
    // The kind, absent when the stored text names no kind.
    std::optional<FileKind> kind(std::uint32_t slot) const;
    double mtime(std::uint32_t slot) const { return m_mtimes[slot]; }
    std::int64_t size(std::uint32_t slot) const { return m_sizes[slot]; }
    // The last path component, each code point simply case-folded: a
    // case-sensitive test of it against a text folded by `fold` answers as
    // Qt's case-insensitive test of the component against that text.
    QString foldedName(std::uint32_t slot) const { return foldedNameView(slot).toString(); }
    QStringView foldedNameView(std::uint32_t slot) const;

    // By file id: the path, or absent when the table does not hold the file.
    std::optional<QString> pathOf(std::int64_t file) const
    {
        const std::uint32_t slot = slotOf(file);
        return slot == noSlot ? std::nullopt : std::optional(path(slot));
    }

    void setPath(std::uint32_t slot, const QString& path);
    void remove(std::int64_t file);

    // Simple case folding of every code point.
    static QString fold(QStringView text);
    // The same into `out`, which has room for text.size() units (folding
    // keeps the length).
    static void foldInto(QStringView text, char16_t* out);

    // The live slots, in slot order, whose folded name starts with
    // `foldedPrefix` or holds every one of `foldedParts` (an empty list: that
    // second test is off). Both are searched in all names at once.
    std::vector<std::uint32_t> namesMatching(const QString& foldedPrefix,
                                             const std::vector<QString>& foldedParts) const;

    // --- the copy kept beside an index (FileTableFile.cpp)
    // `<index file>.files`: the live rows as read at one files stamp (the
    // meta value IndexSchema::filesStampKey, which triggers on `files` move on
    // with every row added or removed and every change to a column this table
    // holds), so that a short-lived searcher reads one file instead of every
    // row of the index. Used only while the index carries that very stamp.
    static QString pathBeside(const QString& indexFile);
    // Writes the live rows for `stamp`, atomically (mode 0600); throws
    // SystemError when it can't.
    void writeBeside(const QString& path, const QString& stamp) const;
    // The table the file holds when it was written for exactly `stamp` and
    // is whole: its format, size, layout and checksum agree. Nothing
    // otherwise (no file, another stamp, a copy of an older format, a damaged
    // or cut file): the caller reads the index and writes the copy anew.
    static std::unique_ptr<FileTable> readBeside(const QString& path, const QString& stamp);
    // The copy whatever stamp it was written for, with that stamp, when it
    // is whole: for a reader that reads the index's stamp only later and
    // takes the table only while the two agree.
    struct Stamped {
        std::unique_ptr<FileTable> table;
        QString stamp;
    };
    static Stamped readBesideAnyStamp(const QString& path);
    // The checksum the copies beside an index carry, over `length` bytes (a
    // multiple of 8).
    static std::uint64_t besideChecksum(const char* bytes, std::size_t length);
    // The same sum without vector instructions, as a processor without AVX2
    // computes it.
    static std::uint64_t besideChecksumPortable(const char* bytes, std::size_t length);

    // Calls visit(slot) for every live slot.
    template <typename Visit>
    void forEach(Visit visit) const
    {
        for (std::uint32_t slot = 0; slot < slotCount(); ++slot)
            if (live(slot))
                visit(slot);
    }

private:
    struct Row {
        std::int64_t id;
        double mtime;
        std::int64_t size;
        std::int8_t kind;
        QStringView path;
        QStringView foldedName;
    };
    // Calls its argument for every row, ids rising.
    using Rows = std::function<void(const std::function<void(const Row&)>&)>;
    // readBeside for `stamp`, or for any stamp (then left in `held`).
    static std::unique_ptr<FileTable> readBeside(const QString& path, const QString* stamp, QString* held);
    // The rows in the copy's layout, for `stamp`.
    static QByteArray encode(const Rows& rows, const QByteArray& stamp);
    // Points the table at the rows of a block in that layout (the checksum
    // already tested); false when the block's parts do not add up to its size.
    bool view(const char* base, std::size_t size);

    // The block: a mapped copy, or bytes of its own.
    std::unique_ptr<MappedFile> m_mapping;
    QByteArray m_bytes;
    std::uint32_t m_rows = 0;
    const std::int64_t* m_ids = nullptr;
    const double* m_mtimes = nullptr;
    const std::int64_t* m_sizes = nullptr;
    // Where each row's path starts in m_paths (each followed by a NUL), and
    // one more; where each row's name starts in m_names (each after a NUL;
    // the last followed by one), and one more.
    const std::uint64_t* m_pathAt = nullptr;
    const std::uint64_t* m_nameAt = nullptr;
    const std::int8_t* m_kinds = nullptr;
    const char16_t* m_paths = nullptr;
    std::size_t m_pathUnits = 0;
    const char16_t* m_names = nullptr;
    std::size_t m_nameUnits = 0;
    // The edits over the block: dead slots (none while empty), and the moved
    // slots' paths and folded names.
    std::vector<bool> m_dead;
    struct Moved {
        QString path, foldedName;
    };
    std::unordered_map<std::uint32_t, Moved> m_moved;
};
