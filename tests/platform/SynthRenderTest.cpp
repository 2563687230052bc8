// The cues as the synthesizer actually sounds them, rendered offline.
#include "FluidSynthMidi.h"
#include "Snake.h"
#include "SoundCue.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

constexpr int kSampleRate = 44100;
constexpr int kBlockFrames = 64;  // the synthesizer renders in blocks of 64 frames
// A cue must be plainly audible at an ordinary volume: RMS over its first
// half second above -40 dBFS (the softest cue, at velocity 50, sits near
// -35 dBFS; at FluidSynth's default gain it would be near -50 dBFS), and it
// must never clip.
constexpr double kAudibleDbfs = -40.0;

double RmsDbfs(const std::vector<float>& samples)
{
    double sum = 0;
    for (float s : samples)
        sum += double{s} * s;
    const double rms = std::sqrt(sum / std::max<std::size_t>(samples.size(), 1));
    return rms > 0 ? 20 * std::log10(rms) : -1000.0;
}

float Peak(const std::vector<float>& samples)
{
    float peak = 0;
    for (float s : samples)
        peak = std::max(peak, std::fabs(s));
    return peak;
}

class SynthRenderTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        s_pDriver = new CFluidSynthDriver(CFluidSynthDriver::Target::Offline);
        s_pDriver->StartLoading();
        s_pDriver->WaitIdle(std::chrono::seconds(10));
    }
    static void TearDownTestSuite()
    {
        delete s_pDriver;
        s_pDriver = nullptr;
    }

    void SetUp() override
    {
        m_pOutput = s_pDriver->Open(-1);
        ASSERT_TRUE(m_pOutput) << "no General MIDI SoundFont loaded";
    }
    void TearDown() override
    {
        if (m_pOutput)
            m_pOutput->Reset();
        m_cues.Close();
        s_pDriver->Render(kSampleRate);  // lets any sound left die away
    }

    static std::vector<float> Render(double seconds)
    {
        return s_pDriver->Render(static_cast<int>(seconds * kSampleRate));
    }

    static CFluidSynthDriver* s_pDriver;
    std::unique_ptr<IMidiOutput> m_pOutput;
    CCueOutput m_cues{s_pDriver};
    SnakeServices m_services{&m_cues};
    CBoard m_board;
    CSnake m_snake{0, m_board, &m_services};
};

CFluidSynthDriver* SynthRenderTest::s_pDriver = nullptr;

const SoundCue kAllCues[] = {CueComputerAte, CuePersonAte, CueComputerDied, CueGameOver,
                             CueNextLevel};

TEST_F(SynthRenderTest, EveryCueIsClearlyAudibleAndDoesNotClip)
{
    ASSERT_LT(RmsDbfs(Render(0.1)), -120.0) << "silent before any cue";
    for (SoundCue cue : kAllCues) {
        SCOPED_TRACE(cue);
        m_snake.PlayCue(cue, 1);
        const std::vector<float> sound = Render(0.5);
        EXPECT_GT(RmsDbfs(sound), kAudibleDbfs);
        EXPECT_LT(Peak(sound), 1.0f);
    }
}

TEST_F(SynthRenderTest, ResetSilencesEveryChannelWithinOneBlock)
{
    struct Case {
        const char* name;
        std::vector<std::uint32_t> words;
    };
    const Case cases[] = {
        {"level change cue", {0x000009C0, 0x007D2490, 0x000009C0, 0x007D2490}},
        {"game over cue", {0x00000EC0, 0x004B3790, 0x00000EC0, 0x00503A90}},
        {"notes on channels 4 and 16", {0x00000EC3, 0x007F3C93, 0x000000CF, 0x007F409F}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (std::uint32_t word : c.words)
            m_pOutput->ShortMsg(word);
        // An odd length, so the reset falls inside a rendered block.
        ASSERT_GT(RmsDbfs(s_pDriver->Render(10000)), kAudibleDbfs);

        m_pOutput->Reset();
        s_pDriver->Render(kBlockFrames);
        EXPECT_EQ(Peak(Render(0.5)), 0.0f);
    }
}

}  // namespace
