#include "lesson/task_sequence.h"

namespace tornavik::lesson {

namespace {

// A well-mixed 64-bit value from another (the finaliser of SplitMix64).
constexpr std::uint64_t mix(std::uint64_t z) {
    z += 0x9E3779B97F4A7C15ULL;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
}

// A permutation of 0 .. 2^bits - 1 (bits even) chosen by `key`: four rounds of a Feistel
// network over the two halves.
std::uint32_t permute(std::uint32_t x, unsigned bits, std::uint64_t key) {
    const unsigned half = bits / 2;
    const std::uint32_t mask = (1U << half) - 1U;
    std::uint32_t left = x >> half;
    std::uint32_t right = x & mask;
    for (std::uint64_t round = 0; round < 4; ++round) {
        const auto f = static_cast<std::uint32_t>(mix(key ^ (round << 56) ^ right)) & mask;
        const std::uint32_t next = left ^ f;
        left = right;
        right = next;
    }
    return (left << half) | right;
}

}  // namespace

std::int32_t lessonTask(std::int32_t code, std::int32_t base, std::int32_t low, std::int32_t high,
                        std::uint32_t index) {
    if (high < low) high = low;
    const auto count = static_cast<std::uint32_t>(high - low) + 1U;
    unsigned bits = 2;
    while ((1U << bits) < count)
        bits += 2;
    // Each run through the range in an order of its own.
    const std::uint64_t run = index / count;
    std::uint32_t at = index % count;
    const std::uint64_t seed =
        ((static_cast<std::uint64_t>(code) * 32U + static_cast<std::uint64_t>(base) % 32U) *
             65536U +
         static_cast<std::uint64_t>(low) % 65536U) *
            65536U +
        static_cast<std::uint64_t>(high) % 65536U;
    const std::uint64_t key = mix(seed ^ mix(run));
    // Walk the cycle of the permutation until it lands inside the range.
    do {
        at = permute(at, bits, key);
    } while (at >= count);
    return low + static_cast<std::int32_t>(at);
}

}  // namespace tornavik::lesson
