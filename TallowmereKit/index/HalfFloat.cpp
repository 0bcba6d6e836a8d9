// Half-precision kernels: the portable bit-level conversions and the F16C/AVX2
// ones, compiled with per-function target attributes so that the rest of the
// build keeps portable flags. See HalfFloat.h.
#include "index/HalfFloat.h"

#include <cstring>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#define TALLOWMERE_X86 1
#endif

namespace {

// memcpy copies the representation without breaking the aliasing rules, which a pointer cast would
// do.
std::uint32_t bitsOf(float value) {
    std::uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

float floatOf(std::uint32_t bits) {
    float value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

} // namespace

namespace HalfFloat {

float toFloat(std::uint16_t half) {
    // The sign moves from bit 15 to bit 31. It is joined in as a bit in every case, so negative
    // zero keeps its sign.
    const std::uint32_t sign = std::uint32_t(half & 0x8000u) << 16;
    const std::uint32_t exponent = (half >> 10) & 0x1fu;
    const std::uint32_t mantissa = half & 0x3ffu;
    if (exponent == 0) {
        // Zero or subnormal: mantissa × 2^-24 is exact in single precision.
        return floatOf(sign | bitsOf(float(mantissa) * 0x1p-24f));
    }
    // The highest exponent marks infinity when the mantissa is 0 and NaN otherwise; the shift
    // keeps the NaN's payload bits.
    if (exponent == 31) return floatOf(sign | 0x7f800000u | (mantissa << 13));
    // The exponent bias changes from 15 to 127, hence 112, and the mantissa grows from 10 to 23
    // bits. For 0x3c00 the exponent 15 becomes 127, which gives 1.0.
    return floatOf(sign | ((exponent + 112) << 23) | (mantissa << 13));
}

std::uint16_t fromFloat(float value) {
    std::uint32_t bits = bitsOf(value);
    const std::uint32_t sign = bits & 0x80000000u;
    bits ^= sign;
    std::uint16_t half;
    // Exponent field 143 stands for 2^16, beyond the largest finite half, 65504.
    if (bits >= (143u << 23)) {
        // |value| ≥ 65536, infinity or NaN (65520 to 65536 overflow below).
        half = bits > 0x7f800000u ? std::uint16_t(0x7e00u | ((bits >> 13) & 0x3ffu)) : std::uint16_t(0x7c00u);
    } else if (bits < (113u << 23)) {
        // Below the smallest normal half: let the FPU round at the subnormal
        // step by adding a magic number whose ulp is 2^-24.
        const std::uint32_t magic = 126u << 23;
        // The magic number is 0.5. After the addition the low bits count steps of 2^-24, so 3 ×
        // 2^-24 gives 3. Rounding up to 1024 steps gives 0x400, which is correctly the smallest
        // normal half. This relies on the FPU's default rounding to nearest.
        half = std::uint16_t(bitsOf(floatOf(bits) + floatOf(magic)) - magic);
    } else {
        const std::uint32_t odd = (bits >> 13) & 1u;
        // The unsigned sum wraps around to subtract 112 from the exponent. A tie carries only if
        // the last kept bit is odd: 1 + 2^-11 gives 0x3c00, while 1 + 3 × 2^-11 gives 0x3c02. A
        // carry may run into the exponent, and so 65520 becomes infinity, 0x7c00.
        bits += (std::uint32_t(15 - 127) << 23) + 0xfffu + odd; // round to nearest even
        half = std::uint16_t(bits >> 13);
    }
    return std::uint16_t(half | (sign >> 16));
}

void widenPortable(const std::uint16_t* halves, float* floats, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) floats[i] = toFloat(halves[i]);
}

void narrowPortable(const float* floats, std::uint16_t* halves, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) halves[i] = fromFloat(floats[i]);
}

#ifdef TALLOWMERE_X86

// The processor is asked once and the answer kept. Both features are required because the kernels
// below are compiled for both.
bool acceleratedAvailable() {
    static const bool available = [] {
        __builtin_cpu_init();
        return __builtin_cpu_supports("avx2") && __builtin_cpu_supports("f16c");
    }();
    return available;
}

// Call this only when acceleratedAvailable() is true, since other processors can't execute its
// instructions. The buffers need no alignment. For a count of 45 the loops take 32, 8 and 5
// values, so nothing past the end is read or written.
__attribute__((target("avx2,f16c"))) void widenAccelerated(const std::uint16_t* halves, float* floats,
                                                            std::size_t count) {
    std::size_t i = 0;
    for (; i + 32 <= count; i += 32) {
        const __m256i a = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(halves + i));
        const __m256i b = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(halves + i + 16));
        // Each register holds 16 halves, but one conversion takes 8, so the lower and upper 128
        // bits are widened separately and stored in order.
        _mm256_storeu_ps(floats + i, _mm256_cvtph_ps(_mm256_castsi256_si128(a)));
        _mm256_storeu_ps(floats + i + 8, _mm256_cvtph_ps(_mm256_extracti128_si256(a, 1)));
        _mm256_storeu_ps(floats + i + 16, _mm256_cvtph_ps(_mm256_castsi256_si128(b)));
        _mm256_storeu_ps(floats + i + 24, _mm256_cvtph_ps(_mm256_extracti128_si256(b, 1)));
    }
    for (; i + 8 <= count; i += 8) {
        const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(halves + i));
        _mm256_storeu_ps(floats + i, _mm256_cvtph_ps(a));
    }
    for (; i < count; ++i) floats[i] = toFloat(halves[i]);
}

__attribute__((target("avx2,f16c"))) void narrowAccelerated(const float* floats, std::uint16_t* halves,
                                                             std::size_t count) {
    std::size_t i = 0;
    for (; i + 8 <= count; i += 8) {
        // The rounding mode is given explicitly, so ties go to even as in fromFloat(), which
        // handles the last count % 8 values.
        const __m128i packed = _mm256_cvtps_ph(_mm256_loadu_ps(floats + i), _MM_FROUND_TO_NEAREST_INT);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(halves + i), packed);
    }
    for (; i < count; ++i) halves[i] = fromFloat(floats[i]);
}

#else

// Without x86 the accelerated names still exist and do the portable work, so callers need no
// condition of their own.
bool acceleratedAvailable() { return false; }
void widenAccelerated(const std::uint16_t* halves, float* floats, std::size_t count) {
    widenPortable(halves, floats, count);
}
void narrowAccelerated(const float* floats, std::uint16_t* halves, std::size_t count) {
    narrowPortable(floats, halves, count);
}

#endif

void widen(const std::uint16_t* halves, float* floats, std::size_t count) {
    if (acceleratedAvailable()) widenAccelerated(halves, floats, count);
    else widenPortable(halves, floats, count);
}

void narrow(const float* floats, std::uint16_t* halves, std::size_t count) {
    if (acceleratedAvailable()) narrowAccelerated(floats, halves, count);
    else narrowPortable(floats, halves, count);
}

} // namespace HalfFloat
