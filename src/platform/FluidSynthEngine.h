// One FluidSynth instance with its General MIDI SoundFont and, when playing
// to the speakers, its audio driver. Owned through shared_ptr so that an open
// output can outlive the driver object at program exit.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// FluidSynth's own struct tags, declared here so that its header stays in
// the .cpp file.
struct _fluid_hashtable_t;     // NOLINT(bugprone-reserved-identifier)
struct _fluid_synth_t;         // NOLINT(bugprone-reserved-identifier)
struct _fluid_audio_driver_t;  // NOLINT(bugprone-reserved-identifier)
struct _fluid_midi_event_t;    // NOLINT(bugprone-reserved-identifier)
struct CFluidSynthLibrary;

class CFluidSynthEngine {
public:
    // Loudness of the synthesizer. FluidSynth's own 0.2 leaves the softest
    // cue near -50 dBFS; at 1.0 it plays at about -35 dBFS RMS while the
    // loudest (the level change, velocity 125) still peaks 2 dB below full
    // scale.
    static constexpr double kGain = 1.0;
    static constexpr int kSampleRate = 44100;

    // SoundFonts tried in order: the small TimGM6mb font, then the system's
    // default General MIDI font.
    static std::vector<std::string> DefaultSoundFonts();

    // Loads the FluidSynth library `library` (a soname), creates the
    // synthesizer and loads the first SoundFont that loads; null when the
    // library or every SoundFont is missing. Takes tens of milliseconds.
    // The synthesizer gets the cues' programs of the SoundFont alone (see
    // SoundFontSubset.h) unless `whole` asks for all of it.
    static std::shared_ptr<CFluidSynthEngine> Load(const std::string& library,
                                                   const std::vector<std::string>& soundFonts,
                                                   bool whole = false);

    ~CFluidSynthEngine();
    CFluidSynthEngine(const CFluidSynthEngine&) = delete;
    CFluidSynthEngine& operator=(const CFluidSynthEngine&) = delete;

    // Starts playing to the speakers (PulseAudio, else ALSA); false when no
    // audio output can be opened. `retry` makes ALSA reread its
    // configuration first, so a device that appeared since is found.
    bool StartAudio(bool retry);
    bool HasAudio() const { return m_pAudio != nullptr; }

    // Every sounding note on every channel stops at once.
    void AllSoundsOff();
    // A short-message word: status in the low byte, data 1, then data 2.
    void ShortMsg(std::uint32_t message);
    // Renders `frames` stereo frames, interleaved left and right.
    void Render(float* samples, int frames);

private:
    explicit CFluidSynthEngine(const CFluidSynthLibrary& library) : m_fs(library) {}

    const CFluidSynthLibrary& m_fs;
    _fluid_hashtable_t* m_pSettings = nullptr;
    _fluid_synth_t* m_pSynth = nullptr;
    _fluid_audio_driver_t* m_pAudio = nullptr;
};

// Keeps FluidSynth's log and ALSA's error messages off the console.
void SilenceSynthMessages(const CFluidSynthLibrary& library);
