// A model's weights in the form the forward pass uses them, as one file that
// is mapped rather than read: named sections (the tokenizer's trie, the
// packed weight matrices, the small vectors), each 64-byte aligned, behind a
// header that names the source files' SHA-256 and the form (a tag the caller
// derives from its own code, e.g. its packing). Written once, atomically,
// from the model's files; every later start only maps it and checks its
// header: the magic and format, the file's exact size, every section inside
// the file, the tag and the source checksum the caller expects, and a
// SHA-256 of the header, the section table and the small sections (never of
// the large matrices, which are only checked by size). A file that fails any
// check (cut short, damaged header, another model's or another build's) is
// not opened, and the caller builds it again. Immutable once open; any thread.
#pragma once

#include "Platform/MappedFile.h"

#include <QByteArray>
#include <QString>
#include <memory>
#include <span>
#include <string>
#include <vector>

class PackedModelFile {
public:
    // The sections of a file to write; the bytes must outlive `write`.
    class Writer {
    public:
        void add(const std::string& name, const void* data, std::size_t bytes);
        template <typename T>
        void add(const std::string& name, std::span<const T> values) {
            add(name, values.data(), values.size_bytes());
        }
        // Writes the file in one atomic replacement (mode 0600). Throws
        // SystemError when it can't be written.
        void write(const QString& path, const QByteArray& tag, const QByteArray& sourceChecksum) const;

    private:
        struct Part {
            std::string name;
            const char* data;
            std::size_t bytes;
        };
        std::vector<Part> m_parts;
    };

    // The file at `path` when it passes every check for this tag and source
    // checksum; nothing otherwise (`why` then says what failed, when given).
    static std::shared_ptr<const PackedModelFile> open(const QString& path, const QByteArray& tag,
                                                       const QByteArray& sourceChecksum, QString* why = nullptr);

    // The same file once this build has opened it with the same arguments,
    // unchanged since (the caller knows it by the file's identity, taken
    // before that open: ModelChecksums): every check of open() but the
    // tag's and the digest's, so nothing is hashed at the start.
    static std::shared_ptr<const PackedModelFile> openOpenedBefore(const QString& path, const QByteArray& sourceChecksum,
                                                                   QString* why = nullptr);

    // Maps every page of the file at once but those only of section `name`
    // (one read sparsely, such as the rows of an embedding table).
    void populateExcept(const std::string& name) const;

    // A section's bytes; throws TallowmereError when it is missing or its
    // size is not `bytes`.
    std::span<const char> section(const std::string& name, std::size_t bytes) const;
    // A section of any size; empty when missing.
    std::span<const char> section(const std::string& name) const;
    template <typename T>
    std::span<const T> array(const std::string& name, std::size_t count) const {
        const auto bytes = section(name, count * sizeof(T));
        return {reinterpret_cast<const T*>(bytes.data()), count};
    }

    // Sections up to this size are covered by the header's digest.
    static constexpr std::size_t digestedSectionBytes = std::size_t(1) << 20;

private:
    struct Entry {
        std::string name;
        std::size_t offset;
        std::size_t bytes;
    };
    // Without a tag: no tag or digest check (openOpenedBefore).
    static std::shared_ptr<const PackedModelFile> openWith(const QString& path, const QByteArray* tag,
                                                           const QByteArray& sourceChecksum, QString* why);
    explicit PackedModelFile(std::unique_ptr<MappedFile> file) : m_file(std::move(file)) {}
    std::unique_ptr<MappedFile> m_file;
    std::vector<Entry> m_entries;
};
