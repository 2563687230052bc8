// SoundFonts held in memory, read by FluidSynth through a SoundFont loader
// whose file functions serve them: the cues' cut-down SoundFont is made in
// memory and never written to a file.
#pragma once

#include "FluidSynthLibrary.h"

#include <cstdint>
#include <string>
#include <vector>

// Keeps `image` for the rest of the program and returns the name under which
// the loader from AddImageLoader finds it.
std::string KeepSoundFontImage(const std::string& name, std::vector<std::uint8_t> image);

// Adds to `synth` a loader that reads the kept images by their names (and
// nothing else: a file's path goes on to FluidSynth's own loader). False
// when the library lacks the functions for it.
bool AddImageLoader(const CFluidSynthLibrary& fs, fluid_settings_t* settings, fluid_synth_t* synth);
