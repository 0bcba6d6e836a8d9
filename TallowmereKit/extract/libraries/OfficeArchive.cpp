/*
 * Lists and extracts the entries of a zip file by walking it from front to back with libarchive.
 * The constructor makes one pass over the headers to collect names; each read opens a fresh
 * archive handle and walks again until the name matches, so its cost grows with the entry's
 * position. Both passes use the one ReadableFile held for the object's lifetime and leave their
 * failure text in m_error.
 */
#include "extract/libraries/OfficeArchive.h"

#include "Platform/ReadableFile.h"

#include <QFileInfo>

#include <archive.h>
#include <archive_entry.h>

#include <memory>

namespace {

struct ArchiveFree { void operator()(archive* a) const { archive_read_free(a); } };
using Archive = std::unique_ptr<archive, ArchiveFree>;

// A null result means `error` has been set.
Archive openZip(const QString& path, const ReadableFile& file, QString& error) {
    if (!file.isOpen()) {
        error = QStringLiteral("can't open %1: %2").arg(QFileInfo(path).fileName(), file.error());
        return nullptr;
    }
    Archive a(archive_read_new());
    archive_read_support_format_zip(a.get());
    if (archive_read_open_filename(a.get(), file.libraryPath().constData(), 64 * 1024) != ARCHIVE_OK) {
        // libarchive owns this text, so it is copied into `error` before the return frees the
        // handle.
        const char* why = archive_error_string(a.get());
        error = QStringLiteral("can't open %1: %2")
                    .arg(QFileInfo(path).fileName(), why ? QString::fromLocal8Bit(why) : QStringLiteral("not a zip archive"));
        return nullptr;
    }
    return a;
}

QString entryError(archive* a, const QString& fallback) {
    const char* why = archive_error_string(a);
    return why ? QStringLiteral("damaged document: ") + QString::fromLocal8Bit(why) : fallback;
}

}  // namespace

// m_file is built from m_path, not from the moved-out `path`; this relies on m_path being declared
// first.
OfficeArchive::OfficeArchive(QString path) : m_path(std::move(path)), m_file(std::make_unique<ReadableFile>(m_path)) {
    Archive a = openZip(m_path, *m_file, m_error);
    if (!a) return;
    archive_entry* entry = nullptr;
    int status;
    // A warning still delivers a usable entry, so the walk goes on.
    while ((status = archive_read_next_header(a.get(), &entry)) == ARCHIVE_OK || status == ARCHIVE_WARN) {
        if (const char* name = archive_entry_pathname(entry)) m_names.push_back(QString::fromUtf8(name));
        archive_read_data_skip(a.get());
    }
    // Damage after at least one name still counts as open, with the names found so far; an archive
    // that ends normally without entries opens too.
    if (status != ARCHIVE_EOF && m_names.isEmpty()) {
        m_error = entryError(a.get(), QStringLiteral("not a document archive"));
        return;
    }
    m_open = true;
}

// Defined here because the header only forward-declares ReadableFile, and unique_ptr needs the
// full type to delete it.
OfficeArchive::~OfficeArchive() = default;

std::optional<QByteArray> OfficeArchive::read(const QString& wanted) {
    Archive a = openZip(m_path, *m_file, m_error);
    if (!a) return std::nullopt;
    archive_entry* entry = nullptr;
    int status;
    while ((status = archive_read_next_header(a.get(), &entry)) == ARCHIVE_OK || status == ARCHIVE_WARN) {
        const char* name = archive_entry_pathname(entry);
        // Names must match exactly, including case; of duplicates, the first is returned.
        if (!name || QString::fromUtf8(name) != wanted) {
            archive_read_data_skip(a.get());
            continue;
        }
        QByteArray data;
        char buffer[65536];
        for (;;) {
            const la_ssize_t n = archive_read_data(a.get(), buffer, sizeof buffer);
            // End of the entry; an empty one gives an empty array, not an absent result.
            if (n == 0) return data;
            if (n < 0) {
                m_error = entryError(a.get(), QStringLiteral("damaged document"));
                return std::nullopt;
            }
            // Counts unpacked bytes before appending them, so memory use does not depend on the
            // size the zip states. Exactly 64 MiB still passes.
            if (data.size() + n > largestEntry) {
                m_error = QStringLiteral("document part %1 is too large").arg(wanted);
                return std::nullopt;
            }
            data.append(buffer, n);
        }
    }
    m_error = status == ARCHIVE_EOF ? QStringLiteral("not a document: no %1").arg(wanted)
                                    : entryError(a.get(), QStringLiteral("damaged document"));
    return std::nullopt;
}
