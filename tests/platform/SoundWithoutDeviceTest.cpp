// A machine without any audio output plays on silently, console included.
#include "FluidSynthEngine.h"
#include "FluidSynthMidi.h"
#include "GamePlay.h"
#include "SoundCue.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <utility>
#include <unistd.h>

namespace {

// As the window does: the game's cues sound, the timer follows the game.
void ShowAsTheWindowDoes(CGamePlay& game, int& timerMs)
{
    // The list is moved out before the loop, so each event is handled once and whatever the game
    // queues meanwhile waits for the next call.
    for (const GameEvent& event : std::exchange(game.Events(), {})) {
        if (event.eKind == GameEvent::Kind::Cue)
            game.Snake(event.nPlayer).PlayCue(event.nValue, 1);
        // A later timer event overwrites an earlier one, so timerMs ends at the last interval the
        // game asked for.
        if (event.eKind == GameEvent::Kind::Timer)
            timerMs = event.nValue;
    }
}

// Everything written to the standard output and error streams, by any
// thread or library, between construction and Stop.
class CCapturedConsole {
public:
    // Redirects descriptors 1 and 2 themselves, so a library that writes past stdio is caught too.
    // The flush comes first: text buffered earlier belongs to the real console, not to the
    // capture.
    CCapturedConsole()
    {
        std::fflush(stdout);
        std::fflush(stderr);
        m_pFile = std::tmpfile();
        m_savedOut = dup(1);
        m_savedErr = dup(2);
        dup2(fileno(m_pFile), 1);
        dup2(fileno(m_pFile), 2);
    }
    ~CCapturedConsole() { Stop(); }

    // Puts the console back and returns the text. The open file marks a capture under way, so a
    // second call, such as the destructor's, just returns the text already read.
    std::string Stop()
    {
        if (!m_pFile)
            return m_text;
        // Flushed while the descriptors still lead to the file; after the switch back, buffered
        // text would reach the real console and be missed.
        std::fflush(stdout);
        std::fflush(stderr);
        dup2(m_savedOut, 1);
        dup2(m_savedErr, 2);
        close(m_savedOut);
        close(m_savedErr);
        // The duplicated descriptors share the file's position, which stands at the end of what
        // was written.
        std::rewind(m_pFile);
        // An int, so that EOF stays distinct from a byte 0xFF.
        for (int c; (c = std::fgetc(m_pFile)) != EOF;)
            m_text += static_cast<char>(c);
        std::fclose(m_pFile);
        m_pFile = nullptr;
        return m_text;
    }

private:
    std::FILE* m_pFile = nullptr;
    int m_savedOut = -1;
    int m_savedErr = -1;
    std::string m_text;
};

class SoundWithoutDeviceTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Even on a machine with sound: no PulseAudio server and an ALSA
        // configuration that names no device.
        std::string path = (std::filesystem::temp_directory_path() / "glidex-alsa-XXXXXX").string();
        // mkstemp fills in the X's within path itself, so path then names the file made. Only the
        // empty file is wanted, hence the close right away.
        const int fd = mkstemp(path.data());
        ASSERT_GE(fd, 0);
        close(fd);
        m_alsaConfig = path;
        // Set before a test body builds its driver; the final 1 replaces a value the machine
        // already has.
        setenv("PULSE_SERVER", "unix:/nonexistent/glidex-pulse", 1);
        setenv("ALSA_CONFIG_PATH", path.c_str(), 1);
    }
    void TearDown() override { std::remove(m_alsaConfig.c_str()); }

    std::string m_alsaConfig;
};

TEST_F(SoundWithoutDeviceTest, LevelChangesWithSoundOnPlayOnWithoutAnyConsoleOutput)
{
    int timerMs = 0;
    // Starts as true, so the check below passes only if Open really ran and gave null.
    bool opened = true;
    // Begun before the driver exists and stopped after the inner block, so output from building
    // and destroying the driver counts too.
    CCapturedConsole capture;
    {
        CFluidSynthDriver driver;
        // Declared after the driver it points to, and so destroyed before it.
        CCueOutput output(&driver);
        CBoard board;
        CRandom random;
        CGamePlay game(
            board, random, [] { return std::time_t{0}; }, SnakeServices{&output});
        game.m_settings.nSnakeSound = 1;
        const auto show = [&game, &timerMs] { ShowAsTheWindowDoes(game, timerMs); };

        game.ChangeLevel(180);  // the synthesizer is not loaded yet: starts loading
        show();
        // Lets the driver settle, for ten seconds at most, so the next level change meets the
        // outcome of this one.
        driver.WaitIdle(std::chrono::seconds(10));
        game.ChangeLevel(120);  // loaded, but no audio output: tries again
        show();
        driver.WaitIdle(std::chrono::seconds(10));
        game.ChangeLevel(60);
        show();
        driver.WaitIdle(std::chrono::seconds(10));
        opened = driver.Open(-1) != nullptr;
        driver.WaitIdle(std::chrono::seconds(10));
        output.Close();
    }
    // The console is restored before the expectations, because a failing one prints to standard
    // output.
    const std::string console = capture.Stop();

    EXPECT_FALSE(opened) << "an audio output was found after all";
    EXPECT_EQ(console, "");
    EXPECT_EQ(timerMs, 60) << "the game went on";
}

TEST_F(SoundWithoutDeviceTest, MissingSoundFontLeavesCuesSilentAndQuiet)
{
    bool opened = true;
    CCapturedConsole capture;
    {
        CFluidSynthDriver driver(CFluidSynthDriver::Target::Offline,
                                 {"/nonexistent/General-MIDI.sf2"});
        CCueOutput output(&driver);
        SnakeServices services{&output};
        CBoard board;
        CSnake snake(0, board, &services);
        // The second round meets a driver that has already failed once, so a message printed on a
        // retry would be caught as well.
        for (int attempt = 0; attempt < 2; ++attempt) {
            snake.PlayCue(CuePersonAte, 1);
            driver.WaitIdle(std::chrono::seconds(10));
        }
        opened = driver.Open(-1) != nullptr;
        driver.WaitIdle(std::chrono::seconds(10));
        output.Close();
    }
    const std::string console = capture.Stop();

    EXPECT_FALSE(opened);
    EXPECT_EQ(console, "");
}

// FluidSynth is loaded when sound is first wanted; without it a game with
// sound on plays on as without a synthesizer.
TEST_F(SoundWithoutDeviceTest, MissingSynthesizerLibraryLeavesTheGameSilentAndQuiet)
{
    int timerMs = 0;
    bool opened = true;
    CCapturedConsole capture;
    {
        CFluidSynthDriver driver(CFluidSynthDriver::Target::Offline,
                                 CFluidSynthEngine::DefaultSoundFonts(),
                                 "libglidex-no-such-fluidsynth.so.3");
        // Loading is over before the game's first cue, unlike in the first test, where the level
        // change sets it off.
        driver.StartLoading();
        driver.WaitIdle(std::chrono::seconds(10));
        CCueOutput output(&driver);
        CBoard board;
        CRandom random;
        CGamePlay game(
            board, random, [] { return std::time_t{0}; }, SnakeServices{&output});
        game.m_settings.nSnakeSound = 1;
        const auto show = [&game, &timerMs] { ShowAsTheWindowDoes(game, timerMs); };
        for (int interval : {180, 120}) {
            game.ChangeLevel(interval);
            show();
            driver.WaitIdle(std::chrono::seconds(10));
        }
        opened = driver.Open(-1) != nullptr;
        driver.WaitIdle(std::chrono::seconds(10));
        // Checked inside the block because it needs the live driver; a failure's text would land
        // in the capture and show up in the console check.
        EXPECT_TRUE(driver.Render(100).empty());
        output.Close();
    }
    const std::string console = capture.Stop();

    EXPECT_FALSE(opened);
    EXPECT_EQ(console, "");
    EXPECT_EQ(timerMs, 120) << "the game went on";
}

}  // namespace
