// The SoundFont cutter on any bytes: nothing, or a file that cuts again to
// itself (every index renumbered the same way twice) and is no larger than
// its points and tables need.
#include "FuzzCheck.h"
#include "SoundFontSubset.h"

#include <cstdint>
#include <span>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const SoundFontPreset keep[] = {{0, 5}, {0, 9}, {128, 0}};
    const auto cut = SubsetSoundFont(std::span(data, size), keep);
    if (!cut)
        return 0;
    const auto again = SubsetSoundFont(*cut, keep);
    FUZZ_CHECK(again && *again == *cut);
    return 0;
}
