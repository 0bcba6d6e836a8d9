// ModelFiles: see ModelFiles.h. The host and the two digests come from the
// build (CMake cache variables TALLOWMERE_MODEL_HOST, TALLOWMERE_TEXT_MODEL_SHA256
// and TALLOWMERE_MEDIA_MODEL_SHA256).
#include "index/ModelFiles.h"

#include "Platform/AppPaths.h"
#include "Platform/SystemError.h"
#include "index/FolderSelection.h"

#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <fcntl.h>
#include <memory>
#include <openssl/evp.h>
#include <sys/stat.h>
#include <unistd.h>

#ifndef TALLOWMERE_MODEL_HOST
#define TALLOWMERE_MODEL_HOST "huggingface.co"
#endif
#ifndef TALLOWMERE_TEXT_MODEL_SHA256
#define TALLOWMERE_TEXT_MODEL_SHA256 ""
#endif
#ifndef TALLOWMERE_MEDIA_MODEL_SHA256
#define TALLOWMERE_MEDIA_MODEL_SHA256 ""
#endif

namespace ModelFiles {
namespace {

qint64 sizeOf(const QString& path) {
    struct stat status {};
    if (stat(QFile::encodeName(path).constData(), &status) != 0) return -1;
    return status.st_size;
}

bool isDigest(const QString& text) {
    if (text.size() != 64) return false;
    for (QChar c : text)
        if (!((c >= QLatin1Char('0') && c <= QLatin1Char('9')) || (c >= QLatin1Char('a') && c <= QLatin1Char('f'))))
            return false;
    return true;
}

} // namespace

QString File::url() const {
    return QStringLiteral("https://") + QStringLiteral(TALLOWMERE_MODEL_HOST) + QLatin1Char('/') + repository
        + QStringLiteral("/resolve/") + revision + QLatin1Char('/') + name;
}

const File& text() {
    static const File file{QStringLiteral("embeddinggemma-2-Q8_0.gguf"), 309'855'456,
                           QStringLiteral(TALLOWMERE_TEXT_MODEL_SHA256)};
    return file;
}

const File& media() {
    static const File file{QStringLiteral("mmproj-embeddinggemma-2-Q8_0.gguf"), 554'821'024,
                           QStringLiteral(TALLOWMERE_MEDIA_MODEL_SHA256)};
    return file;
}

const std::vector<File>& all() {
    static const std::vector<File> files{text(), media()};
    return files;
}

qint64 totalBytes() {
    static const qint64 total = [] {
        qint64 sum = 0;
        for (const File& file : all()) sum += file.bytes;
        return sum;
    }();
    return total;
}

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
    QString flat = repository;
    flat.replace(QLatin1Char('/'), QStringLiteral("--"));
    return root + QStringLiteral("/models--") + flat + QStringLiteral("/snapshots/") + revision;
}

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
    const QString entry = folder + QLatin1Char('/') + file.name;
    struct stat status {};
    if (lstat(QFile::encodeName(entry).constData(), &status) != 0) return std::nullopt;
    const QString resolved = FolderSelection::realPath(entry);
    if (sizeOf(resolved) != file.bytes) return std::nullopt;
    return resolved;
}

std::optional<QString> legacyCopy(const File& file) { return usableCopy(file, legacyInstalled()); }
std::optional<QString> cachedCopy(const File& file) { return usableCopy(file, huggingFaceSnapshot()); }

QString sha256(const QString& path) {
    const int fd = open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) throw SystemError(errno, QStringLiteral("open ") + path);
    std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> context(EVP_MD_CTX_new(), EVP_MD_CTX_free);
    EVP_DigestInit_ex(context.get(), EVP_sha256(), nullptr);
    constexpr size_t pieceBytes = 8 * 1024 * 1024;
    std::unique_ptr<unsigned char[]> buffer(new unsigned char[pieceBytes]);
    for (;;) {
        const ssize_t n = read(fd, buffer.get(), pieceBytes);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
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
    const qint64 size = sizeOf(candidate);
    if (size != file.bytes)
        return QStringLiteral("%1 has %2 bytes instead of %3").arg(file.name).arg(size).arg(file.bytes);
    try {
        if (sha256(candidate) != file.sha256)
            return file.name + QStringLiteral(" doesn't match its expected SHA-256 digest");
    } catch (const SystemError& error) {
        return error.message();
    }
    return std::nullopt;
}

std::optional<QString> installVerified(const File& file, const QString& candidate, const QString& folder) {
    if (auto problem = problemWith(file, candidate)) return problem;
    const QString target = folder + QLatin1Char('/') + file.name;
    if (rename(QFile::encodeName(candidate).constData(), QFile::encodeName(target).constData()) != 0)
        return SystemError(errno, QStringLiteral("move into place ") + target).message();
    return std::nullopt;
}

} // namespace ModelFiles
