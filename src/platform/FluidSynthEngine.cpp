// FluidSynth set up for short cues: no reverb or chorus, so a reset leaves
// nothing ringing, and a gain a player hears at an ordinary volume.
#include "FluidSynthEngine.h"

#include "FluidSynthLibrary.h"
#include "SoundCue.h"
#include "SoundFontImages.h"
#include "SoundFontSubset.h"

#include <malloc.h>

#include <fstream>
#include <memory>
#include <mutex>
#include <optional>

namespace {

void IgnoreAlsaError(const char*, int, const char*, int, const char*, ...) {}

// The cues' programs stay selected on channels of their own, from the 11th
// on (the 10th is General MIDI's drums), so that their samples stay loaded
// and a cue's program change never reads the SoundFont file.
constexpr int kFirstKeptChannel = 10;
constexpr int kMidiChannels = 16;

struct CMidiEventDeleter {
    const CFluidSynthLibrary* pLibrary;
    void operator()(fluid_midi_event_t* event) const { pLibrary->delete_fluid_midi_event(event); }
};

// The SoundFont at `path` cut down to the cues' programs; nothing when it
// cannot be read or cut.
std::optional<std::vector<std::uint8_t>> CueSoundFont(const std::string& path)
{
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    const std::streamoff size = in ? static_cast<std::streamoff>(in.tellg()) : -1;
    if (size <= 0)
        return std::nullopt;
    std::vector<std::uint8_t> file(static_cast<std::size_t>(size));
    in.seekg(0);
    if (!in.read(reinterpret_cast<char*>(file.data()), size))
        return std::nullopt;
    std::vector<SoundFontPreset> presets;
    for (int program : CuePrograms())
        presets.push_back({0, program});
    return SubsetSoundFont(file, presets);
}

}  // namespace

void SilenceSynthMessages(const CFluidSynthLibrary& library)
{
    static std::once_flag once;
    std::call_once(once, [&library] {
        for (int level = FLUID_PANIC; level < LAST_LOG_LEVEL; ++level)
            library.fluid_set_log_function(level, nullptr, nullptr);
        if (library.snd_lib_error_set_handler)
            library.snd_lib_error_set_handler(IgnoreAlsaError);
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
CFluidSynthEngine::Load(const std::string& library, const std::vector<std::string>& soundFonts,
                        bool whole)
{
    const CFluidSynthLibrary* fs = CFluidSynthLibrary::Get(library);
    if (!fs)
        return nullptr;
    SilenceSynthMessages(*fs);
    std::shared_ptr<CFluidSynthEngine> engine(new CFluidSynthEngine(*fs));
    engine->m_pSettings = fs->new_fluid_settings();
    if (!engine->m_pSettings)
        return nullptr;
    fluid_settings_t* settings = engine->m_pSettings;
    fs->fluid_settings_setnum(settings, "synth.sample-rate", kSampleRate);
    fs->fluid_settings_setnum(settings, "synth.gain", kGain);
    fs->fluid_settings_setint(settings, "synth.reverb.active", 0);
    fs->fluid_settings_setint(settings, "synth.chorus.active", 0);
    // A cue strikes two notes after a reset: a few voices suffice, and the
    // default 256 would take 2.5 MB more.
    fs->fluid_settings_setint(settings, "synth.polyphony", 32);
    fs->fluid_settings_setstr(settings, "audio.pulseaudio.media-role", "game");
    // Only the samples of the selected programs are read into memory, not
    // the whole SoundFont.
    fs->fluid_settings_setint(settings, "synth.dynamic-sample-loading", 1);

    engine->m_pSynth = fs->new_fluid_synth(settings);
    if (!engine->m_pSynth)
        return nullptr;
    // The synthesizer builds its tables for every preset of a SoundFont, some
    // 7 MB for a General MIDI set: it gets one of just the cues' programs,
    // made in memory, and the whole file only when that cannot be made.
    const bool images = !whole && AddImageLoader(*fs, settings, engine->m_pSynth);
    for (const std::string& path : soundFonts) {
        int loaded = FLUID_FAILED;
        if (images)
            if (std::optional<std::vector<std::uint8_t>> cut = CueSoundFont(path))
                loaded = fs->fluid_synth_sfload(
                    engine->m_pSynth, KeepSoundFontImage(path, std::move(*cut)).c_str(), 1);
        if (loaded == FLUID_FAILED)
            loaded = fs->fluid_synth_sfload(engine->m_pSynth, path.c_str(), 1);
        if (loaded == FLUID_FAILED)
            continue;
        int channel = kFirstKeptChannel;
        for (int program : CuePrograms())
            fs->fluid_synth_program_change(engine->m_pSynth, channel++, program);
        // Loading selects the piano on every other channel and the drum kit
        // on the 10th, and reads their samples; no cue plays them until its
        // own program change (which the kept channels hold loaded), so they
        // go again.
        if (fs->fluid_synth_unset_program)
            for (int other = 0; other < kMidiChannels; ++other)
                if (other < kFirstKeptChannel || other >= channel)
                    fs->fluid_synth_unset_program(engine->m_pSynth, other);
        // Reading the SoundFont leaves about 2 MB free in this thread's heap,
        // which the synthesizer never uses again: back to the system.
        malloc_trim(0);
        return engine;
    }
    return nullptr;
}

CFluidSynthEngine::~CFluidSynthEngine()
{
    if (m_pAudio)
        m_fs.delete_fluid_audio_driver(m_pAudio);
    if (m_pSynth)
        m_fs.delete_fluid_synth(m_pSynth);
    if (m_pSettings)
        m_fs.delete_fluid_settings(m_pSettings);
}

bool CFluidSynthEngine::StartAudio(bool retry)
{
    if (m_pAudio)
        return true;
    if (retry && m_fs.snd_config_update_free_global)
        m_fs.snd_config_update_free_global();
    for (const char* name : {"pulseaudio", "alsa"}) {
        m_fs.fluid_settings_setstr(m_pSettings, "audio.driver", name);
        m_pAudio = m_fs.new_fluid_audio_driver(m_pSettings, m_pSynth);
        if (m_pAudio)
            return true;
    }
    return false;
}

void CFluidSynthEngine::AllSoundsOff() { m_fs.fluid_synth_all_sounds_off(m_pSynth, -1); }

void CFluidSynthEngine::ShortMsg(std::uint32_t message)
{
    const int status = message & 0xFF;
    const int data1 = (message >> 8) & 0x7F;
    const int data2 = (message >> 16) & 0x7F;
    if (status < 0x80 || status >= 0xF0)
        return;  // no running status, no system messages

    std::unique_ptr<fluid_midi_event_t, CMidiEventDeleter> event(m_fs.new_fluid_midi_event(),
                                                                 CMidiEventDeleter{&m_fs});
    if (!event)
        return;
    fluid_midi_event_t* e = event.get();
    const int type = status & 0xF0;
    m_fs.fluid_midi_event_set_type(e, type);
    m_fs.fluid_midi_event_set_channel(e, status & 0x0F);
    switch (type) {
    case 0x80:  // note-off
    case 0x90:  // note-on
        m_fs.fluid_midi_event_set_key(e, data1);
        m_fs.fluid_midi_event_set_velocity(e, data2);
        break;
    case 0xA0:  // key pressure
        m_fs.fluid_midi_event_set_key(e, data1);
        m_fs.fluid_midi_event_set_value(e, data2);
        break;
    case 0xB0:  // control change
        m_fs.fluid_midi_event_set_control(e, data1);
        m_fs.fluid_midi_event_set_value(e, data2);
        break;
    case 0xC0:  // program change
    case 0xD0:  // channel pressure
        m_fs.fluid_midi_event_set_program(e, data1);
        break;
    case 0xE0:  // pitch bend, 14 bits
        m_fs.fluid_midi_event_set_pitch(e, data1 | (data2 << 7));
        break;
    }
    m_fs.fluid_synth_handle_midi_event(m_pSynth, e);
}

void CFluidSynthEngine::Render(float* samples, int frames)
{
    m_fs.fluid_synth_write_float(m_pSynth, frames, samples, 0, 2, samples, 1, 2);
}
