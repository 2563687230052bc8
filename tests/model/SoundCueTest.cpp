// The cues' MIDI traffic, recorded call by call.
#include "MidiOutput.h"
#include "Snake.h"
#include "SoundCue.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace {

std::string Word(std::uint32_t word)
{
    char text[16];
    std::snprintf(text, sizeof text, "0x%08X", word);
    return text;
}

// Writes every call on its outputs into one log; refuses the first
// `failures` opens.
class CRecordingDriver : public IMidiDriver {
public:
    std::unique_ptr<IMidiOutput> Open(int device) override
    {
        log.push_back("open " + std::to_string(device));
        if (failures > 0) {
            --failures;
            return nullptr;
        }
        return std::make_unique<COutput>(log);
    }

    std::vector<std::string> log;
    int failures = 0;

private:
    class COutput : public IMidiOutput {
    public:
        explicit COutput(std::vector<std::string>& log) : m_log(log) {}
        ~COutput() override { m_log.push_back("close"); }
        void Reset() override { m_log.push_back("reset"); }
        void ShortMsg(std::uint32_t message) override { m_log.push_back(Word(message)); }

    private:
        std::vector<std::string>& m_log;
    };
};

class SoundCueTest : public ::testing::Test {
protected:
    CRecordingDriver m_driver;
    CCueOutput m_output{&m_driver};
    SnakeServices m_services{&m_output};
    CBoard m_board;
    CSnake m_snake{0, m_board, &m_services};
};

using Log = std::vector<std::string>;

struct CueCase {
    SoundCue kind;
    Log words;
    // The snake's working values after the cue: the second note's.
    int program;
    int note;
    int velocity;
};

const CueCase kCueCases[] = {
    {CueComputerAte, {"0x000005C0", "0x00324190", "0x000005C0", "0x00324490"}, 5, 68, 50},
    {CuePersonAte, {"0x000005C0", "0x00324490", "0x000005C0", "0x00504990"}, 5, 73, 80},
    {CueComputerDied, {"0x00000CC0", "0x00324090", "0x00000EC0", "0x00504190"}, 14, 65, 80},
    {CueGameOver, {"0x00000EC0", "0x004B3790", "0x00000EC0", "0x00503A90"}, 14, 58, 80},
    {CueNextLevel, {"0x000009C0", "0x007D2490", "0x000009C0", "0x007D2490"}, 9, 36, 125},
};

TEST_F(SoundCueTest, FirstCueOpensTheMapperResetsAndSendsItsFourWords)
{
    for (const CueCase& c : kCueCases) {
        SCOPED_TRACE(c.kind);
        m_output.Close();
        m_driver.log.clear();

        m_snake.PlayCue(c.kind, 1);

        Log expected = {"open -1", "reset"};
        expected.insert(expected.end(), c.words.begin(), c.words.end());
        EXPECT_EQ(m_driver.log, expected);
        EXPECT_EQ(m_snake.midiProgram, c.program);
        EXPECT_EQ(m_snake.midiNote, c.note);
        EXPECT_EQ(m_snake.midiVelocity, c.velocity);
    }
}

TEST_F(SoundCueTest, OutputStaysOpenAndEveryCueStartsWithAReset)
{
    CSnake other(1, m_board, &m_services);
    m_snake.PlayCue(CueComputerAte, 1);
    m_driver.log.clear();

    other.PlayCue(CueNextLevel, 1);
    m_snake.PlayCue(CueGameOver, 1);

    Log expected = {"reset"};
    expected.insert(expected.end(), kCueCases[CueNextLevel].words.begin(),
                    kCueCases[CueNextLevel].words.end());
    expected.push_back("reset");
    expected.insert(expected.end(), kCueCases[CueGameOver].words.begin(),
                    kCueCases[CueGameOver].words.end());
    EXPECT_EQ(m_driver.log, expected);
}

TEST_F(SoundCueTest, SoundOffMakesNoCallAtAll)
{
    for (const CueCase& c : kCueCases)
        m_snake.PlayCue(c.kind, 0);
    EXPECT_EQ(m_driver.log, Log{}) << "not even an open";

    // Switching off later neither resets nor closes the open output.
    m_snake.PlayCue(CuePersonAte, 1);
    m_driver.log.clear();
    for (const CueCase& c : kCueCases)
        m_snake.PlayCue(c.kind, 0);
    EXPECT_EQ(m_driver.log, Log{});
}

TEST_F(SoundCueTest, FailedOpenDropsTheCueAndTheNextCueTriesAgain)
{
    m_driver.failures = 2;

    m_snake.PlayCue(CuePersonAte, 1);
    m_snake.PlayCue(CueComputerAte, 1);
    EXPECT_EQ(m_driver.log, (Log{"open -1", "open -1"}));

    m_driver.log.clear();
    m_snake.PlayCue(CueGameOver, 1);
    m_snake.PlayCue(CueGameOver, 1);
    Log expected = {"open -1", "reset"};
    expected.insert(expected.end(), kCueCases[CueGameOver].words.begin(),
                    kCueCases[CueGameOver].words.end());
    expected.push_back("reset");
    expected.insert(expected.end(), kCueCases[CueGameOver].words.begin(),
                    kCueCases[CueGameOver].words.end());
    EXPECT_EQ(m_driver.log, expected);
}

TEST_F(SoundCueTest, SnakeOnAnotherDeviceClosesTheSharedOutputAndOpensItsOwn)
{
    CSnake other(1, m_board, &m_services);
    other.midiDevice = 2;
    other.midiChannel = 3;
    m_snake.PlayCue(CueComputerAte, 1);
    m_driver.log.clear();

    other.PlayCue(CueComputerAte, 1);

    EXPECT_EQ(m_driver.log, (Log{"close", "open 2", "reset", "0x000005C3", "0x00324193",
                                 "0x000005C3", "0x00324493"}));
}

TEST_F(SoundCueTest, NoDriverPlaysNothing)
{
    CCueOutput silent;
    SnakeServices noDriver{&silent};
    CSnake quiet(0, m_board, &noDriver);
    quiet.PlayCue(CueNextLevel, 1);
    CSnake noOutput(0, m_board);
    noOutput.PlayCue(CueNextLevel, 1);
    EXPECT_TRUE(m_driver.log.empty());
    m_snake.PlayCue(CueNextLevel, 1);
    EXPECT_EQ(m_driver.log.front(), "open -1") << "the missing driver left nothing open";
}

}  // namespace
