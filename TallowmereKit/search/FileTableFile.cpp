#include <chrono>
#include <cstdio>
// The file table's copy beside an index ("index.sqlite.files"). See FileTable.h.
//
// Layout, little-endian, every part 8-byte aligned:
//   "TMFILES" and a format byte; the row count; the total size; the checksum
//   of everything after the checksum; the stamp's length and the stamp (at
//   most 64 bytes); then per row the id (rising), the modification time, the
//   size, the path's length in UTF-16 units and the kind (-1: none), array by
//   array; then every path's UTF-16 units, each followed by a NUL.
#include "search/FileTable.h"

#include "Platform/WriteReplacing.h"

#include "Platform/MappedFile.h"

#include <QtEndian>
#include <algorithm>
#include <bit>
#include <cstring>
#include <new>

namespace {

static_assert(std::endian::native == std::endian::little, "the arrays are copied as they lie in the file");

constexpr char magic[8] = {'T', 'M', 'F', 'I', 'L', 'E', 'S', '\1'};
constexpr std::size_t checksumAt = 24;
constexpr std::size_t stampAt = 40;
constexpr std::size_t mostStamp = 64;
constexpr std::size_t headerBytes = stampAt + mostStamp;
constexpr std::uint64_t mostRows = std::uint64_t(1) << 31;
constexpr std::uint64_t mostUnits = std::uint64_t(1) << 40;

std::size_t aligned(std::size_t at) { return (at + 7) / 8 * 8; }

// Strings that are parts of one block of UTF-16 units: one allocation for
// thousands of paths instead of one each. Every part holds a reference to the
// block, so a copy of it kept anywhere keeps the block alive, and each is
// followed by a NUL in the block, as a string of its own would be. A part is
// copied before it is changed while others share the block.
class SharedUnits {
public:
    explicit SharedUnits(qsizetype units)
    {
        auto [header, data] = QTypedArrayData<char16_t>::allocate(std::max<qsizetype>(units, 1));
        if (!header)
            throw std::bad_alloc();
        m_block = QString::DataPointer(header, data, 0);
    }
    char16_t* data() { return m_block.data(); }
    QString part(qsizetype at, qsizetype length)
    {
        m_block.d_ptr()->ref();
        return QString(QString::DataPointer(m_block.d_ptr(), m_block.data() + at, length));
    }

private:
    QString::DataPointer m_block;
};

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

std::uint64_t FileTable::besideChecksum(const char* bytes, std::size_t length) { return checksum(bytes, length); }

QString FileTable::pathBeside(const QString& indexFile) { return indexFile + QStringLiteral(".files"); }

void FileTable::writeBeside(const QString& path, const QString& stamp) const
{
    const QByteArray stampBytes = stamp.toUtf8();
    if (stampBytes.isEmpty() || std::size_t(stampBytes.size()) > mostStamp)
        return;
    std::uint64_t rows = 0, units = 0;
    forEach([&](std::uint32_t slot) {
        ++rows;
        units += std::uint64_t(m_path[slot].size()) + 1;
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
        std::memcpy(base + layout.units + unit * 2, text.constData(), std::size_t(text.size()) * 2);
        unit += std::size_t(text.size()) + 1;
        ++row;
    });
    qToLittleEndian<quint64>(checksum(base + checksumAt + 8, layout.total - checksumAt - 8), base + checksumAt);
    writeReplacing(bytes, path, 0600, true, false);
}

std::unique_ptr<FileTable> FileTable::readBeside(const QString& path, const QString& stamp)
{
    // Replaced by a rename, never written in place: the mapping stays whole.
    const auto file = MappedFile::open(path, true);
    if (!file || file->size() < headerBytes)
        return nullptr;
    const char* base = file->data();
    const std::size_t size = file->size();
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
    const std::size_t n = std::size_t(rows);
    const auto* ids = reinterpret_cast<const std::int64_t*>(base + counted.ids);
    const auto* lengths = reinterpret_cast<const std::uint32_t*>(base + counted.lengths);
    const auto* kinds = reinterpret_cast<const std::int8_t*>(base + counted.kinds);
    std::uint64_t units = 0;
    for (std::size_t r = 0; r < n; ++r) {
        units += std::uint64_t(lengths[r]) + 1;
        if ((r > 0 && ids[r] <= ids[r - 1]) || kinds[r] < -1 || kinds[r] > std::int8_t(FileKind::code))
            return nullptr;
    }
    const Layout layout(rows, units);
    if (units > mostUnits || layout.total != size)
        return nullptr;
    const auto* pathUnits = reinterpret_cast<const char16_t*>(base + layout.units);

    auto table = std::make_unique<FileTable>();
    table->m_id.assign(ids, ids + n);
    table->m_mtime.assign(reinterpret_cast<const double*>(base + layout.mtimes),
                          reinterpret_cast<const double*>(base + layout.mtimes) + n);
    table->m_size.assign(reinterpret_cast<const std::int64_t*>(base + layout.sizes),
                         reinterpret_cast<const std::int64_t*>(base + layout.sizes) + n);
    table->m_kind.assign(kinds, kinds + n);
    table->m_live.assign(n, true);
    table->m_slotOf.reserve(n);
    for (std::size_t r = 0; r < n; ++r)
        table->m_slotOf.emplace(ids[r], std::uint32_t(r));
    // The paths: one block, as the file holds them.
    SharedUnits paths{qsizetype(units)};
    std::memcpy(paths.data(), pathUnits, std::size_t(units) * 2);
    // The folded names: one block that is also the joined names (each name
    // after a NUL, and a NUL at the end).
    std::size_t unit = 0, nameUnits = 0;
    for (std::size_t r = 0; r < n; ++r) {
        const QStringView text(pathUnits + unit, qsizetype(lengths[r]));
        if (pathUnits[unit + lengths[r]] != u'\0')
            return nullptr;
        nameUnits += std::size_t(text.size() - (text.lastIndexOf(u'/') + 1)) + 1;
        unit += std::size_t(lengths[r]) + 1;
    }
    SharedUnits names{qsizetype(nameUnits + 1)};
    table->m_path.reserve(n);
    table->m_foldedName.reserve(n);
    table->m_nameStart.reserve(n);
    unit = 0;
    std::size_t at = 0;
    char16_t* folded = names.data();
    for (std::size_t r = 0; r < n; ++r) {
        const qsizetype length = qsizetype(lengths[r]);
        table->m_path.push_back(paths.part(qsizetype(unit), length));
        const QStringView text(pathUnits + unit, length);
        const QStringView name = text.mid(text.lastIndexOf(u'/') + 1);
        table->m_nameStart.push_back(qsizetype(at));
        folded[at] = u'\0';
        foldInto(name, folded + at + 1);
        table->m_foldedName.push_back(names.part(qsizetype(at + 1), name.size()));
        at += std::size_t(name.size()) + 1;
        unit += std::size_t(length) + 1;
    }
    folded[at] = u'\0';
    table->m_joinedNames = names.part(0, qsizetype(at));
    table->m_joined = true;
    return table;
}
