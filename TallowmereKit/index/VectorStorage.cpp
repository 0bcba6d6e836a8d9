// The anonymous mapping behind VectorStorage. See VectorStorage.h.
#include "index/VectorStorage.h"

#include <sys/mman.h>
#include <algorithm>
#include <cstring>
#include <limits>

namespace {

void* mapZeroed(std::int64_t bytes) {
    void* raw = mmap(nullptr, std::size_t(bytes), PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (raw == MAP_FAILED) return nullptr;
    // The scan reads the matrix end to end on every query: huge pages save
    // most of its page-table walks and the faults of filling it (advice
    // only; a kernel without transparent huge pages ignores it).
    (void)madvise(raw, std::size_t(bytes), MADV_HUGEPAGE);
    return raw;
}

} // namespace

std::int64_t VectorStorage::bytesFor(std::int64_t rows) {
    const std::int64_t perRow = rowBytes + binaryBytes;
    if (rows <= 0 || rows > (std::numeric_limits<std::int64_t>::max() - blockBytes) / perRow) return -1;
    return rows * perRow + blockBytes;
}

std::unique_ptr<VectorStorage> VectorStorage::create(std::int64_t rows) {
    const std::int64_t bytes = bytesFor(rows);
    if (bytes < 0) return nullptr;
    void* raw = mapZeroed(bytes);
    if (!raw) return nullptr;
    return std::unique_ptr<VectorStorage>(new VectorStorage(rows, rows, raw, bytes));
}

std::unique_ptr<VectorStorage> VectorStorage::growing(std::int64_t firstRows) {
    const std::int64_t capacity = std::max<std::int64_t>(firstRows, 1);
    const std::int64_t bytes = bytesFor(capacity);
    if (bytes < 0) return nullptr;
    void* raw = mapZeroed(bytes);
    if (!raw) return nullptr;
    return std::unique_ptr<VectorStorage>(new VectorStorage(0, capacity, raw, bytes));
}

std::unique_ptr<VectorStorage> VectorStorage::mapped(std::unique_ptr<VectorMatrixFile> file) {
    if (!file) return nullptr;
    void* raw = mapZeroed(blockBytes);
    if (!raw) return nullptr;
    std::unique_ptr<VectorStorage> storage(new VectorStorage(file->rows(), 0, raw, blockBytes));
    // Never written: scoring only reads the rows and the sign vectors.
    storage->halves = const_cast<std::uint16_t*>(file->halves());
    storage->binary = const_cast<BinaryVector256*>(file->binary());
    storage->block = static_cast<float*>(raw);
    storage->m_capacity = storage->rows;
    storage->m_file = std::move(file);
    return storage;
}

VectorStorage::VectorStorage(std::int64_t rows, std::int64_t capacity, void* raw, std::int64_t bytes)
    : rows(rows), m_capacity(capacity) {
    place(raw, bytes, capacity);
}

void VectorStorage::place(void* mapping, std::int64_t mappingBytes, std::int64_t rowCapacity) {
    raw = mapping;
    bytes = mappingBytes;
    m_capacity = rowCapacity;
    halves = static_cast<std::uint16_t*>(raw);
    // Row bytes are a multiple of 64, so the block and the sign vectors stay aligned.
    block = reinterpret_cast<float*>(static_cast<char*>(raw) + rowCapacity * rowBytes);
    binary = reinterpret_cast<BinaryVector256*>(static_cast<char*>(raw) + rowCapacity * rowBytes + blockBytes);
}

std::int64_t VectorStorage::appendRow() {
    if (m_file) return -1;
    if (rows == m_capacity) {
        const std::int64_t capacity = m_capacity <= std::numeric_limits<std::int64_t>::max() / 2 ? m_capacity * 2 : -1;
        const std::int64_t grown = bytesFor(capacity);
        if (grown < 0) return -1;
        void* moved = mremap(raw, std::size_t(bytes), std::size_t(grown), MREMAP_MAYMOVE);
        if (moved == MAP_FAILED) return -1;
        (void)madvise(moved, std::size_t(grown), MADV_HUGEPAGE);
        // The sign vectors move up past the new rows and the block; what
        // they leave behind becomes rows not yet appended.
        char* base = static_cast<char*>(moved);
        std::memmove(base + capacity * rowBytes + blockBytes, base + m_capacity * rowBytes + blockBytes,
                     std::size_t(rows * binaryBytes));
        place(moved, grown, capacity);
    }
    return rows++;
}

VectorStorage::~VectorStorage() { munmap(raw, std::size_t(bytes)); }
