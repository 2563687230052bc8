// The functions of FluidSynth (and of ALSA, to quiet it) the synthesizer
// uses, taken from the libraries when sound is first wanted: a game with
// sound off never loads them, nor their audio back-ends. The headers give
// each function's type.
#pragma once

#include "SharedLibrary.h"

#include <alsa/asoundlib.h>
#include <fluidsynth.h>

#include <memory>
#include <string>

struct CFluidSynthLibrary {
    static constexpr const char* kAlsaSoname = "libasound.so.2";

    // The table of `soname`, loaded on the first call; null when the library
    // or one of the functions below is missing.
    static const CFluidSynthLibrary* Get(const std::string& soname);
    static std::unique_ptr<const CFluidSynthLibrary> Load(const std::string& soname);

    decltype(&::fluid_set_log_function) fluid_set_log_function = nullptr;
    decltype(&::new_fluid_settings) new_fluid_settings = nullptr;
    decltype(&::delete_fluid_settings) delete_fluid_settings = nullptr;
    decltype(&::fluid_settings_setnum) fluid_settings_setnum = nullptr;
    decltype(&::fluid_settings_setint) fluid_settings_setint = nullptr;
    decltype(&::fluid_settings_setstr) fluid_settings_setstr = nullptr;
    decltype(&::new_fluid_synth) new_fluid_synth = nullptr;
    decltype(&::delete_fluid_synth) delete_fluid_synth = nullptr;
    decltype(&::fluid_synth_sfload) fluid_synth_sfload = nullptr;
    decltype(&::fluid_synth_program_change) fluid_synth_program_change = nullptr;
    decltype(&::fluid_synth_all_sounds_off) fluid_synth_all_sounds_off = nullptr;
    decltype(&::fluid_synth_handle_midi_event) fluid_synth_handle_midi_event = nullptr;
    decltype(&::fluid_synth_write_float) fluid_synth_write_float = nullptr;
    decltype(&::new_fluid_audio_driver) new_fluid_audio_driver = nullptr;
    decltype(&::delete_fluid_audio_driver) delete_fluid_audio_driver = nullptr;
    decltype(&::new_fluid_midi_event) new_fluid_midi_event = nullptr;
    decltype(&::delete_fluid_midi_event) delete_fluid_midi_event = nullptr;
    decltype(&::fluid_midi_event_set_type) fluid_midi_event_set_type = nullptr;
    decltype(&::fluid_midi_event_set_channel) fluid_midi_event_set_channel = nullptr;
    decltype(&::fluid_midi_event_set_key) fluid_midi_event_set_key = nullptr;
    decltype(&::fluid_midi_event_set_velocity) fluid_midi_event_set_velocity = nullptr;
    decltype(&::fluid_midi_event_set_control) fluid_midi_event_set_control = nullptr;
    decltype(&::fluid_midi_event_set_value) fluid_midi_event_set_value = nullptr;
    decltype(&::fluid_midi_event_set_program) fluid_midi_event_set_program = nullptr;
    decltype(&::fluid_midi_event_set_pitch) fluid_midi_event_set_pitch = nullptr;
    // Null in a library without it: the unused channels then keep their
    // programs' samples.
    decltype(&::fluid_synth_unset_program) fluid_synth_unset_program = nullptr;
    // Null in a library without them: the SoundFont is then read whole.
    decltype(&::new_fluid_defsfloader) new_fluid_defsfloader = nullptr;
    decltype(&::fluid_sfloader_set_callbacks) fluid_sfloader_set_callbacks = nullptr;
    decltype(&::fluid_synth_add_sfloader) fluid_synth_add_sfloader = nullptr;

    // ALSA's; null when ALSA is missing (FluidSynth then plays through
    // PulseAudio, if at all).
    decltype(&::snd_lib_error_set_handler) snd_lib_error_set_handler = nullptr;
    decltype(&::snd_config_update_free_global) snd_config_update_free_global = nullptr;

    std::unique_ptr<CSharedLibrary> m_pLibrary;  // the functions above come from it
};
