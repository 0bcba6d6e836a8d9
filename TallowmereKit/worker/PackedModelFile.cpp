/*
 * Lays out named byte sections as one file image, and later maps such a file and hands out views
 * into it. Writer::add collects pointers; write computes the offsets, fills header, table and
 * sections in one buffer, hashes it and replaces the file. Both open functions go through
 * openWith, which checks the header and table while it builds the list of entries that section and
 * populateExcept search. digestOf and digestedSectionBytes serve both directions, so a change to
 * the layout or to what is hashed has to be made for writing and reading together.
 */
#include "PackedModelFile.h"

#include "Platform/Error.h"
#include "Platform/WriteReplacing.h"

#include <QDir>
#include <QFileInfo>
#include <QtEndian>
#include <array>
#include <cstring>
#include <openssl/evp.h>

namespace {

// The header: magic, format, section count, total size, the tag's SHA-256,
// the source checksum (64 hex digits), the digest; then the section table
// (name, offset, size per entry); then the sections.
constexpr char magic[8] = {'T', 'M', 'P', 'A', 'C', 'K', '\0', '\1'};
constexpr quint32 format = 1;
// Adds up to 152 bytes. The plain offsets used in write and openWith (8, 12, 16, 24, 56) are
// running totals of these fields, so a changed field moves them too.
constexpr std::size_t headerBytes = 8 + 4 + 4 + 8 + 32 + 64 + 32;
constexpr std::size_t nameBytes = 48;
constexpr std::size_t entryBytes = nameBytes + 8 + 8;
constexpr std::size_t digestAt = headerBytes - 32;
constexpr std::size_t alignment = 64;
// Bounds the table at 4096 * 64 + 152 = 262296 bytes, so a wild count in a header can't overflow
// the sum that is compared with the file's size.
constexpr quint32 mostSections = 4096;

using Digest = std::array<unsigned char, 32>;

// Rounds up to the next multiple of 64 by integer division: 280 gives 343 / 64 = 5, hence 320,
// while 320 stays 320.
std::size_t aligned(std::size_t at) { return (at + alignment - 1) / alignment * alignment; }

Digest sha256(const QByteArray& bytes) {
    Digest digest{};
    unsigned int length = 0;
    EVP_Digest(bytes.constData(), std::size_t(bytes.size()), digest.data(), &length, EVP_sha256(), nullptr);
    return digest;
}

// Over the header (its digest field as zeros), the table and the small
// sections, in table order.
Digest digestOf(const char* base, std::size_t tableEnd, const std::vector<std::pair<std::size_t, std::size_t>>& small) {
    std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> context(EVP_MD_CTX_new(), EVP_MD_CTX_free);
    Digest digest{};
    if (!context || EVP_DigestInit_ex(context.get(), EVP_sha256(), nullptr) != 1) return digest;
    static const std::array<char, 32> zeros{};
    // Takes bytes 0 to 119, then 32 zeros for the digest field, then everything from byte 152 to
    // the table's end. The result is therefore the same before the digest is stored (write) and
    // after (openWith), and the mapping needn't be altered.
    EVP_DigestUpdate(context.get(), base, digestAt);
    EVP_DigestUpdate(context.get(), zeros.data(), zeros.size());
    EVP_DigestUpdate(context.get(), base + headerBytes, tableEnd - headerBytes);
    for (const auto& [offset, bytes] : small) EVP_DigestUpdate(context.get(), base + offset, bytes);
    unsigned int length = 0;
    EVP_DigestFinal_ex(context.get(), digest.data(), &length);
    return digest;
}

} // namespace

void PackedModelFile::Writer::add(const std::string& name, const void* data, std::size_t bytes) {
    // At most 47 bytes, so the 48-byte field keeps a closing zero; openWith refuses a name that
    // fills its field.
    if (name.empty() || name.size() >= nameBytes) throw TallowmereError(QStringLiteral("a packed section needs a short name"));
    m_parts.push_back({name, static_cast<const char*>(data), bytes});
}

void PackedModelFile::Writer::write(const QString& path, const QByteArray& tag, const QByteArray& sourceChecksum) const {
    if (sourceChecksum.size() != 64) throw TallowmereError(QStringLiteral("a packed model needs its source's SHA-256"));
    const std::size_t tableEnd = headerBytes + m_parts.size() * entryBytes;
    std::vector<std::size_t> offsets;
    // Offsets are settled before anything is copied, because the header needs the total. Two parts
    // of 100 and 10 bytes: the table ends at 280, the parts start at 320 and 448, and the file is
    // 512 bytes long.
    std::size_t at = aligned(tableEnd);
    for (const Part& part : m_parts) {
        offsets.push_back(at);
        at = aligned(at + part.bytes);
    }
    // The zero fill matters: it ends the names in the table and makes the gaps between sections
    // the same bytes on every write.
    QByteArray bytes(qsizetype(at), '\0');
    char* base = bytes.data();
    std::memcpy(base, magic, sizeof magic);
    qToLittleEndian<quint32>(format, base + 8);
    qToLittleEndian<quint32>(quint32(m_parts.size()), base + 12);
    qToLittleEndian<quint64>(quint64(at), base + 16);
    const Digest tagDigest = sha256(tag);
    std::memcpy(base + 24, tagDigest.data(), 32);
    std::memcpy(base + 56, sourceChecksum.constData(), 64);
    std::vector<std::pair<std::size_t, std::size_t>> small;
    for (std::size_t i = 0; i < m_parts.size(); ++i) {
        char* entry = base + headerBytes + i * entryBytes;
        std::memcpy(entry, m_parts[i].name.data(), m_parts[i].name.size());
        qToLittleEndian<quint64>(quint64(offsets[i]), entry + nameBytes);
        qToLittleEndian<quint64>(quint64(m_parts[i].bytes), entry + nameBytes + 8);
        // An empty part may carry a null pointer, which memcpy must not get even for zero bytes.
        // It still has its table entry, with the same offset as the part after it.
        if (m_parts[i].bytes > 0) std::memcpy(base + offsets[i], m_parts[i].data, m_parts[i].bytes);
        // openWith picks sections by this same limit and in the same table order; otherwise the
        // two digests would differ. Larger sections still have their offset and size hashed,
        // through the table.
        if (m_parts[i].bytes <= digestedSectionBytes) small.emplace_back(offsets[i], m_parts[i].bytes);
    }
    // Comes after the loop, since the table and the small sections must be in place to be hashed.
    const Digest digest = digestOf(base, tableEnd, small);
    std::memcpy(base + digestAt, digest.data(), 32);
    QDir().mkpath(QFileInfo(path).absolutePath());
    writeReplacing(bytes, path, 0600, true);
}

std::shared_ptr<const PackedModelFile> PackedModelFile::open(const QString& path, const QByteArray& tag,
                                                             const QByteArray& sourceChecksum, QString* why) {
    return openWith(path, &tag, sourceChecksum, why);
}

std::shared_ptr<const PackedModelFile> PackedModelFile::openOpenedBefore(const QString& path, const QByteArray& sourceChecksum,
                                                                         QString* why) {
    return openWith(path, nullptr, sourceChecksum, why);
}

std::shared_ptr<const PackedModelFile> PackedModelFile::openWith(const QString& path, const QByteArray* tag,
                                                                 const QByteArray& sourceChecksum, QString* why) {
    const auto fail = [&](const QString& reason) -> std::shared_ptr<const PackedModelFile> {
        if (why) *why = reason;
        return nullptr;
    };
    QString error;
    // Pages are mapped once the file passes its checks (populateExcept).
    std::unique_ptr<MappedFile> file = MappedFile::open(path, false, &error);
    if (!file) return fail(error);
    const char* base = file->data();
    const std::size_t size = file->size();
    // The length is tested first, so that the reads of header fields here and below stay inside
    // the mapping.
    if (size < headerBytes || std::memcmp(base, magic, sizeof magic) != 0) return fail(QStringLiteral("not a packed model"));
    if (qFromLittleEndian<quint32>(base + 8) != format) return fail(QStringLiteral("another format"));
    const quint32 count = qFromLittleEndian<quint32>(base + 12);
    if (qFromLittleEndian<quint64>(base + 16) != size) return fail(QStringLiteral("cut short or extended"));
    if (count > mostSections || headerBytes + std::size_t(count) * entryBytes > size) return fail(QStringLiteral("damaged section table"));
    // A null tag, as passed by openOpenedBefore, skips this check and the digest at the end; the
    // others run either way.
    if (tag && std::memcmp(base + 24, sha256(*tag).data(), 32) != 0) return fail(QStringLiteral("made by another build"));
    if (sourceChecksum.size() != 64 || std::memcmp(base + 56, sourceChecksum.constData(), 64) != 0)
        return fail(QStringLiteral("made from other model files"));
    const std::size_t tableEnd = headerBytes + std::size_t(count) * entryBytes;
    // The constructor is private, so make_shared can't reach it. Moving the unique_ptr leaves the
    // MappedFile object where it is, and `base` stays valid.
    auto pack = std::shared_ptr<PackedModelFile>(new PackedModelFile(std::move(file)));
    std::vector<std::pair<std::size_t, std::size_t>> small;
    for (quint32 i = 0; i < count; ++i) {
        const char* entry = base + headerBytes + std::size_t(i) * entryBytes;
        const std::size_t nameLength = strnlen(entry, nameBytes);
        const quint64 offset = qFromLittleEndian<quint64>(entry + nameBytes);
        const quint64 bytes = qFromLittleEndian<quint64>(entry + nameBytes + 8);
        // The order counts: once offset is known not to exceed size, size - offset can't wrap
        // around, whereas adding offset and bytes could. With a size of 512 and an offset of 448,
        // up to 64 bytes pass. An empty section may start right at the file's end.
        if (nameLength == 0 || nameLength == nameBytes || offset % alignment != 0 || offset < tableEnd || offset > size
            || bytes > size - offset)
            return fail(QStringLiteral("damaged section table"));
        pack->m_entries.push_back({std::string(entry, nameLength), std::size_t(offset), std::size_t(bytes)});
        if (bytes <= digestedSectionBytes) small.emplace_back(std::size_t(offset), std::size_t(bytes));
    }
    // Runs after the loop because `small` is complete only then, and each range in it has been
    // found to lie inside the file.
    if (tag && std::memcmp(base + digestAt, digestOf(base, tableEnd, small).data(), 32) != 0)
        return fail(QStringLiteral("damaged (its digest differs)"));
    return pack;
}

// Populates the stretches between sections of this name, then the rest up to the file's end. This
// relies on entries in ascending offset order, as write lays them out. When no section has the
// name, the whole file is populated.
void PackedModelFile::populateExcept(const std::string& name) const {
    std::size_t from = 0;
    for (const Entry& entry : m_entries) {
        if (entry.name != name) continue;
        m_file->populate(from, entry.offset - from);
        from = entry.offset + entry.bytes;
    }
    m_file->populate(from, m_file->size() - from);
}

// The span points into the mapping and copies nothing, so the caller has to keep the file object
// while using it. The first entry of a name wins.
std::span<const char> PackedModelFile::section(const std::string& name) const {
    for (const Entry& entry : m_entries)
        if (entry.name == name) return {m_file->data() + entry.offset, entry.bytes};
    return {};
}

std::span<const char> PackedModelFile::section(const std::string& name, std::size_t bytes) const {
    for (const Entry& entry : m_entries) {
        if (entry.name != name) continue;
        // Compares sizes exactly, so that array can view the bytes as `count` values without
        // reading past the section.
        if (entry.bytes != bytes)
            throw TallowmereError(QStringLiteral("the packed model's section %1 holds %2 bytes, not %3")
                                      .arg(QString::fromStdString(name))
                                      .arg(entry.bytes)
                                      .arg(bytes));
        return {m_file->data() + entry.offset, entry.bytes};
    }
    throw TallowmereError(QStringLiteral("the packed model has no section %1").arg(QString::fromStdString(name)));
}
