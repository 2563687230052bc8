// With sound on, the synthesizer starts loading as soon as the window is up,
// so the first cue of the first game already sounds: nothing is left to load
// (FluidSynth itself included) when a snake first eats.
#include "FluidSynthMidi.h"
#include "GamePlay.h"
#include "SoundCue.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

// Passes the cues on to the synthesizer and notes each open, whether it
// got an output, and every word that reached one.
class CRecordingDriver : public IMidiDriver {
public:
    explicit CRecordingDriver(IMidiDriver& driver) : m_driver(driver) {}

    std::unique_ptr<IMidiOutput> Open(int device) override
    {
        std::unique_ptr<IMidiOutput> output = m_driver.Open(device);
        log.emplace_back(output ? "open" : "open refused");
        if (!output)
            return nullptr;
        return std::make_unique<COutput>(std::move(output), log);
    }

    std::vector<std::string> log;

private:
    class COutput : public IMidiOutput {
    public:
        COutput(std::unique_ptr<IMidiOutput> output, std::vector<std::string>& log)
            : m_pOutput(std::move(output)), m_log(log)
        {}
        void Reset() override { m_pOutput->Reset(); }
        void ShortMsg(std::uint32_t message) override
        {
            m_log.push_back(std::to_string(message & 0xF0));
            m_pOutput->ShortMsg(message);
        }

    private:
        std::unique_ptr<IMidiOutput> m_pOutput;
        std::vector<std::string>& m_log;
    };

    IMidiDriver& m_driver;
};

double Rms(const std::vector<float>& samples)
{
    double sum = 0;
    for (float s : samples)
        sum += double{s} * s;
    return samples.empty() ? 0 : std::sqrt(sum / static_cast<double>(samples.size()));
}

TEST(FirstCueTest, FirstGamesFirstCueSoundsWhenLoadingStartedWithTheWindow)
{
    CFluidSynthDriver synth(CFluidSynthDriver::Target::Offline);
    // What the application does once its window is up, sound being on;
    // the wait stands for the moment the player takes to start a game.
    synth.StartLoading();
    ASSERT_TRUE(synth.WaitIdle(std::chrono::seconds(10)));

    CRecordingDriver recorder(synth);
    CCueOutput output(&recorder);
    CRandom random;
    CBoard board;
    CGamePlay game(
        board, random, [] { return std::time_t{0}; }, SnakeServices{&output});
    game.m_settings.nSnakeSound = 1;
    game.m_settings.nNumberOfUsers = 4;
    for (int player = 1; player <= 4; ++player)
        game.Snake(player).playerInfo.playerType = ComputerPlayer;
    game.NewGame();
    game.m_bRunning = true;
    for (int tick = 0; tick < 10000 && recorder.log.empty() && game.m_bRunning; ++tick) {
        game.Tick();
        // As the window does: the game's cues sound as it shows them.
        for (const GameEvent& event : std::exchange(game.Events(), {}))
            if (event.eKind == GameEvent::Kind::Cue)
                game.Snake(event.nPlayer).PlayCue(event.nValue, 1);
    }

    // One open, at once successful, and the cue's two program changes and
    // two notes on it.
    const std::vector<std::string> firstCue = {"open", "192", "144", "192", "144"};
    ASSERT_GE(recorder.log.size(), firstCue.size()) << "no cue in the whole game";
    EXPECT_EQ(std::vector<std::string>(recorder.log.begin(), recorder.log.begin() + 5), firstCue);
    EXPECT_GT(Rms(synth.Render(22050)), 0.001) << "the cue is silent";
    output.Close();
}

}  // namespace
