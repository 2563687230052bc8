/*
 * Resolves FluidSynth's functions, and two of ALSA's, from libraries opened at run time into one
 * table of pointers. Load treats them in three groups: a missing required function rejects the
 * whole table, while the optional FluidSynth functions and ALSA's pair are left null and the table
 * is still handed out. Code that uses the table therefore has to test only the optional pointers
 * before calling through them.
 */
#include "FluidSynthLibrary.h"

const CFluidSynthLibrary* CFluidSynthLibrary::Get(const std::string& soname)
{
    return LoadedLibrary<CFluidSynthLibrary>(soname);
}

std::unique_ptr<const CFluidSynthLibrary> CFluidSynthLibrary::Load(const std::string& soname)
{
    // Opened by the first Load and kept for the rest of the program, so ALSA's pointers do not
    // depend on any one table staying alive.
    static const CSharedLibrary s_alsa(kAlsaSoname);
    auto table = std::make_unique<CFluidSynthLibrary>();
    // The table holds the library its pointers lead into, so a pointer taken from it must not be
    // used after the table is gone.
    table->m_pLibrary = std::make_unique<CSharedLibrary>(soname);
    if (!table->m_pLibrary->IsLoaded())
        return nullptr;
    CFluidSynthLibrary& t = *table;
    const CSharedLibrary* library = t.m_pLibrary.get();
    const CSharedLibrary* alsa = &s_alsa;
    // Each function under its own name; one missing, and the whole library is.
#define GLIDEX_RESOLVE(lib, fn) (lib)->Resolve(#fn, t.fn)
    // The chain stops at the first name not found; the partly filled table is then discarded with
    // its library.
    const bool complete = GLIDEX_RESOLVE(library, fluid_set_log_function) &&
                          GLIDEX_RESOLVE(library, new_fluid_settings) &&
                          GLIDEX_RESOLVE(library, delete_fluid_settings) &&
                          GLIDEX_RESOLVE(library, fluid_settings_setnum) &&
                          GLIDEX_RESOLVE(library, fluid_settings_setint) &&
                          GLIDEX_RESOLVE(library, fluid_settings_setstr) &&
                          GLIDEX_RESOLVE(library, new_fluid_synth) &&
                          GLIDEX_RESOLVE(library, delete_fluid_synth) &&
                          GLIDEX_RESOLVE(library, fluid_synth_sfload) &&
                          GLIDEX_RESOLVE(library, fluid_synth_program_change) &&
                          GLIDEX_RESOLVE(library, fluid_synth_all_sounds_off) &&
                          GLIDEX_RESOLVE(library, fluid_synth_handle_midi_event) &&
                          GLIDEX_RESOLVE(library, fluid_synth_write_float) &&
                          GLIDEX_RESOLVE(library, new_fluid_audio_driver) &&
                          GLIDEX_RESOLVE(library, delete_fluid_audio_driver) &&
                          GLIDEX_RESOLVE(library, new_fluid_midi_event) &&
                          GLIDEX_RESOLVE(library, delete_fluid_midi_event) &&
                          GLIDEX_RESOLVE(library, fluid_midi_event_set_type) &&
                          GLIDEX_RESOLVE(library, fluid_midi_event_set_channel) &&
                          GLIDEX_RESOLVE(library, fluid_midi_event_set_key) &&
                          GLIDEX_RESOLVE(library, fluid_midi_event_set_velocity) &&
                          GLIDEX_RESOLVE(library, fluid_midi_event_set_control) &&
                          GLIDEX_RESOLVE(library, fluid_midi_event_set_value) &&
                          GLIDEX_RESOLVE(library, fluid_midi_event_set_program) &&
                          GLIDEX_RESOLVE(library, fluid_midi_event_set_pitch);
    if (!complete)
        return nullptr;
    if (!GLIDEX_RESOLVE(library, fluid_synth_unset_program))
        t.fluid_synth_unset_program = nullptr;
    // All three or none: if only the last were missing, the two already resolved would be cleared
    // too, so a test of one pointer answers for the group.
    if (!GLIDEX_RESOLVE(library, new_fluid_defsfloader) ||
        !GLIDEX_RESOLVE(library, fluid_sfloader_set_callbacks) ||
        !GLIDEX_RESOLVE(library, fluid_synth_add_sfloader)) {
        t.new_fluid_defsfloader = nullptr;
        t.fluid_sfloader_set_callbacks = nullptr;
        t.fluid_synth_add_sfloader = nullptr;
    }
    // ALSA's two are likewise kept or cleared as a pair; their absence does not fail the load.
    if (!GLIDEX_RESOLVE(alsa, snd_lib_error_set_handler) ||
        !GLIDEX_RESOLVE(alsa, snd_config_update_free_global)) {
        t.snd_lib_error_set_handler = nullptr;
        t.snd_config_update_free_global = nullptr;
    }
#undef GLIDEX_RESOLVE
    return table;
}
