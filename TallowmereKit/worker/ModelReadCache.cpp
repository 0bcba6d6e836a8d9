/*
 * Stores one block of bytes per cache file, framed so that a reader can tell whether it is whole
 * and was made for the same identity. remember builds the frame in memory, hashes it, appends the
 * digest and passes it to writeReplacing; find checks the same layout field by field and gives
 * nothing at the first mismatch. The two share only the constants below and the file itself, so
 * their offsets have to change together.
 */
#include "ModelReadCache.h"

#include "Platform/AppPaths.h"
#include "Platform/WriteReplacing.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QtEndian>
#include <array>
#include <cstring>
#include <openssl/evp.h>

namespace {

// "TMRC", a format version, the identity's and the contents' lengths, then
// the identity, the contents and the SHA-256 of all that comes before it.
constexpr char magic[4] = {'T', 'M', 'R', 'C'};
constexpr quint32 formatVersion = 1;
constexpr qsizetype headerBytes = 16;
constexpr qsizetype digestBytes = 32;
// A copy larger than this is not one of ours.
constexpr qint64 largest = qint64(256) << 20;

using Digest = std::array<unsigned char, 32>;

std::optional<Digest> sha256(QByteArrayView bytes) {
    Digest digest{};
    unsigned int length = 0;
    if (EVP_Digest(bytes.data(), size_t(bytes.size()), digest.data(), &length, EVP_sha256(), nullptr) != 1 || length != digest.size())
        return std::nullopt;
    return digest;
}

} // namespace

namespace ModelReadCache {

QString fileFor(const QString& name) { return AppPaths::caches() + u'/' + name + QStringLiteral(".bin"); }

std::optional<QByteArray> find(const std::string& identity, const QString& cacheFile) {
    QFile file(cacheFile);
    if (!file.open(QIODevice::ReadOnly) || file.size() > largest) return std::nullopt;
    QByteArray bytes = file.readAll();
    // The minimum of 48 bytes covers header and digest, so reading the words at offsets 4, 8 and
    // 12 stays inside the buffer.
    if (bytes.size() < headerBytes + digestBytes || std::memcmp(bytes.constData(), magic, 4) != 0) return std::nullopt;
    const auto word = [&](qsizetype at) { return qFromLittleEndian<quint32>(bytes.constData() + at); };
    if (word(4) != formatVersion) return std::nullopt;
    // Widened to 64 bits, so the sum below can't wrap even with both lengths near 4 GiB. An
    // identity of 20 bytes with 1000 bytes of contents needs a file of exactly 16 + 20 + 1000 + 32
    // = 1068 bytes.
    const qint64 identityBytes = word(8), contentBytes = word(12);
    if (headerBytes + identityBytes + contentBytes + digestBytes != bytes.size()) return std::nullopt;
    if (identityBytes != qint64(identity.size())
        || std::memcmp(bytes.constData() + headerBytes, identity.data(), identity.size()) != 0)
        return std::nullopt;
    const qsizetype signedBytes = bytes.size() - digestBytes;
    const auto digest = sha256(QByteArrayView(bytes.constData(), signedBytes));
    if (!digest || std::memcmp(digest->data(), bytes.constData() + signedBytes, digestBytes) != 0) return std::nullopt;
    // The contents where they were read, without a copy.
    QByteArray contents = std::move(bytes);
    // signedBytes counts from the start of the file, so the digest comes off the end before the
    // front is cut; the other way round the count would no longer fit.
    contents.truncate(signedBytes);
    contents.remove(0, headerBytes + identityBytes);
    return contents;
}

void remember(const std::string& identity, const QByteArray& contents, const QString& cacheFile) {
    // The header has 32 bits for each length; a longer identity would be recorded with a wrong
    // one.
    if (identity.size() > 0xFFFFFFFFu || contents.size() > largest) return;
    QByteArray bytes(headerBytes, '\0');
    std::memcpy(bytes.data(), magic, 4);
    qToLittleEndian<quint32>(formatVersion, bytes.data() + 4);
    qToLittleEndian<quint32>(quint32(identity.size()), bytes.data() + 8);
    qToLittleEndian<quint32>(quint32(contents.size()), bytes.data() + 12);
    bytes.append(identity.data(), qsizetype(identity.size()));
    bytes.append(contents);
    const auto digest = sha256(bytes);
    if (!digest) return;
    bytes.append(reinterpret_cast<const char*>(digest->data()), digestBytes);
    try {
        QDir().mkpath(QFileInfo(cacheFile).absolutePath());
        writeReplacing(bytes, cacheFile, 0600, true);
    } catch (const std::exception&) {
        // An unwritable cache only means parsing the files again next time.
    }
}

} // namespace ModelReadCache
