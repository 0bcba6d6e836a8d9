// ModelFiles: see ModelFiles.h. The host comes from the build (the CMake
// cache variable TALLOWMERE_MODEL_HOST), the files from models/hub-models.txt
// through the table the build makes of it (HubModelFiles.inc).
#include "index/ModelFiles.h"

#include "Platform/AppPaths.h"
#include "Platform/SystemError.h"
#include "index/FolderSelection.h"

#include <QDir>
#include <cstring>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <memory>
#include <openssl/evp.h>
#include <sys/stat.h>
#include <unistd.h>

#ifndef TALLOWMERE_MODEL_HOST
// Must expand to a quoted literal, because url() wraps it in QStringLiteral, and to a bare host,
// because url() adds the scheme and the slash.
#define TALLOWMERE_MODEL_HOST "huggingface.co"
#endif

namespace ModelFiles {
namespace {

struct ManifestLine {
    const char* folder;
    const char* repository;
    const char* revision;
    const char* path;
    qint64 bytes;
    const char* sha256;
};

// The first row carries weight beyond its own file: its folder decides which rows all() keeps.
// Reordering the list can therefore change the set of files.
const ManifestLine manifest[] = {
#include "HubModelFiles.inc"
};

// Follows links and gives the size of what they lead to. Failure gives -1, which equals no real
// file size, so callers can compare without a separate error test.
qint64 sizeOf(const QString& path) {
    struct stat status {};
    if (stat(QFile::encodeName(path).constData(), &status) != 0) return -1;
    return status.st_size;
}

// Upper-case digits are refused because sha256() gives lower-case hex and problemWith() compares
// the two texts exactly.
bool isDigest(const QString& text) {
    if (text.size() != 64) return false;
    for (QChar c : text)
        if (!((c >= QLatin1Char('0') && c <= QLatin1Char('9')) || (c >= QLatin1Char('a') && c <= QLatin1Char('f'))))
            return false;
    return true;
}

} // namespace

QString File::url() const {
    return QStringLiteral("https://") + QStringLiteral(TALLOWMERE_MODEL_HOST) + QLatin1Char('/') + repository()
        + QStringLiteral("/resolve/") + revision() + QLatin1Char('/') + remotePath();
}

const QString& repository() {
    static const QString name = QString::fromUtf8(manifest[0].repository);
    return name;
}

const QString& revision() {
    static const QString commit = QString::fromUtf8(manifest[0].revision);
    return commit;
}

const std::vector<File>& all() {
    // Built once, on the first call, and kept until the program ends, so callers may hold on to
    // the reference.
    static const std::vector<File> files = [] {
        std::vector<File> list;
        // The sentence encoder's folder only, the manifest's first: the other
        // models (the look-alike scan's) come with the installation, and
        // every address here is of the first line's repository and revision.
        for (const ManifestLine& line : manifest) {
            // Compares the characters, since equal folder names in two rows need not share one
            // pointer.
            if (std::strcmp(line.folder, manifest[0].folder) != 0) continue;
            list.push_back({QString::fromUtf8(line.folder) + QLatin1Char('/') + QString::fromUtf8(line.path), line.bytes,
                            QString::fromUtf8(line.sha256), QString::fromUtf8(line.path)});
        }
        return list;
    }();
    return files;
}

// Takes the largest file for the weights. The list is never empty, as the manifest's first row
// matches its own folder, so the dereference has an element to read.
const File& text() {
    static const File weights = *std::max_element(all().begin(), all().end(),
                                                   [](const File& a, const File& b) { return a.bytes < b.bytes; });
    return weights;
}

// Covers the files of all(), not the manifest rows that all() leaves out.
qint64 totalBytes() {
    static const qint64 total = [] {
        qint64 sum = 0;
        for (const File& file : all()) sum += file.bytes;
        return sum;
    }();
    return total;
}

// Fixed by the first call: a later change of the environment has no effect on the running program.
QString installed() {
    static const QString folder = AppPaths::applicationSupport() + QStringLiteral("/Models");
    return folder;
}

QString legacyInstalled() {
    static const QString folder = AppPaths::dataHome() + QStringLiteral("/Furrow/Models");
    return folder;
}

QString huggingFaceSnapshot() {
    // The client tools' own variables: HF_HUB_CACHE is the cache root itself,
    // HF_HOME holds it in "hub", and the default is ~/.cache/huggingface/hub.
    QString root;
    if (qEnvironmentVariableIsSet("HF_HUB_CACHE")) root = qEnvironmentVariable("HF_HUB_CACHE");
    else if (qEnvironmentVariableIsSet("HF_HOME")) root = qEnvironmentVariable("HF_HOME") + QStringLiteral("/hub");
    else root = AppPaths::cacheHome() + QStringLiteral("/huggingface/hub");
    QString flat = repository();
    // The cache names its folders without slashes: "owner/name" ends up as "models--owner--name".
    flat.replace(QLatin1Char('/'), QStringLiteral("--"));
    return root + QStringLiteral("/models--") + flat + QStringLiteral("/snapshots/") + revision();
}

// lstat looks at the entry itself, so a dangling link or a file of the wrong size counts as
// present here; isHealthy() is the test that turns those down.
std::vector<File> missing(const QString& folder) {
    std::vector<File> result;
    for (const File& file : all()) {
        struct stat status {};
        if (lstat(QFile::encodeName(folder + QLatin1Char('/') + file.name).constData(), &status) != 0)
            result.push_back(file);
    }
    return result;
}

bool isHealthy(const File& file, const QString& folder) {
    return sizeOf(folder + QLatin1Char('/') + file.name) == file.bytes;
}

std::optional<QString> usableCopy(const File& file, const QString& folder) {
    return usableCopyAt(file, folder + QLatin1Char('/') + file.name);
}

// The size is taken from the resolved file and its path is returned, so the caller gets the
// contents' own place even when `entry` is a link. A matching size proves nothing about the bytes;
// the digest is left to problemWith().
std::optional<QString> usableCopyAt(const File& file, const QString& entry) {
    struct stat status {};
    if (lstat(QFile::encodeName(entry).constData(), &status) != 0) return std::nullopt;
    const QString resolved = FolderSelection::realPath(entry);
    if (sizeOf(resolved) != file.bytes) return std::nullopt;
    return resolved;
}

std::optional<QString> legacyCopy(const File& file) { return usableCopy(file, legacyInstalled()); }
std::optional<QString> cachedCopy(const File& file) {
    return usableCopyAt(file, huggingFaceSnapshot() + QLatin1Char('/') + file.remotePath());
}

QString sha256(const QString& path) {
    // O_CLOEXEC keeps the descriptor from leaking into a program started by another thread while
    // the file is being read.
    const int fd = open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) throw SystemError(errno, QStringLiteral("open ") + path);
    std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> context(EVP_MD_CTX_new(), EVP_MD_CTX_free);
    EVP_DigestInit_ex(context.get(), EVP_sha256(), nullptr);
    constexpr size_t pieceBytes = 8 * 1024 * 1024;
    // On the heap, because 8 MiB could use up a thread's whole stack.
    std::unique_ptr<unsigned char[]> buffer(new unsigned char[pieceBytes]);
    for (;;) {
        const ssize_t n = read(fd, buffer.get(), pieceBytes);
        // A signal can interrupt the read before any byte arrives; that is no failure, so the same
        // read is tried again.
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            // Saved first, since close() may overwrite errno before the exception is made.
            const int code = errno;
            close(fd);
            throw SystemError(code, QStringLiteral("read ") + path);
        }
        if (n == 0) break;
        EVP_DigestUpdate(context.get(), buffer.get(), size_t(n));
    }
    close(fd);
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    EVP_DigestFinal_ex(context.get(), digest, &length);
    return QString::fromLatin1(QByteArray(reinterpret_cast<const char*>(digest), int(length)).toHex());
}

std::optional<QString> problemWith(const File& file, const QString& candidate) {
    // Without an expected digest nothing can prove a download genuine, and
    // a file that cannot be proven is never installed.
    if (!isDigest(file.sha256))
        return QStringLiteral("No expected SHA-256 digest of ") + file.name
            + QStringLiteral(" is configured in this build, so the file can't be verified");
    // The size goes first because it costs one stat call, while the digest reads the whole file; a
    // download cut short is found here. A candidate that can't be examined has size -1 and stops
    // here too.
    const qint64 size = sizeOf(candidate);
    if (size != file.bytes)
        return QStringLiteral("%1 has %2 bytes instead of %3").arg(file.name).arg(size).arg(file.bytes);
    try {
        if (sha256(candidate) != file.sha256)
            return file.name + QStringLiteral(" doesn't match its expected SHA-256 digest");
    } catch (const SystemError& error) {
        // The read error becomes the returned problem, so callers have one result to check and no
        // SystemError from the hashing to catch.
        return error.message();
    }
    return std::nullopt;
}

// The target is not touched until the check has passed, so a bad candidate leaves an installed
// file as it was.
std::optional<QString> installVerified(const File& file, const QString& candidate, const QString& folder) {
    if (auto problem = problemWith(file, candidate)) return problem;
    const QString target = folder + QLatin1Char('/') + file.name;
    if (!QDir().mkpath(QFileInfo(target).absolutePath()))
        return QStringLiteral("can't make the folder ") + QFileInfo(target).absolutePath();
    // rename() swaps the file in as one step and replaces an existing target, so a reader finds
    // the old file or the new one, not half of either. It fails across file systems, so
    // `candidate` must lie on the same one as `folder`.
    if (rename(QFile::encodeName(candidate).constData(), QFile::encodeName(target).constData()) != 0)
        return SystemError(errno, QStringLiteral("move into place ") + target).message();
    return std::nullopt;
}

} // namespace ModelFiles
