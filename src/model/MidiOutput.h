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

// The program's one MIDI output, shared by every snake's cues: opened through
// the driver on the first cue and again when a cue asks for another device.
class CCueOutput {
public:
    // A null driver plays nothing.
    explicit CCueOutput(IMidiDriver* pDriver = nullptr) : m_pDriver(pDriver) {}
    CCueOutput(const CCueOutput&) = delete;
    CCueOutput& operator=(const CCueOutput&) = delete;

    // The output open on `device`, opened first when needed; null when it
    // cannot be opened (the next call tries again).
    IMidiOutput* OutputFor(int device);
    // Closes the output, so the next cue opens it afresh.
    void Close();

private:
    IMidiDriver* m_pDriver;
    std::unique_ptr<IMidiOutput> m_pOutput;
    int m_nDevice = 0;
};
