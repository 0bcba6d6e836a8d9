// The one memory block in which a searcher keeps every vector of a loaded
// index: the half-precision row matrix, a scratch block for 1,024 widened
// rows and one sign vector per row, all in a single anonymous mapping so that
// there is no per-row allocation. Made for a known row count, or growing row
// by row for a load that does not count its rows first (the mapping doubles
// with mremap, which moves pages rather than bytes; only the sign vectors,
// 2 % of a row, are moved up). Filled by one thread before it is published;
// afterwards rows and sign vectors are only read, and the scratch block is
// used by one scoring pass at a time under `blockLock`.
#pragma once

#include "index/VectorMatrixFile.h"
#include "index/Vectors.h"

#include <cstdint>
#include <memory>
#include <mutex>

class VectorStorage {
public:
    static constexpr std::int64_t rowBytes = std::int64_t(Vectors::dimension) * 2;
    static constexpr std::int64_t blockRows = 1024;
    static constexpr std::int64_t blockBytes = blockRows * Vectors::dimension * std::int64_t(sizeof(float));
    static constexpr std::int64_t binaryBytes = sizeof(BinaryVector256);

    // Nothing for a row count of zero or less, one whose size does not fit,
    // or when the mapping cannot be made. The mapping starts zero-filled.
    static std::unique_ptr<VectorStorage> create(std::int64_t rows);
    // No rows yet, room for `firstRows` (at least 1); appendRow() adds them.
    // Nothing when the mapping cannot be made.
    static std::unique_ptr<VectorStorage> growing(std::int64_t firstRows = 1024);
    // The rows where `file` maps them (read-only; appendRow() refuses): only
    // the scratch block is made. Nothing when that mapping cannot be made.
    static std::unique_ptr<VectorStorage> mapped(std::unique_ptr<VectorMatrixFile> file);
    ~VectorStorage();
    VectorStorage(const VectorStorage&) = delete;
    VectorStorage& operator=(const VectorStorage&) = delete;

    // The mapping's size for `rows` rows, or -1 when it does not fit.
    static std::int64_t bytesFor(std::int64_t rows);
    // Adds a row (its half-precision values and sign vector for the caller
    // to write) and returns its number, or -1 when the mapping cannot grow
    // (every row so far is kept). May move the areas: read the pointers
    // below again after a call.
    std::int64_t appendRow();

    // Read-only for everyone but appendRow().
    std::int64_t rows;
    std::uint16_t* halves;    // rows × 768 half-precision values
    float* block;             // blockRows × 768 single-precision values
    BinaryVector256* binary;  // one sign vector per row
    std::mutex blockLock;
    void* raw;
    std::int64_t bytes;

private:
    VectorStorage(std::int64_t rows, std::int64_t capacity, void* raw, std::int64_t bytes);
    void place(void* mapping, std::int64_t mappingBytes, std::int64_t rowCapacity);

    std::int64_t m_capacity;
    std::unique_ptr<VectorMatrixFile> m_file;
};
