// A whole file mapped read-only into memory: the bytes are the page cache's
// own, nothing is copied, and the file can be replaced (renamed over) while
// mapped without the mapping changing. For large files read many times by
// one process: the sentence encoder's packed weights, a searcher's vector
// matrix. Immutable after opening; any thread may read.
#pragma once

#include <QString>
#include <cstddef>
#include <memory>

class MappedFile {
public:
    // Maps the regular file at `path`; nothing when it is missing, not a
    // regular file, empty, or can't be opened or mapped (`error` then says
    // why, when given). `populate`: every page is mapped at once (one call
    // instead of a fault per page, for a file that is read whole).
    static std::unique_ptr<MappedFile> open(const QString& path, bool populate, QString* error = nullptr);
    ~MappedFile();
    MappedFile(const MappedFile&) = delete;
    MappedFile& operator=(const MappedFile&) = delete;

    // Maps the pages of bytes [offset, offset + length) at once, like
    // `populate` for part of the file. Only a hint: where the system can't,
    // the pages are mapped as they are read.
    void populate(std::size_t offset, std::size_t length) const;

    const char* data() const { return m_data; }
    std::size_t size() const { return m_size; }

private:
    MappedFile(const char* data, std::size_t size) : m_data(data), m_size(size) {}
    const char* m_data;
    std::size_t m_size;
};
