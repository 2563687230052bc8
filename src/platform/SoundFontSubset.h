// A SoundFont 2 file cut down to a few of its presets: their instruments,
// the samples those play and nothing else, in a file of the same format.
// The synthesizer builds its tables for every preset a file holds, about
// 7 MB for a General MIDI set of 136, while the cues play four.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

struct SoundFontPreset {
    int nBank = 0;
    int nProgram = 0;
};

// The presets of `file` named in `keep` (the others are left out), with
// what they use; every zone, generator and modulator as it stands, each
// index renumbered. Nothing when `file` is no SoundFont 2 file this reads
// whole, or holds none of the presets.
std::optional<std::vector<std::uint8_t>> SubsetSoundFont(std::span<const std::uint8_t> file,
                                                         std::span<const SoundFontPreset> keep);
