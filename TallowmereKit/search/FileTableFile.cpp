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
// A copy of another format is never read, whatever its checksum: the
// reader reads the index and writes the copy anew in its own format. (A
// program of format 2, whose checksum was a slower one, does the same with
// this one's copies.)
#include "search/FileTable.h"

#include "index/Mix64.h"
#include "Platform/MappedFile.h"
#include "Platform/WriteReplacing.h"

#include <QtEndian>
#include <algorithm>
#include <bit>
#include <cstring>
#include <iterator>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace {

static_assert(std::endian::native == std::endian::little, "the arrays are copied as they lie in the file");

constexpr char magic[8] = {'T', 'M', 'F', 'I', 'L', 'E', 'S', '\3'};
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

// The checksum of `bytes` (a multiple of 8 long). Eight 64-bit lanes take
// one word each of every 64-byte stripe: a lane adds the product of its
// word's two halves, each mixed with a key of the lane and of the stripe's
// place in its 1 KiB block, and its neighbour adds the word itself; every
// block ends with an invertible scramble of each lane. One word changed
// always moves its neighbour lane (by the change itself, which nothing
// after undoes); any change, a bit or words moved, changes the sum but for
// a chance of about one in 2^64. Not proof against someone who means to
// fool it; the file is the user's own, mode 0600. With AVX2 the lanes are
// two vectors, a pass at about the speed memory is read; the portable form
// gives the same sum.
constexpr std::size_t lanes = 8;
constexpr std::size_t stripeBytes = lanes * 8;
constexpr std::size_t stripesPerBlock = 16;
constexpr std::size_t blockBytes = stripeBytes * stripesPerBlock;
constexpr std::uint64_t scrambleFactor = 0x9E3779B1u;  // odd: the product is invertible
constexpr std::size_t prefetchAhead = 8 * 1024;

struct SumKeys {
    std::uint64_t stripe[stripesPerBlock][lanes];
    std::uint64_t scramble[lanes];
    std::uint64_t start[lanes];
};

constexpr SumKeys sumKeys = [] {
    SumKeys keys{};
    std::uint64_t state = 0x544D46494C455333ull;
    for (auto& stripe : keys.stripe)
        for (std::uint64_t& key : stripe)
            key = Mix64::splitMix(state);
    for (std::uint64_t& key : keys.scramble)
        key = Mix64::splitMix(state);
    for (std::uint64_t& key : keys.start)
        key = Mix64::splitMix(state);
    return keys;
}();

// The lanes folded into the sum, each through an invertible mix.
std::uint64_t finish(const std::uint64_t (&lane)[lanes], std::size_t length)
{
    std::uint64_t h = std::uint64_t(length) * 0x9E3779B97F4A7C15ull;
    for (const std::uint64_t value : lane) {
        h = Mix64::finalize(h ^ value);
    }
    return h;
}

void foldPortable(std::uint64_t (&lane)[lanes], const char* stripe, const std::uint64_t* key)
{
    for (std::size_t i = 0; i < lanes; ++i) {
        const std::uint64_t word = qFromLittleEndian<quint64>(stripe + i * 8);
        const std::uint64_t mixed = word ^ key[i];
        lane[i ^ 1] += word;
        lane[i] += (mixed & 0xFFFFFFFFu) * (mixed >> 32);
    }
}

std::uint64_t checksumPortable(const char* bytes, std::size_t length)
{
    std::uint64_t lane[lanes];
    std::copy(std::begin(sumKeys.start), std::end(sumKeys.start), lane);
    std::size_t at = 0;
    for (; at + blockBytes <= length; at += blockBytes) {
        for (std::size_t s = 0; s < stripesPerBlock; ++s)
            foldPortable(lane, bytes + at + s * stripeBytes, sumKeys.stripe[s]);
        for (std::size_t i = 0; i < lanes; ++i) {
            std::uint64_t value = lane[i];
            value ^= value >> 47;
            value ^= sumKeys.scramble[i];
            lane[i] = value * scrambleFactor;
        }
    }
    // The last block's stripes; the last stripe's missing words are zeros
    // (the length, folded in at the end, tells the two apart).
    std::size_t s = 0;
    for (; at + stripeBytes <= length; at += stripeBytes, ++s)
        foldPortable(lane, bytes + at, sumKeys.stripe[s]);
    if (at < length) {
        char last[stripeBytes] = {};
        std::memcpy(last, bytes + at, length - at);
        foldPortable(lane, last, sumKeys.stripe[s]);
    }
    return finish(lane, length);
}

#if defined(__x86_64__)
bool hasAvx2()
{
    static const bool avx2 = [] {
        __builtin_cpu_init();
        return __builtin_cpu_supports("avx2") != 0;
    }();
    return avx2;
}

__attribute__((target("avx2"))) inline __m256i loadWords(const void* at)
{
    return _mm256_loadu_si256(static_cast<const __m256i*>(at));
}

// foldPortable on four lanes.
__attribute__((target("avx2"))) inline __m256i foldWide(__m256i lane, __m256i words, __m256i key)
{
    const __m256i mixed = _mm256_xor_si256(words, key);
    // Each pair of neighbour lanes trades words.
    const __m256i traded = _mm256_shuffle_epi32(words, _MM_SHUFFLE(1, 0, 3, 2));
    return _mm256_add_epi64(lane, _mm256_add_epi64(traded, _mm256_mul_epu32(mixed, _mm256_srli_epi64(mixed, 32))));
}

// foldPortable on lanes 0-3 (`low`) and 4-7 (`high`).
__attribute__((target("avx2"))) inline void foldWide(__m256i& low, __m256i& high, const char* stripe,
                                                     const std::uint64_t* key)
{
    low = foldWide(low, loadWords(stripe), loadWords(key));
    high = foldWide(high, loadWords(stripe + 32), loadWords(key + 4));
}

__attribute__((target("avx2"))) inline __m256i scrambleWide(__m256i lane, const std::uint64_t* key)
{
    lane = _mm256_xor_si256(lane, _mm256_srli_epi64(lane, 47));
    lane = _mm256_xor_si256(lane, loadWords(key));
    // The 64-bit product with a 32-bit factor, from its two 32-bit halves.
    const __m256i factor = _mm256_set1_epi64x(std::int64_t(scrambleFactor));
    return _mm256_add_epi64(_mm256_mul_epu32(lane, factor),
                            _mm256_slli_epi64(_mm256_mul_epu32(_mm256_srli_epi64(lane, 32), factor), 32));
}

__attribute__((target("avx2"))) std::uint64_t checksumWide(const char* bytes, std::size_t length)
{
    __m256i low = loadWords(sumKeys.start), high = loadWords(sumKeys.start + 4);
    std::size_t at = 0;
    for (; at + blockBytes <= length; at += blockBytes) {
        // A pass over a copy the page cache holds waits on memory: asking
        // for the block 8 KiB ahead makes it about a quarter shorter.
        if (at + prefetchAhead + blockBytes <= length)
            for (std::size_t line = 0; line < blockBytes; line += 64)
                _mm_prefetch(bytes + at + prefetchAhead + line, _MM_HINT_T0);
        for (std::size_t s = 0; s < stripesPerBlock; ++s)
            foldWide(low, high, bytes + at + s * stripeBytes, sumKeys.stripe[s]);
        low = scrambleWide(low, sumKeys.scramble);
        high = scrambleWide(high, sumKeys.scramble + 4);
    }
    std::size_t s = 0;
    for (; at + stripeBytes <= length; at += stripeBytes, ++s)
        foldWide(low, high, bytes + at, sumKeys.stripe[s]);
    if (at < length) {
        char last[stripeBytes] = {};
        std::memcpy(last, bytes + at, length - at);
        foldWide(low, high, last, sumKeys.stripe[s]);
    }
    std::uint64_t lane[lanes];
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(lane), low);
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(lane + 4), high);
    return finish(lane, length);
}
#endif

std::uint64_t checksum(const char* bytes, std::size_t length)
{
#if defined(__x86_64__)
    if (hasAvx2())
        return checksumWide(bytes, length);
#endif
    return checksumPortable(bytes, length);
}

} // namespace

std::uint64_t FileTable::besideChecksum(const char* bytes, std::size_t length) { return checksum(bytes, length); }

std::uint64_t FileTable::besideChecksumPortable(const char* bytes, std::size_t length)
{
    return checksumPortable(bytes, length);
}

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
