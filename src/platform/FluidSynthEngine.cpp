// FluidSynth set up for short cues: no reverb or chorus, so a reset leaves
// nothing ringing, and a gain a player hears at an ordinary volume.
#include "FluidSynthEngine.h"

#include <alsa/asoundlib.h>
#include <fluidsynth.h>

#include <memory>
#include <mutex>

namespace {

void IgnoreAlsaError(const char*, int, const char*, int, const char*, ...) {}

struct CMidiEventDeleter {
    void operator()(fluid_midi_event_t* event) const { delete_fluid_midi_event(event); }
};

}  // namespace

void SilenceSynthMessages()
{
    static std::once_flag once;
    std::call_once(once, [] {
        for (int level = FLUID_PANIC; level < LAST_LOG_LEVEL; ++level)
            fluid_set_log_function(level, nullptr, nullptr);
        snd_lib_error_set_handler(IgnoreAlsaError);
    });
}

std::vector<std::string> CFluidSynthEngine::DefaultSoundFonts()
{
    return {
        "/usr/share/sounds/sf2/TimGM6mb.sf2",
        "/usr/share/sounds/sf2/default-GM.sf2",
        "/usr/share/soundfonts/default.sf2",
    };
}

std::shared_ptr<CFluidSynthEngine>
CFluidSynthEngine::Load(const std::vector<std::string>& soundFonts)
{
    SilenceSynthMessages();
    std::shared_ptr<CFluidSynthEngine> engine(new CFluidSynthEngine);
    engine->m_pSettings = new_fluid_settings();
    if (!engine->m_pSettings)
        return nullptr;
    fluid_settings_t* settings = engine->m_pSettings;
    fluid_settings_setnum(settings, "synth.sample-rate", kSampleRate);
    fluid_settings_setnum(settings, "synth.gain", kGain);
    fluid_settings_setint(settings, "synth.reverb.active", 0);
    fluid_settings_setint(settings, "synth.chorus.active", 0);
    // A cue strikes two notes after a reset: a few voices suffice, and the
    // default 256 would take 2.5 MB more.
    fluid_settings_setint(settings, "synth.polyphony", 32);
    fluid_settings_setstr(settings, "audio.pulseaudio.media-role", "game");

    engine->m_pSynth = new_fluid_synth(settings);
    if (!engine->m_pSynth)
        return nullptr;
    for (const std::string& path : soundFonts) {
        if (fluid_synth_sfload(engine->m_pSynth, path.c_str(), 1) != FLUID_FAILED)
            return engine;
    }
    return nullptr;
}

CFluidSynthEngine::~CFluidSynthEngine()
{
    if (m_pAudio)
        delete_fluid_audio_driver(m_pAudio);
    if (m_pSynth)
        delete_fluid_synth(m_pSynth);
    if (m_pSettings)
        delete_fluid_settings(m_pSettings);
}

bool CFluidSynthEngine::StartAudio(bool retry)
{
    if (m_pAudio)
        return true;
    if (retry)
        snd_config_update_free_global();
    for (const char* name : {"pulseaudio", "alsa"}) {
        fluid_settings_setstr(m_pSettings, "audio.driver", name);
        m_pAudio = new_fluid_audio_driver(m_pSettings, m_pSynth);
        if (m_pAudio)
            return true;
    }
    return false;
}

void CFluidSynthEngine::AllSoundsOff() { fluid_synth_all_sounds_off(m_pSynth, -1); }

void CFluidSynthEngine::ShortMsg(std::uint32_t message)
{
    const int status = message & 0xFF;
    const int data1 = (message >> 8) & 0x7F;
    const int data2 = (message >> 16) & 0x7F;
    if (status < 0x80 || status >= 0xF0)
        return;  // no running status, no system messages

    std::unique_ptr<fluid_midi_event_t, CMidiEventDeleter> event(new_fluid_midi_event());
    if (!event)
        return;
    fluid_midi_event_t* e = event.get();
    const int type = status & 0xF0;
    fluid_midi_event_set_type(e, type);
    fluid_midi_event_set_channel(e, status & 0x0F);
    switch (type) {
    case 0x80:  // note-off
    case 0x90:  // note-on
        fluid_midi_event_set_key(e, data1);
        fluid_midi_event_set_velocity(e, data2);
        break;
    case 0xA0:  // key pressure
        fluid_midi_event_set_key(e, data1);
        fluid_midi_event_set_value(e, data2);
        break;
    case 0xB0:  // control change
        fluid_midi_event_set_control(e, data1);
        fluid_midi_event_set_value(e, data2);
        break;
    case 0xC0:  // program change
    case 0xD0:  // channel pressure
        fluid_midi_event_set_program(e, data1);
        break;
    case 0xE0:  // pitch bend, 14 bits
        fluid_midi_event_set_pitch(e, data1 | (data2 << 7));
        break;
    }
    fluid_synth_handle_midi_event(m_pSynth, e);
}

void CFluidSynthEngine::Render(float* samples, int frames)
{
    fluid_synth_write_float(m_pSynth, frames, samples, 0, 2, samples, 1, 2);
}
