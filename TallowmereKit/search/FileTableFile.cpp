// The file table's copy beside an index ("index.sqlite.files"). See FileTable.h.
//
// Layout, little-endian, every part 8-byte aligned:
//   "TMFILES" and a format byte; the row count; the total size; the checksum
//   of everything after the checksum; the stamp's length and the stamp (at
//   most 64 bytes); then per row the id, the modification time, the size, the
//   path's length in UTF-16 units and the kind (-1: none), array by array;
//   then every path's UTF-16 units one after the other.
#include "search/FileTable.h"

#include "Platform/WriteReplacing.h"

#include <QFile>
#include <QtEndian>
#include <bit>
#include <cstring>
#include <limits>

namespace {

constexpr char magic[8] = {'T', 'M', 'F', 'I', 'L', 'E', 'S', '\1'};
constexpr std::size_t checksumAt = 24;
constexpr std::size_t stampAt = 40;
constexpr std::size_t mostStamp = 64;
constexpr std::size_t headerBytes = stampAt + mostStamp;
constexpr std::uint64_t mostRows = std::uint64_t(1) << 31;
constexpr std::uint64_t mostUnits = std::uint64_t(1) << 40;

std::size_t aligned(std::size_t at) { return (at + 7) / 8 * 8; }

struct Layout {
    std::size_t ids, mtimes, sizes, lengths, kinds, units, total;
    Layout(std::uint64_t rows, std::uint64_t pathUnits)
    {
        const std::size_t n = std::size_t(rows);
        ids = headerBytes;
        mtimes = ids + n * 8;
        sizes = mtimes + n * 8;
        lengths = sizes + n * 8;
        kinds = aligned(lengths + n * 4);
        units = aligned(kinds + n);
        total = aligned(units + std::size_t(pathUnits) * 2);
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

QString FileTable::pathBeside(const QString& indexFile) { return indexFile + QStringLiteral(".files"); }

void FileTable::writeBeside(const QString& path, const QString& stamp) const
{
    const QByteArray stampBytes = stamp.toUtf8();
    if (stampBytes.isEmpty() || std::size_t(stampBytes.size()) > mostStamp)
        return;
    std::uint64_t rows = 0, units = 0;
    forEach([&](std::uint32_t slot) {
        ++rows;
        units += std::uint64_t(m_path[slot].size());
    });
    if (rows > mostRows || units > mostUnits)
        return;
    const Layout layout(rows, units);
    QByteArray bytes(qsizetype(layout.total), '\0');
    char* base = bytes.data();
    std::memcpy(base, magic, sizeof magic);
    qToLittleEndian<quint64>(rows, base + 8);
    qToLittleEndian<quint64>(quint64(layout.total), base + 16);
    qToLittleEndian<quint64>(quint64(stampBytes.size()), base + 32);
    std::memcpy(base + stampAt, stampBytes.constData(), std::size_t(stampBytes.size()));
    std::size_t row = 0, unit = 0;
    forEach([&](std::uint32_t slot) {
        qToLittleEndian<qint64>(m_id[slot], base + layout.ids + row * 8);
        qToLittleEndian<double>(m_mtime[slot], base + layout.mtimes + row * 8);
        qToLittleEndian<qint64>(m_size[slot], base + layout.sizes + row * 8);
        const QString& text = m_path[slot];
        qToLittleEndian<quint32>(quint32(text.size()), base + layout.lengths + row * 4);
        base[layout.kinds + row] = char(m_kind[slot]);
        qToLittleEndian<char16_t>(reinterpret_cast<const char16_t*>(text.constData()), text.size(),
                                  base + layout.units + unit * 2);
        unit += std::size_t(text.size());
        ++row;
    });
    qToLittleEndian<quint64>(checksum(base + checksumAt + 8, layout.total - checksumAt - 8), base + checksumAt);
    writeReplacing(bytes, path, 0600, true, false);
}

std::unique_ptr<FileTable> FileTable::readBeside(const QString& path, const QString& stamp)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.size() < qint64(headerBytes))
        return nullptr;
    const QByteArray bytes = file.readAll();
    if (bytes.size() < qsizetype(headerBytes))
        return nullptr;
    const char* base = bytes.constData();
    const std::size_t size = std::size_t(bytes.size());
    if (std::memcmp(base, magic, sizeof magic) != 0)
        return nullptr;
    const QByteArray stampBytes = stamp.toUtf8();
    const quint64 stampLength = qFromLittleEndian<quint64>(base + 32);
    if (stampLength != quint64(stampBytes.size()) || stampLength > mostStamp
        || std::memcmp(base + stampAt, stampBytes.constData(), std::size_t(stampLength)) != 0)
        return nullptr;
    const quint64 rows = qFromLittleEndian<quint64>(base + 8);
    const quint64 total = qFromLittleEndian<quint64>(base + 16);
    if (rows > mostRows || total != size || size % 8 != 0
        || qFromLittleEndian<quint64>(base + checksumAt) != checksum(base + checksumAt + 8, size - checksumAt - 8))
        return nullptr;
    // The paths' units must fill the rest of the file exactly.
    const Layout counted(rows, 0);
    if (counted.units > size)
        return nullptr;
    std::uint64_t units = 0;
    for (std::size_t r = 0; r < rows; ++r)
        units += qFromLittleEndian<quint32>(base + counted.lengths + r * 4);
    const Layout layout(rows, units);
    if (units > mostUnits || layout.total != size)
        return nullptr;
    auto table = std::make_unique<FileTable>();
    const std::size_t n = std::size_t(rows);
    table->m_slotOf.reserve(n);
    table->m_id.reserve(n);
    table->m_path.reserve(n);
    table->m_foldedName.reserve(n);
    table->m_kind.reserve(n);
    table->m_mtime.reserve(n);
    table->m_size.reserve(n);
    table->m_live.reserve(n);
    std::size_t unit = 0;
    for (std::size_t r = 0; r < n; ++r) {
        const std::int64_t id = qFromLittleEndian<qint64>(base + layout.ids + r * 8);
        const auto kind = std::int8_t(base[layout.kinds + r]);
        const auto length = qsizetype(qFromLittleEndian<quint32>(base + layout.lengths + r * 4));
        if (kind < -1 || kind > std::int8_t(FileKind::code) || table->m_slotOf.contains(id))
            return nullptr;
        QString text(length, Qt::Uninitialized);
        qFromLittleEndian<char16_t>(base + layout.units + unit * 2, length,
                                    reinterpret_cast<char16_t*>(text.data()));
        unit += std::size_t(length);
        table->add(id, kind < 0 ? std::nullopt : std::optional(FileKind(kind)),
                   qFromLittleEndian<double>(base + layout.mtimes + r * 8), std::move(text),
                   qFromLittleEndian<qint64>(base + layout.sizes + r * 8));
    }
    table->joinNames();
    return table;
}
