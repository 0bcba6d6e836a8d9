// A model's weight shards as one read-only byte range, without copying them:
// each file is mapped from the page cache right after the one before it, so a
// tensor that runs from one shard into the next is still one contiguous run
// of bytes. Where a shard other than the last is not a whole number of pages
// long (it could not be mapped right after the one before it), the files are
// read into private memory instead; the bytes are the same either way.
// Immutable after construction; any thread may read.
#pragma once

#include <QString>
#include <QStringList>
#include <span>
#include <vector>

class MappedShards {
public:
    // Throws TallowmereError naming the file that can't be opened or read.
    explicit MappedShards(const QStringList& paths);
    ~MappedShards();
    MappedShards(const MappedShards&) = delete;
    MappedShards& operator=(const MappedShards&) = delete;

    // Every shard's bytes, in order; page-aligned.
    const char* data() const { return static_cast<const char*>(m_base); }
    size_t size() const { return m_size; }
    // The bytes of the i-th file.
    std::span<const char> file(size_t i) const { return {data() + m_starts[i], m_starts[i + 1] - m_starts[i]}; }
    // True when the files are mapped rather than read.
    bool mapped() const { return m_mapped; }

private:
    void* m_base = nullptr;
    size_t m_reserved = 0;
    size_t m_size = 0;
    std::vector<size_t> m_starts; // one more than the files: the end
    bool m_mapped = false;
};
