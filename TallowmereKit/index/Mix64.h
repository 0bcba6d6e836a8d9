// Two fixed 64-bit mixing steps, shared by the built-in embedders' hashing
// and the file table copy's checksum. Both must stay exactly as they are:
// stored vectors and copies on disk depend on every bit of them.
#pragma once

#include <cstdint>

namespace Mix64 {

// MurmurHash3's 64-bit finaliser: every input bit reaches every output bit,
// and the map is invertible.
constexpr std::uint64_t finalize(std::uint64_t value)
{
    value ^= value >> 33;
    value *= 0xff51afd7ed558ccdULL;
    value ^= value >> 33;
    value *= 0xc4ceb9fe1a85ec53ULL;
    value ^= value >> 33;
    return value;
}

// One step of SplitMix64: advances `state` and gives the next value of its
// stream.
constexpr std::uint64_t splitMix(std::uint64_t& state)
{
    std::uint64_t z = (state += 0x9e3779b97f4a7c15ULL);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    return z ^ (z >> 31);
}

} // namespace Mix64
