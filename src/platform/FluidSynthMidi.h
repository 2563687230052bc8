// The MIDI output of the sound cues on FluidSynth with a General MIDI
// SoundFont. All slow work (creating the synthesizer, loading the SoundFont,
// opening the audio output) runs on a background thread, so Open never keeps
// the game tick waiting.
#pragma once

#include "MidiOutput.h"

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class CFluidSynthEngine;

class CFluidSynthDriver : public IMidiDriver {
public:
    enum class Target {
        Speakers,  // plays through PulseAudio, else ALSA
        Offline,   // no audio output; the sound is taken with Render
    };

    // The FluidSynth library loaded (on the background thread) when the
    // synthesizer is first wanted.
    static constexpr const char* kLibrary = "libfluidsynth.so.3";

    explicit CFluidSynthDriver(Target target = Target::Speakers);
    // SoundFonts tried in order instead of the system's General MIDI fonts,
    // and another library file instead of kLibrary (a missing one plays
    // nothing, as a missing SoundFont does).
    CFluidSynthDriver(Target target, std::vector<std::string> soundFonts,
                      std::string library = kLibrary);
    ~CFluidSynthDriver() override;
    CFluidSynthDriver(const CFluidSynthDriver&) = delete;
    CFluidSynthDriver& operator=(const CFluidSynthDriver&) = delete;

    // Begins creating the synthesizer and loading the SoundFont (and, for
    // the speakers, opening the audio output) in the background. Does
    // nothing while that runs or once it has succeeded.
    void StartLoading();

    // Returns at once. Once the synthesizer is loaded (and plays to the
    // speakers), an output on it, for any device number. Until then null:
    // the caller's cue is dropped, the background work is started again if
    // it is not running (after a failure: ALSA rereads its configuration),
    // and a later Open gets the output.
    std::unique_ptr<IMidiOutput> Open(int device) override;

    // Waits until no background work runs; false when `timeout` passed first.
    bool WaitIdle(std::chrono::milliseconds timeout);

    // Offline only: the next `frames` stereo frames of the synthesizer,
    // interleaved left and right; empty before it is loaded.
    std::vector<float> Render(int frames);

private:
    bool Ready() const;  // m_mutex held
    void Launch();       // m_mutex held
    void RunWorker();
    void Work();

    const Target m_target;
    const std::vector<std::string> m_soundFonts;
    const std::string m_library;

    std::mutex m_mutex;
    std::condition_variable m_wake;  // m_bBusy or m_bStop was set
    std::condition_variable m_idle;  // m_bBusy was cleared
    std::thread m_worker;            // started by the first Launch
    bool m_bBusy = false;            // the worker has work to do
    bool m_bStop = false;
    bool m_bFailedBefore = false;
    std::shared_ptr<CFluidSynthEngine> m_pEngine;
    bool m_bAudio = false;
};
