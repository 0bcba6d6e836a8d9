// The searcher's picture of the files table: per file its path, kind,
// modification time and size, plus the case-folded last path component the
// name sweep tests, in dense arrays indexed by a slot given when the table is
// read. A table is read whole (on any thread, through any connection to the
// index) and then only edited by its owning searcher for moves and removals,
// so a new one can be read aside while searches go on with the old one.
#pragma once

#include "index/Model.h"

#include <QString>
#include <QStringView>
#include <cstdint>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

class Database;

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

    // The slot of a file, noSlot when the table does not hold it.
    std::uint32_t slotOf(std::int64_t file) const
    {
        const auto it = m_slotOf.find(file);
        return it == m_slotOf.end() ? noSlot : it->second;
    }
    bool contains(std::int64_t file) const { return m_slotOf.contains(file); }
    // Slots run from 0 to slotCount(); a removed file leaves its slot dead.
    std::uint32_t slotCount() const { return std::uint32_t(m_id.size()); }
    bool live(std::uint32_t slot) const { return m_live[slot]; }
    std::int64_t id(std::uint32_t slot) const { return m_id[slot]; }
    const QString& path(std::uint32_t slot) const { return m_path[slot]; }
    // The kind, absent when the stored text names no kind.
    std::optional<FileKind> kind(std::uint32_t slot) const
    {
        return m_kind[slot] < 0 ? std::nullopt : std::optional(FileKind(m_kind[slot]));
    }
    double mtime(std::uint32_t slot) const { return m_mtime[slot]; }
    std::int64_t size(std::uint32_t slot) const { return m_size[slot]; }
    // The last path component, each code point simply case-folded: a
    // case-sensitive test of it against a text folded by `fold` answers as
    // Qt's case-insensitive test of the component against that text.
    const QString& foldedName(std::uint32_t slot) const { return m_foldedName[slot]; }

    // By file id: the path, or absent when the table does not hold the file.
    const QString* pathOf(std::int64_t file) const
    {
        const std::uint32_t slot = slotOf(file);
        return slot == noSlot ? nullptr : &m_path[slot];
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
    // is whole: its size, layout and checksum agree and every kind is known.
    // Nothing otherwise (no file, another stamp, a damaged or cut file).
    static std::unique_ptr<FileTable> readBeside(const QString& path, const QString& stamp);
    // The checksum the copies beside an index carry, over `length` bytes (a
    // multiple of 8).
    static std::uint64_t besideChecksum(const char* bytes, std::size_t length);

    // Calls visit(slot) for every live slot.
    template <typename Visit>
    void forEach(Visit visit) const
    {
        for (std::uint32_t slot = 0; slot < slotCount(); ++slot)
            if (m_live[slot])
                visit(slot);
    }

private:
    // Adds the rows with ids from `from` to `to`, both included, of a table
    // of `rows` rows.
    void readRange(Database& db, std::int64_t from, std::int64_t to, std::int64_t rows);
    // Takes the slots of `part`, whose ids are all above this table's.
    void append(FileTable&& part);
    void add(std::int64_t id, std::optional<FileKind> kind, double mtime, QString path, std::int64_t size);

    std::unordered_map<std::int64_t, std::uint32_t> m_slotOf;
    std::vector<std::int64_t> m_id;
    std::vector<QString> m_path;
    std::vector<QString> m_foldedName;
    std::vector<std::int8_t> m_kind;
    std::vector<double> m_mtime;
    std::vector<std::int64_t> m_size;
    std::vector<bool> m_live;
    // Every folded name after a NUL, one after the other in slot order, and
    // where each starts (its NUL); remade after an edit when next searched.
    void joinNames() const;
    mutable QString m_joinedNames;
    mutable std::vector<qsizetype> m_nameStart;
    mutable bool m_joined = false;
};
