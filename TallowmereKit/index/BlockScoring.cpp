// Half-to-float widening and row dot products, portable and F16C/AVX2.
#include "index/BlockScoring.h"

#include "index/ScanPool.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <thread>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#define BLOCKSCORING_X86 1
#endif

namespace BlockScoring {

float halfToFloat(uint16_t half)
{
    const uint32_t sign = uint32_t(half & 0x8000u) << 16;
    const uint32_t exponent = (half >> 10) & 0x1Fu;
    uint32_t mantissa = half & 0x3FFu;
    uint32_t bits;
    if (exponent == 0) {
        if (mantissa == 0) {
            bits = sign;
        } else {
            // Subnormal: shift the mantissa up until its leading one is implicit.
            int e = -1;
            do {
                ++e;
                mantissa <<= 1;
            } while ((mantissa & 0x400u) == 0);
            bits = sign | uint32_t(127 - 15 - e) << 23 | (mantissa & 0x3FFu) << 13;
        }
    } else if (exponent == 0x1F) {
        // NaNs come out quiet, as the F16C instruction makes them.
        bits = sign | 0x7F800000u | mantissa << 13 | (mantissa ? 0x400000u : 0u);
    } else {
        bits = sign | (exponent + 127 - 15) << 23 | mantissa << 13;
    }
    float value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

namespace {

void widenPortable(const uint16_t* halves, size_t count, float* out)
{
    for (size_t i = 0; i < count; ++i)
        out[i] = halfToFloat(halves[i]);
}

float dotPortable(const float* a, const float* b, size_t dimension)
{
    // Four running sums, as the vector path keeps lanes, so both paths round alike.
    float s0 = 0, s1 = 0, s2 = 0, s3 = 0;
    size_t i = 0;
    for (; i + 4 <= dimension; i += 4) {
        s0 += a[i] * b[i];
        s1 += a[i + 1] * b[i + 1];
        s2 += a[i + 2] * b[i + 2];
        s3 += a[i + 3] * b[i + 3];
    }
    for (; i < dimension; ++i)
        s0 += a[i] * b[i];
    return (s0 + s1) + (s2 + s3);
}

#if BLOCKSCORING_X86
__attribute__((target("avx2,f16c,fma"))) void widenAvx2(const uint16_t* halves, size_t count, float* out)
{
    size_t i = 0;
    for (; i + 16 <= count; i += 16) {
        const __m256i packed = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(halves + i));
        _mm256_storeu_ps(out + i, _mm256_cvtph_ps(_mm256_castsi256_si128(packed)));
        _mm256_storeu_ps(out + i + 8, _mm256_cvtph_ps(_mm256_extracti128_si256(packed, 1)));
    }
    for (; i < count; ++i)
        out[i] = halfToFloat(halves[i]);
}

__attribute__((target("avx2,f16c,fma"))) float dotAvx2(const float* a, const float* b, size_t dimension)
{
    __m256 s0 = _mm256_setzero_ps(), s1 = _mm256_setzero_ps();
    __m256 s2 = _mm256_setzero_ps(), s3 = _mm256_setzero_ps();
    size_t i = 0;
    for (; i + 32 <= dimension; i += 32) {
        s0 = _mm256_fmadd_ps(_mm256_loadu_ps(a + i), _mm256_loadu_ps(b + i), s0);
        s1 = _mm256_fmadd_ps(_mm256_loadu_ps(a + i + 8), _mm256_loadu_ps(b + i + 8), s1);
        s2 = _mm256_fmadd_ps(_mm256_loadu_ps(a + i + 16), _mm256_loadu_ps(b + i + 16), s2);
        s3 = _mm256_fmadd_ps(_mm256_loadu_ps(a + i + 24), _mm256_loadu_ps(b + i + 24), s3);
    }
    for (; i + 8 <= dimension; i += 8)
        s0 = _mm256_fmadd_ps(_mm256_loadu_ps(a + i), _mm256_loadu_ps(b + i), s0);
    const __m256 sum = _mm256_add_ps(_mm256_add_ps(s0, s1), _mm256_add_ps(s2, s3));
    __m128 half = _mm_add_ps(_mm256_castps256_ps128(sum), _mm256_extractf128_ps(sum, 1));
    half = _mm_add_ps(half, _mm_movehl_ps(half, half));
    half = _mm_add_ss(half, _mm_shuffle_ps(half, half, 1));
    float total = _mm_cvtss_f32(half);
    for (; i < dimension; ++i)
        total += a[i] * b[i];
    return total;
}

// Rows ahead of the one being scored whose cache lines are asked for early.
constexpr size_t prefetchRows = 4;

// Widening and multiplying in one pass, eight halves at a time straight from
// the matrix into four running sums: the same lanes, the same fused
// multiply-adds in the same order as widen + dotAvx2, so the same bits,
// without the round trip through the scratch block.
__attribute__((target("avx2,f16c,fma"))) void scoreRangeFused(const uint16_t* halves, size_t first, size_t last,
                                                              size_t dimension, const float* query, float* out)
{
    for (size_t r = first; r < last; ++r) {
        const uint16_t* row = halves + r * dimension;
        const char* ahead = reinterpret_cast<const char*>(row + prefetchRows * dimension);
        __m256 s0 = _mm256_setzero_ps(), s1 = _mm256_setzero_ps();
        __m256 s2 = _mm256_setzero_ps(), s3 = _mm256_setzero_ps();
        size_t i = 0;
        for (; i + 32 <= dimension; i += 32) {
            // 32 halves are one 64-byte line.
            _mm_prefetch(ahead + i * sizeof(uint16_t), _MM_HINT_T0);
            const __m128i* at = reinterpret_cast<const __m128i*>(row + i);
            s0 = _mm256_fmadd_ps(_mm256_cvtph_ps(_mm_loadu_si128(at)), _mm256_loadu_ps(query + i), s0);
            s1 = _mm256_fmadd_ps(_mm256_cvtph_ps(_mm_loadu_si128(at + 1)), _mm256_loadu_ps(query + i + 8), s1);
            s2 = _mm256_fmadd_ps(_mm256_cvtph_ps(_mm_loadu_si128(at + 2)), _mm256_loadu_ps(query + i + 16), s2);
            s3 = _mm256_fmadd_ps(_mm256_cvtph_ps(_mm_loadu_si128(at + 3)), _mm256_loadu_ps(query + i + 24), s3);
        }
        for (; i + 8 <= dimension; i += 8)
            s0 = _mm256_fmadd_ps(_mm256_cvtph_ps(_mm_loadu_si128(reinterpret_cast<const __m128i*>(row + i))),
                                 _mm256_loadu_ps(query + i), s0);
        const __m256 sum = _mm256_add_ps(_mm256_add_ps(s0, s1), _mm256_add_ps(s2, s3));
        __m128 half = _mm_add_ps(_mm256_castps256_ps128(sum), _mm256_extractf128_ps(sum, 1));
        half = _mm_add_ps(half, _mm_movehl_ps(half, half));
        half = _mm_add_ss(half, _mm_shuffle_ps(half, half, 1));
        float total = _mm_cvtss_f32(half);
        for (; i < dimension; ++i)
            total += halfToFloat(row[i]) * query[i];
        out[r] = std::isfinite(total) ? total : 0.0f;
    }
}
#endif

bool cpuHasAvx2()
{
#if BLOCKSCORING_X86
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx2") && __builtin_cpu_supports("f16c") && __builtin_cpu_supports("fma");
#else
    return false;
#endif
}

// Scores rows [first, last): fused on the vector path, else widening `chunk`
// rows at a time into `scratch`.
void scoreRange(Path path, const uint16_t* halves, size_t first, size_t last, size_t dimension,
                const float* query, float* out, float* scratch, size_t chunk)
{
#if BLOCKSCORING_X86
    if (path == Path::avx2) {
        scoreRangeFused(halves, first, last, dimension, query, out);
        return;
    }
#endif
    for (size_t start = first; start < last; start += chunk) {
        const size_t count = std::min(chunk, last - start);
        widen(path, halves + start * dimension, count * dimension, scratch);
        for (size_t r = 0; r < count; ++r) {
            const float value = dot(path, scratch + r * dimension, query, dimension);
            out[start + r] = std::isfinite(value) ? value : 0.0f;
        }
    }
}

} // namespace

Path bestPath()
{
    static const Path path = cpuHasAvx2() ? Path::avx2 : Path::portable;
    return path;
}

void widen(Path path, const uint16_t* halves, size_t count, float* out)
{
#if BLOCKSCORING_X86
    if (path == Path::avx2) {
        widenAvx2(halves, count, out);
        return;
    }
#endif
    (void)path;
    widenPortable(halves, count, out);
}

float dot(Path path, const float* a, const float* b, size_t dimension)
{
#if BLOCKSCORING_X86
    if (path == Path::avx2)
        return dotAvx2(a, b, dimension);
#endif
    (void)path;
    return dotPortable(a, b, dimension);
}

void scoreRows(const uint16_t* halves, size_t rows, size_t dimension, const float* query, float* out,
               float* scratch, size_t scratchRows, unsigned threads)
{
    scoreRows(bestPath(), halves, rows, dimension, query, out, scratch, scratchRows, threads);
}

void scoreRows(Path path, const uint16_t* halves, size_t rows, size_t dimension, const float* query,
               float* out, float* scratch, size_t scratchRows, unsigned threads)
{
    if (rows == 0 || dimension == 0 || scratchRows == 0)
        return;
    if (path == Path::avx2 && bestPath() != Path::avx2)
        path = Path::portable;
    ScanPool* pool = nullptr;
    if (threads == 0) {
        threads = 1;
        if (rows >= parallelRows) {
            pool = &ScanPool::shared();
            threads = pool->size();
        }
    } else if (threads > 1) {
        pool = &ScanPool::shared();
    }
    threads = unsigned(std::min<size_t>({threads, scratchRows, rows}));
    // Several parts per thread: a thread the system wakes late (a busy
    // machine, the process's own other threads) leaves its parts to the ones
    // already scanning instead of holding the whole scan up by one share.
    const unsigned parts =
        threads == 1 || !pool ? 1u : unsigned(std::min<size_t>({size_t(threads) * partsPerThread, scratchRows, rows}));

    // The portable path widens a slice small enough to stay in the core's own
    // cache while it is read back; each part owns scratchRows / parts rows
    // of the scratch block.
    constexpr size_t cacheRows = 32;
    const size_t slice = scratchRows / parts;
    const size_t chunk = std::max<size_t>(1, std::min(slice, cacheRows));
    if (parts == 1) {
        scoreRange(path, halves, 0, rows, dimension, query, out, scratch, chunk);
        return;
    }
    pool->run(parts, [&](unsigned t) {
        const size_t first = rows * t / parts, last = rows * (t + 1) / parts;
        scoreRange(path, halves, first, last, dimension, query, out, scratch + size_t(t) * slice * dimension, chunk);
    });
}

void prepareThreads(size_t rows)
{
    if (rows >= parallelRows)
        (void)ScanPool::shared();
}

} // namespace BlockScoring
