// The anonymous mapping behind VectorStorage. See VectorStorage.h.
#include "index/VectorStorage.h"

#include <sys/mman.h>
#include <limits>

std::unique_ptr<VectorStorage> VectorStorage::create(std::int64_t rows) {
    if (rows <= 0) return nullptr;
    const std::int64_t perRow = rowBytes + binaryBytes;
    if (rows > (std::numeric_limits<std::int64_t>::max() - blockBytes) / perRow) return nullptr;
    const std::int64_t bytes = rows * perRow + blockBytes;
    void* raw = mmap(nullptr, std::size_t(bytes), PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (raw == MAP_FAILED) return nullptr;
    // The scan reads the matrix end to end on every query: huge pages save
    // most of its page-table walks and the faults of filling it (advice
    // only; a kernel without transparent huge pages ignores it).
    (void)madvise(raw, std::size_t(bytes), MADV_HUGEPAGE);
    return std::unique_ptr<VectorStorage>(new VectorStorage(rows, raw, bytes));
}

VectorStorage::VectorStorage(std::int64_t rows, void* raw, std::int64_t bytes)
    : rows(rows),
      halves(static_cast<std::uint16_t*>(raw)),
      // Row bytes are a multiple of 64, so the block and the sign vectors stay aligned.
      block(reinterpret_cast<float*>(static_cast<char*>(raw) + rows * rowBytes)),
      binary(reinterpret_cast<BinaryVector256*>(static_cast<char*>(raw) + rows * rowBytes + blockBytes)),
      raw(raw),
      bytes(bytes) {}

VectorStorage::~VectorStorage() { munmap(raw, std::size_t(bytes)); }
