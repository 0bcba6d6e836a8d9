// Zip archives through libarchive.
#include "files/ZipArchiveWriter.h"

#include "Platform/Error.h"
#include "Platform/FileMove.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QUuid>

#include <archive.h>
#include <archive_entry.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace ZipArchiveWriter {
namespace {

// Frees the writer on every way out of write(), exceptions included.
struct ArchiveHandle {
    struct archive* handle = archive_write_new();
    ~ArchiveHandle() { archive_write_free(handle); }
};

struct EntryHandle {
    struct archive_entry* handle = archive_entry_new();
    ~EntryHandle() { archive_entry_free(handle); }
};

// libarchive may have no message for an error, so a null text gets a general reason.
QString reason(struct archive* handle) {
    const char* text = archive_error_string(handle);
    return text ? QString::fromUtf8(text) : QStringLiteral("the archive could not be written");
}

// Adds one file, folder or link under `name`, and throws on failure. It doesn't descend into
// folders: write() lists their contents and calls this for each path.
void addEntry(struct archive* handle, const QString& path, const QString& name) {
    struct stat facts {};
    const QByteArray local = QFile::encodeName(path);
    // lstat describes a link itself; stat would describe its target and the link would be stored
    // as a file.
    if (::lstat(local.constData(), &facts) != 0)
        throw TallowmereError(QStringLiteral("%1: %2").arg(path, QString::fromLocal8Bit(strerror(errno))));
    EntryHandle entry;
    archive_entry_copy_stat(entry.handle, &facts);
    // A trailing slash is how a zip marks a folder, so an empty folder survives too.
    archive_entry_set_pathname_utf8(entry.handle, (S_ISDIR(facts.st_mode) ? name + u'/' : name).toUtf8().constData());
    if (S_ISLNK(facts.st_mode)) {
        QByteArray target(4096, '\0');
        const ssize_t length = ::readlink(local.constData(), target.data(), std::size_t(target.size()));
        if (length < 0) throw TallowmereError(QStringLiteral("%1: cannot read the link").arg(path));
        // readlink writes no terminator and returns the length; resizing drops the unused zero
        // bytes.
        target.resize(length);
        archive_entry_set_symlink(entry.handle, target.constData());
        // lstat gives the length of the target text as a link's size, but no data follows the
        // header, so the size is set to 0.
        archive_entry_set_size(entry.handle, 0);
    } else if (!S_ISREG(facts.st_mode)) {
        archive_entry_set_size(entry.handle, 0);
    }
    // Warnings are accepted here; results below ARCHIVE_WARN mean that the entry failed.
    if (archive_write_header(handle, entry.handle) < ARCHIVE_WARN) throw TallowmereError(reason(handle));
    if (!S_ISREG(facts.st_mode)) return;
    // O_NOFOLLOW makes the open fail if the path has become a link since the lstat above.
    const int fd = ::open(local.constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0) throw TallowmereError(QStringLiteral("%1: %2").arg(path, QString::fromLocal8Bit(strerror(errno))));
    char buffer[64 * 1024];
    for (;;) {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) {
            ::close(fd);
            if (got < 0) throw TallowmereError(QStringLiteral("%1: cannot be read").arg(path));
            break;
        }
        // The descriptor has no owning object, so it is closed by hand before each throw.
        if (archive_write_data(handle, buffer, std::size_t(got)) < 0) {
            ::close(fd);
            throw TallowmereError(reason(handle));
        }
    }
}

} // namespace

QList<Item> namedItems(const QStringList& paths) {
    QList<Item> items;
    QSet<QString> taken;
    for (const QString& path : paths) {
        const QFileInfo info(path);
        const QString name = info.fileName();
        QString chosen = name;
        // A dot in first place starts a hidden name, not an extension: a second ".profile" becomes
        // ".profile (1)". Just the last dot counts, so a second "a.tar.gz" becomes "a.tar (1).gz".
        const qsizetype dot = name.lastIndexOf(u'.');
        const QString stem = dot > 0 ? name.left(dot) : name;
        const QString extension = dot > 0 ? name.mid(dot + 1) : QString();
        for (int k = 1; taken.contains(chosen); ++k)
            chosen = extension.isEmpty() ? QStringLiteral("%1 (%2)").arg(stem).arg(k)
                                         : QStringLiteral("%1 (%2).%3").arg(stem).arg(k).arg(extension);
        // Generated names are taken as well: "a.txt", "a.txt", "a (1).txt" become "a.txt", "a
        // (1).txt", "a (1) (1).txt".
        taken.insert(chosen);
        items.append({path, chosen});
    }
    return items;
}

void write(const QList<Item>& items, const QString& archive, const std::atomic<bool>* cancelled) {
    const QFileInfo target(archive);
    const QString temporary = target.absolutePath() + QStringLiteral("/.") + target.fileName() + u'-' +
                              QUuid::createUuid().toString(QUuid::WithoutBraces) + QStringLiteral(".part");
    ArchiveHandle writer;
    archive_write_set_format_zip(writer.handle);
    if (archive_write_open_filename(writer.handle, QFile::encodeName(temporary).constData()) != ARCHIVE_OK)
        throw TallowmereError(reason(writer.handle));
    try {
        for (const Item& item : items) {
            // Cancelling is noticed between entries, so a file already being added is finished
            // first; a null pointer means no cancelling.
            if (cancelled && cancelled->load()) throw TallowmereError(QStringLiteral("cancelled"));
            addEntry(writer.handle, item.first, item.second);
            // isDir follows links, so a link to a folder needs the second test to stay a plain
            // link entry.
            if (!QFileInfo(item.first).isDir() || QFileInfo(item.first).isSymLink()) continue;
            QDirIterator it(item.first, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                            QDirIterator::Subdirectories);
            QStringList inside;
            while (it.hasNext()) inside << it.next();
            // Sorting puts a folder ahead of its contents, since its path is a prefix of theirs,
            // and keeps the order independent of the file system's.
            inside.sort();
            const QDir base(item.first);
            for (const QString& path : inside) {
                if (cancelled && cancelled->load()) throw TallowmereError(QStringLiteral("cancelled"));
                // An item "/x/docs" named "docs (1)" stores "/x/docs/sub/a.txt" as "docs
                // (1)/sub/a.txt".
                addEntry(writer.handle, path, item.second + u'/' + base.relativeFilePath(path));
            }
        }
        // Closing writes the zip's central directory, without which the archive is incomplete, so
        // it must succeed before the move.
        if (archive_write_close(writer.handle) != ARCHIVE_OK) throw TallowmereError(reason(writer.handle));
        FileMove::moveNoReplace(temporary, archive);
    } catch (...) {
        // Also reached when the move itself fails, for example because `archive` already exists.
        QFile::remove(temporary);
        throw;
    }
}

} // namespace ZipArchiveWriter
