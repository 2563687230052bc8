// The two-note cues, sent as short messages to the program's MIDI output.
#include "MidiOutput.h"
#include "Snake.h"
#include "SoundCue.h"

#include <algorithm>

namespace {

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

std::vector<int> CuePrograms()
{
    std::vector<int> programs;
    for (const Cue& cue : kCues)
        for (const Note& note : {cue.first, cue.second})
            if (std::find(programs.begin(), programs.end(), note.program) == programs.end())
                programs.push_back(note.program);
    return programs;
}

IMidiOutput* CCueOutput::OutputFor(int device)
{
    if (m_nDevice != device && m_pOutput)
        m_pOutput.reset();
    if (m_nDevice != device || !m_pOutput) {
        m_pOutput = m_pDriver ? m_pDriver->Open(device) : nullptr;
        if (!m_pOutput)
            return nullptr;
        m_nDevice = device;
    }
    return m_pOutput.get();
}

void CCueOutput::Close()
{
    m_pOutput.reset();
    m_nDevice = 0;
}

void CSnake::PlayCue(int kind, int soundOn)
{
    if (!soundOn || kind < CueComputerAte || kind > CueNextLevel)
        return;
    IMidiOutput* output =
        pServices && pServices->pCueOutput ? pServices->pCueOutput->OutputFor(midiDevice) : nullptr;
    if (!output)
        return;  // dropped silently; the next cue tries again
    output->Reset();

    auto send = [this, output](const Note& n) {
        midiProgram = n.program;
        midiNote = n.note;
        midiVelocity = static_cast<std::uint8_t>(n.velocity);
        const std::uint32_t programChange =
            ((midiChannel + 0xC0) & 0xFF) | ((midiProgram & 0xFF) << 8);
        const std::uint32_t noteOn = ((midiChannel + 0x90) & 0xFF) | ((midiNote & 0xFF) << 8) |
                                     (std::uint32_t{midiVelocity} << 16);
        output->ShortMsg(programChange);
        output->ShortMsg(noteOn);
    };
    send(kCues[kind].first);
    send(kCues[kind].second);
}
