// The two-note cues, sent as short messages to the process-wide MIDI output.
#include "MidiOutput.h"
#include "Snake.h"
#include "SoundCue.h"

namespace {

IMidiDriver* g_midiDriver = nullptr;
std::unique_ptr<IMidiOutput> g_midiOut;
int g_midiOutDevice = 0;

struct Note {
    int program;
    int note;
    int velocity;
};

struct Cue {
    Note first;
    Note second;
};

constexpr Cue kCues[] = {
    {{5, 65, 50}, {5, 68, 50}},    // CueComputerAte
    {{5, 68, 50}, {5, 73, 80}},    // CuePersonAte
    {{12, 64, 50}, {14, 65, 80}},  // CueComputerDied
    {{14, 55, 75}, {14, 58, 80}},  // CueGameOver
    {{9, 36, 125}, {9, 36, 125}},  // CueNextLevel
};

}  // namespace

void SetMidiDriver(IMidiDriver* driver) { g_midiDriver = driver; }
IMidiDriver* GetMidiDriver() { return g_midiDriver; }
void CloseMidiOutput()
{
    g_midiOut.reset();
    g_midiOutDevice = 0;
}

void CSnakeBase::PlayCue(int kind, int soundOn)
{
    if (!soundOn || kind < CueComputerAte || kind > CueNextLevel)
        return;
    if (g_midiOutDevice != midiDevice && g_midiOut)
        g_midiOut.reset();
    if (g_midiOutDevice != midiDevice || !g_midiOut) {
        g_midiOut = g_midiDriver ? g_midiDriver->Open(midiDevice) : nullptr;
        if (!g_midiOut)
            return;  // dropped silently; the next cue tries again
        g_midiOutDevice = midiDevice;
    }
    g_midiOut->Reset();

    auto send = [this](const Note& n) {
        midiProgram = n.program;
        midiNote = n.note;
        midiVelocity = static_cast<std::uint8_t>(n.velocity);
        const std::uint32_t programChange =
            ((midiChannel + 0xC0) & 0xFF) | ((midiProgram & 0xFF) << 8);
        const std::uint32_t noteOn = ((midiChannel + 0x90) & 0xFF) | ((midiNote & 0xFF) << 8) |
                                     (std::uint32_t{midiVelocity} << 16);
        g_midiOut->ShortMsg(programChange);
        g_midiOut->ShortMsg(noteOn);
    };
    send(kCues[kind].first);
    send(kCues[kind].second);
}
