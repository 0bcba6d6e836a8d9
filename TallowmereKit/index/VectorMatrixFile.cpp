#include "index/VectorMatrixFile.h"

#include "Platform/WriteReplacing.h"

#include <QtEndian>
#include <cstring>

namespace {

// "TMVECTS" and a format byte, the row count, the total size, the stamp's
// length and the stamp (at most 64 bytes); then the arrays in order.
constexpr char magic[8] = {'T', 'M', 'V', 'E', 'C', 'T', 'S', '\1'};
constexpr std::size_t headerBytes = 8 + 8 + 8 + 8 + 64;
constexpr std::size_t alignment = 64;
constexpr std::int64_t mostRows = std::int64_t(1) << 32;

std::size_t aligned(std::size_t at) { return (at + alignment - 1) / alignment * alignment; }

struct Layout {
    std::size_t segments, files, modalities, setsScale, halves, binary, total;
    explicit Layout(std::int64_t rows) {
        const std::size_t n = std::size_t(rows);
        segments = aligned(headerBytes);
        files = aligned(segments + n * 8);
        modalities = aligned(files + n * 8);
        setsScale = aligned(modalities + n);
        halves = aligned(setsScale + n);
        binary = aligned(halves + n * std::size_t(Vectors::dimension) * 2);
        total = aligned(binary + n * sizeof(BinaryVector256));
    }
};

} // namespace

QString VectorMatrixFile::pathFor(const QString& indexFile) { return indexFile + QStringLiteral(".vectors"); }

void VectorMatrixFile::write(const QString& path, const QString& stamp, const Rows& rows) {
    const QByteArray stampBytes = stamp.toUtf8();
    const std::int64_t n = std::int64_t(rows.segments.size());
    if (stampBytes.isEmpty() || stampBytes.size() > 64 || n > mostRows || rows.files.size() != std::size_t(n)
        || rows.modalities.size() != std::size_t(n) || rows.setsScale.size() != std::size_t(n))
        return;
    const Layout layout(n);
    QByteArray bytes(qsizetype(layout.total), '\0');
    char* base = bytes.data();
    std::memcpy(base, magic, sizeof magic);
    qToLittleEndian<quint64>(quint64(n), base + 8);
    qToLittleEndian<quint64>(quint64(layout.total), base + 16);
    qToLittleEndian<quint64>(quint64(stampBytes.size()), base + 24);
    std::memcpy(base + 32, stampBytes.constData(), std::size_t(stampBytes.size()));
    if (n > 0) {
        std::memcpy(base + layout.segments, rows.segments.data(), std::size_t(n) * 8);
        std::memcpy(base + layout.files, rows.files.data(), std::size_t(n) * 8);
        for (std::int64_t r = 0; r < n; ++r) base[layout.modalities + std::size_t(r)] = char(rows.modalities[std::size_t(r)]);
        std::memcpy(base + layout.setsScale, rows.setsScale.data(), std::size_t(n));
        std::memcpy(base + layout.halves, rows.halves, std::size_t(n) * std::size_t(Vectors::dimension) * 2);
        std::memcpy(base + layout.binary, rows.binary, std::size_t(n) * sizeof(BinaryVector256));
    }
    writeReplacing(bytes, path, 0600, true);
}

std::unique_ptr<VectorMatrixFile> VectorMatrixFile::open(const QString& path, const QString& stamp) {
    return open(path, &stamp);
}

std::unique_ptr<VectorMatrixFile> VectorMatrixFile::openAnyStamp(const QString& path) { return open(path, nullptr); }

std::unique_ptr<VectorMatrixFile> VectorMatrixFile::open(const QString& path, const QString* stamp) {
    // Only the per-row arrays before the values are mapped at once (below):
    // the values are read by the scan alone, whose threads map their own
    // parts as they go. A file the page cache holds in small pages costs
    // the system a long time to map (17 ms on one thread for 160 MB), and
    // that time is spread over the scan's threads so.
    auto file = MappedFile::open(path, false);
    if (!file || file->size() < headerBytes) return nullptr;
    const char* base = file->data();
    if (std::memcmp(base, magic, sizeof magic) != 0) return nullptr;
    const quint64 rows = qFromLittleEndian<quint64>(base + 8);
    const quint64 stampLength = qFromLittleEndian<quint64>(base + 24);
    if (rows > quint64(mostRows) || stampLength == 0 || stampLength > 64) return nullptr;
    const QByteArray held(base + 32, qsizetype(stampLength));
    if (stamp && held != stamp->toUtf8()) return nullptr;
    const Layout layout{std::int64_t(rows)};
    if (qFromLittleEndian<quint64>(base + 16) != layout.total || file->size() != layout.total) return nullptr;
    file->populate(0, layout.halves);
    // Every modality must be one the index knows.
    const auto* modalities = reinterpret_cast<const std::uint8_t*>(base + layout.modalities);
    for (quint64 r = 0; r < rows; ++r)
        if (modalities[r] > std::uint8_t(Modality::audio)) return nullptr;
    std::unique_ptr<VectorMatrixFile> matrix(new VectorMatrixFile(std::move(file)));
    matrix->m_stamp = QString::fromUtf8(held);
    matrix->m_rows = std::int64_t(rows);
    matrix->m_segments = reinterpret_cast<const std::int64_t*>(base + layout.segments);
    matrix->m_files = reinterpret_cast<const std::int64_t*>(base + layout.files);
    matrix->m_modalities = modalities;
    matrix->m_setsScale = reinterpret_cast<const std::uint8_t*>(base + layout.setsScale);
    matrix->m_halves = reinterpret_cast<const std::uint16_t*>(base + layout.halves);
    matrix->m_binary = reinterpret_cast<const BinaryVector256*>(base + layout.binary);
    return matrix;
}
