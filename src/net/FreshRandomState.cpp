/*
 * Folds the clock's 64-bit count into 32 bits, the high half XORed onto the low, then XORs in one
 * random_device draw unless that throws.
 */
#include "FreshRandomState.h"

#include <chrono>
#include <random>

std::uint32_t FreshRandomState()
{
    const auto ticks = static_cast<std::uint64_t>(
        std::chrono::high_resolution_clock::now().time_since_epoch().count());
    std::uint32_t state =
        static_cast<std::uint32_t>(ticks) ^ static_cast<std::uint32_t>(ticks >> 32U);
    try {
        std::random_device device;
        state ^= device();
    } catch (const std::exception&) {
        // The clock alone still differs from game to game.
    }
    return state;
}
