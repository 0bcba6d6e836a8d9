// The one memory block in which a searcher keeps every vector of a loaded
// index: the half-precision row matrix, a scratch block for 1,024 widened
// rows and one sign vector per row, all in a single anonymous mapping so that
// there is no per-row allocation. Filled by one thread before it is
// published; afterwards rows and sign vectors are only read, and the scratch
// block is used by one scoring pass at a time under `blockLock`.
#pragma once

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
    ~VectorStorage();
    VectorStorage(const VectorStorage&) = delete;
    VectorStorage& operator=(const VectorStorage&) = delete;

    const std::int64_t rows;
    std::uint16_t* const halves;    // rows × 768 half-precision values
    float* const block;             // blockRows × 768 single-precision values
    BinaryVector256* const binary;  // one sign vector per row
    std::mutex blockLock;
    void* const raw;
    const std::int64_t bytes;

private:
    VectorStorage(std::int64_t rows, void* raw, std::int64_t bytes);
};
