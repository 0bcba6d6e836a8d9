// The file table's copy beside an index ("index.sqlite.files"), and the
// layout every table's rows lie in. See FileTable.h.
//
// Layout, little-endian, every part 8-byte aligned:
//   "TMFILES" and a format byte; the row count; the total size; the checksum
//   of everything after the checksum; the stamp's length and the stamp (at
//   most 64 bytes); then per row, array by array: the id (rising), the
//   modification time, the size; where each path starts among the path
//   units and where each name starts among the name units (one more entry
//   each: where the units end); the kind (-1: none); then every path's
//   UTF-16 units, each followed by a NUL; then every case-folded name's
//   units, each after a NUL, and a NUL at the end. A reader uses the arrays
//   where they lie: nothing is copied, folded or looked up row by row.
#include "search/FileTable.h"

#include "Platform/MappedFile.h"
#include "Platform/WriteReplacing.h"

#include <QtEndian>
#include <algorithm>
#include <bit>
#include <cstring>

namespace {

static_assert(std::endian::native == std::endian::little, "the arrays are copied as they lie in the file");

constexpr char magic[8] = {'T', 'M', 'F', 'I', 'L', 'E', 'S', '\2'};
constexpr std::size_t checksumAt = 24;
constexpr std::size_t stampAt = 40;
constexpr std::size_t mostStamp = 64;
constexpr std::size_t headerBytes = stampAt + mostStamp;
constexpr std::uint64_t mostRows = std::uint64_t(1) << 31;
constexpr std::uint64_t mostUnits = std::uint64_t(1) << 40;

std::size_t aligned(std::size_t at) { return (at + 7) / 8 * 8; }

struct Layout {
    std::size_t ids, mtimes, sizes, pathAt, nameAt, kinds, paths, names, total;
    Layout(std::uint64_t rows, std::uint64_t pathUnits, std::uint64_t nameUnits)
    {
        const std::size_t n = std::size_t(rows);
        ids = headerBytes;
        mtimes = ids + n * 8;
        sizes = mtimes + n * 8;
        pathAt = sizes + n * 8;
        nameAt = pathAt + (n + 1) * 8;
        kinds = nameAt + (n + 1) * 8;
        paths = aligned(kinds + n);
        names = aligned(paths + std::size_t(pathUnits) * 2);
        total = aligned(names + std::size_t(nameUnits) * 2);
    }
};

// A checksum of `bytes` (a multiple of 8 long), four words at a time in four
// lanes: any change of a bit or a word's place changes it but for a chance
// of about one in 2^64. Not proof against someone who means to fool it; the
// file is the user's own, mode 0600.
std::uint64_t checksum(const char* bytes, std::size_t length)
{
    constexpr std::uint64_t k1 = 0x9E3779B97F4A7C15ull, k2 = 0xC2B2AE3D27D4EB4Full, k3 = 0x165667B19E3779F9ull;
    std::uint64_t lane[4] = {k1 ^ length, k2, k3, k1 + k2};
    const auto step = [&](std::uint64_t& h, std::uint64_t word) { h = std::rotl(h ^ (word * k2), 31) * k1; };
    std::size_t at = 0;
    for (; at + 32 <= length; at += 32)
        for (int k = 0; k < 4; ++k)
            step(lane[k], qFromLittleEndian<quint64>(bytes + at + std::size_t(k) * 8));
    for (int k = 0; at + 8 <= length; at += 8, ++k)
        step(lane[k], qFromLittleEndian<quint64>(bytes + at));
    std::uint64_t h = length * k3;
    for (const std::uint64_t value : lane) {
        h ^= std::rotl(value * k3, 29) * k1;
        h = std::rotl(h, 27) * k2 + k3;
    }
    return h ^ (h >> 32);
}

} // namespace

std::uint64_t FileTable::besideChecksum(const char* bytes, std::size_t length) { return checksum(bytes, length); }

QString FileTable::pathBeside(const QString& indexFile) { return indexFile + QStringLiteral(".files"); }

QByteArray FileTable::encode(const Rows& rows, const QByteArray& stampBytes)
{
    std::uint64_t count = 0, pathUnits = 0, nameUnits = 1;
    rows([&](const Row& row) {
        ++count;
        pathUnits += std::uint64_t(row.path.size()) + 1;
        nameUnits += std::uint64_t(row.foldedName.size()) + 1;
    });
    if (count > mostRows || pathUnits > mostUnits || nameUnits > mostUnits || std::size_t(stampBytes.size()) > mostStamp)
        throw std::length_error("too many files for one file table");
    const Layout layout(count, pathUnits, nameUnits);
    QByteArray bytes(qsizetype(layout.total), '\0');
    char* base = bytes.data();
    std::memcpy(base, magic, sizeof magic);
    qToLittleEndian<quint64>(count, base + 8);
    qToLittleEndian<quint64>(quint64(layout.total), base + 16);
    qToLittleEndian<quint64>(quint64(stampBytes.size()), base + 32);
    std::memcpy(base + stampAt, stampBytes.constData(), std::size_t(stampBytes.size()));
    std::size_t r = 0, path = 0, name = 0;
    auto* paths = reinterpret_cast<char16_t*>(base + layout.paths);
    auto* names = reinterpret_cast<char16_t*>(base + layout.names);
    rows([&](const Row& row) {
        qToLittleEndian<qint64>(row.id, base + layout.ids + r * 8);
        qToLittleEndian<double>(row.mtime, base + layout.mtimes + r * 8);
        qToLittleEndian<qint64>(row.size, base + layout.sizes + r * 8);
        qToLittleEndian<quint64>(path, base + layout.pathAt + r * 8);
        qToLittleEndian<quint64>(name, base + layout.nameAt + r * 8);
        base[layout.kinds + r] = char(row.kind);
        std::memcpy(paths + path, row.path.utf16(), std::size_t(row.path.size()) * 2);
        path += std::size_t(row.path.size()) + 1;
        std::memcpy(names + name + 1, row.foldedName.utf16(), std::size_t(row.foldedName.size()) * 2);
        name += std::size_t(row.foldedName.size()) + 1;
        ++r;
    });
    qToLittleEndian<quint64>(path, base + layout.pathAt + r * 8);
    qToLittleEndian<quint64>(name, base + layout.nameAt + r * 8);
    qToLittleEndian<quint64>(checksum(base + checksumAt + 8, layout.total - checksumAt - 8), base + checksumAt);
    return bytes;
}

bool FileTable::view(const char* base, std::size_t size)
{
    if (size < headerBytes || size % 8 != 0)
        return false;
    const quint64 rows = qFromLittleEndian<quint64>(base + 8);
    if (rows > mostRows || Layout(rows, 0, 0).names > size)
        return false;
    const Layout counted(rows, 0, 0);
    const quint64 pathUnits = qFromLittleEndian<quint64>(base + counted.pathAt + rows * 8);
    const quint64 nameUnits = qFromLittleEndian<quint64>(base + counted.nameAt + rows * 8) + 1;
    if (pathUnits > mostUnits || nameUnits > mostUnits || Layout(rows, pathUnits, nameUnits).total != size)
        return false;
    const Layout layout(rows, pathUnits, nameUnits);
    m_rows = std::uint32_t(rows);
    m_ids = reinterpret_cast<const std::int64_t*>(base + layout.ids);
    m_mtimes = reinterpret_cast<const double*>(base + layout.mtimes);
    m_sizes = reinterpret_cast<const std::int64_t*>(base + layout.sizes);
    m_pathAt = reinterpret_cast<const std::uint64_t*>(base + layout.pathAt);
    m_nameAt = reinterpret_cast<const std::uint64_t*>(base + layout.nameAt);
    m_kinds = reinterpret_cast<const std::int8_t*>(base + layout.kinds);
    m_paths = reinterpret_cast<const char16_t*>(base + layout.paths);
    m_pathUnits = std::size_t(pathUnits);
    m_names = reinterpret_cast<const char16_t*>(base + layout.names);
    m_nameUnits = std::size_t(nameUnits);
    return true;
}

void FileTable::writeBeside(const QString& path, const QString& stamp) const
{
    const QByteArray stampBytes = stamp.toUtf8();
    if (stampBytes.isEmpty() || std::size_t(stampBytes.size()) > mostStamp)
        return;
    QByteArray bytes;
    try {
        bytes = encode(
            [&](const std::function<void(const Row&)>& visit) {
                forEach([&](std::uint32_t slot) {
                    visit({m_ids[slot], m_mtimes[slot], m_sizes[slot], m_kinds[slot], pathView(slot),
                           foldedNameView(slot)});
                });
            },
            stampBytes);
    } catch (const std::length_error&) {
        return;  // more than a copy holds: every search reads the index
    }
    writeReplacing(bytes, path, 0600, true, false);
}

std::unique_ptr<FileTable> FileTable::readBeside(const QString& path, const QString& stamp)
{
    return readBeside(path, &stamp, nullptr);
}

FileTable::Stamped FileTable::readBesideAnyStamp(const QString& path)
{
    Stamped read;
    read.table = readBeside(path, nullptr, &read.stamp);
    return read;
}

std::unique_ptr<FileTable> FileTable::readBeside(const QString& path, const QString* stamp, QString* held)
{
    // Replaced by a rename, never written in place: the mapping stays whole.
    auto file = MappedFile::open(path, true);
    if (!file || file->size() < headerBytes)
        return nullptr;
    const char* base = file->data();
    const std::size_t size = file->size();
    if (std::memcmp(base, magic, sizeof magic) != 0)
        return nullptr;
    const quint64 stampLength = qFromLittleEndian<quint64>(base + 32);
    if (stampLength == 0 || stampLength > mostStamp)
        return nullptr;
    const QByteArray stampBytes(base + stampAt, qsizetype(stampLength));
    if (stamp && stampBytes != stamp->toUtf8())
        return nullptr;
    if (qFromLittleEndian<quint64>(base + 16) != size || size % 8 != 0
        || qFromLittleEndian<quint64>(base + checksumAt) != checksum(base + checksumAt + 8, size - checksumAt - 8))
        return nullptr;
    auto table = std::make_unique<FileTable>();
    if (!table->view(base, size))
        return nullptr;
    table->m_mapping = std::move(file);
    if (held)
        *held = QString::fromUtf8(stampBytes);
    return table;
}
