// The narrow MIDI output the sound cues play through. Messages are 32-bit
// short-message words: status in the low byte, then data 1 and data 2.
#pragma once

#include <cstdint>
#include <memory>

class IMidiOutput {
public:
    virtual ~IMidiOutput() = default;
    // Silences every sounding note on every channel at once.
    virtual void Reset() = 0;
    virtual void ShortMsg(std::uint32_t message) = 0;
};

class IMidiDriver {
public:
    virtual ~IMidiDriver() = default;
    // Opens output `device` (-1: the default synthesizer); null when it cannot.
    virtual std::unique_ptr<IMidiOutput> Open(int device) = 0;
};

// The driver every snake's cues open their output through; null plays nothing.
void SetMidiDriver(IMidiDriver* driver);
IMidiDriver* GetMidiDriver();
// Closes the process-wide output, so the next cue opens it afresh.
void CloseMidiOutput();
