// What the sound cues cost the game: the time PlayCue keeps the tick's
// thread for the first and for later cues, and the resident memory the
// synthesizer adds. Prints the figures; run it from the build directory:
//   bench/sound_bench
#include "FluidSynthMidi.h"
#include "Snake.h"
#include "SoundCue.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

double Microseconds(Clock::duration d)
{
    return std::chrono::duration<double, std::micro>(d).count();
}

long ResidentKiB()
{
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmRSS:", 0) == 0)
            return std::stol(line.substr(6));
    return -1;
}

double TimeCue(CSnake& snake, int kind)
{
    const auto start = Clock::now();
    snake.PlayCue(kind, 1);
    return Microseconds(Clock::now() - start);
}

struct Spread {
    double median;
    double worst;
};

// `count` cues in a row, `gap` apart, each timed on its own.
Spread TimeLaterCues(CSnake& snake, int count, std::chrono::milliseconds gap)
{
    std::vector<double> times;
    for (int i = 0; i < count; ++i) {
        times.push_back(TimeCue(snake, i % 5));
        std::this_thread::sleep_for(gap);
    }
    std::sort(times.begin(), times.end());
    return {times[times.size() / 2], times.back()};
}

void Report(const char* what, std::vector<double> times)
{
    std::sort(times.begin(), times.end());
    std::printf("  %-32s %8.1f / %.1f us\n", what, times[times.size() / 2], times.back());
}

}  // namespace

int main()
{
    CBoard board;
    SnakeServices services;
    CSnake snake(0, board, &services);

    // The synthesizer without audio output, rendered by a thread that
    // stands in for the audio device: 64 frames every 1.45 ms.
    const long before = ResidentKiB();
    CFluidSynthDriver offline(CFluidSynthDriver::Target::Offline);
    auto start = Clock::now();
    offline.StartLoading();
    const double startLoading = Microseconds(Clock::now() - start);
    offline.WaitIdle(std::chrono::seconds(10));
    const double loaded = Microseconds(Clock::now() - start);
    const long afterLoad = ResidentKiB();

    std::atomic<bool> stop = false;
    std::thread audio([&] {
        while (!stop) {
            offline.Render(64);
            std::this_thread::sleep_for(std::chrono::microseconds(1451));
        }
    });
    CCueOutput offlineOutput(&offline);
    services.pCueOutput = &offlineOutput;
    const double firstCue = TimeCue(snake, CueComputerAte);
    const Spread later = TimeLaterCues(snake, 200, std::chrono::milliseconds(5));
    const long afterCues = ResidentKiB();
    stop = true;
    audio.join();
    offlineOutput.Close();

    std::printf("Synthesizer on a rendering thread (as with an audio device):\n");
    std::printf("  StartLoading returns after      %8.1f us\n", startLoading);
    std::printf("  synthesizer and SoundFont ready %8.1f ms later\n", loaded / 1000);
    std::printf("  first cue (opens the output)    %8.1f us\n", firstCue);
    std::printf("  later cues, median / worst      %8.1f / %.1f us (200 cues)\n", later.median,
                later.worst);
    std::printf(
        "  resident memory added           %8ld KiB after loading, %ld KiB after the cues\n",
        afterLoad - before, afterCues - before);

    // The game's own driver, to the speakers, started afresh in every
    // round; without an audio device the opening fails in the background
    // and every cue starts a new try.
    constexpr int kRounds = 10;
    std::vector<double> startTimes, whileLoading, afterLoading, laterCues;
    bool hasAudio = false;
    for (int round = 0; round < kRounds; ++round) {
        CFluidSynthDriver speakers;
        CCueOutput output(&speakers);
        services.pCueOutput = &output;
        start = Clock::now();
        speakers.StartLoading();
        startTimes.push_back(Microseconds(Clock::now() - start));
        whileLoading.push_back(TimeCue(snake, CueComputerAte));
        speakers.WaitIdle(std::chrono::seconds(10));
        afterLoading.push_back(TimeCue(snake, CueComputerAte));
        speakers.WaitIdle(std::chrono::seconds(10));
        for (int i = 0; i < 20; ++i) {
            laterCues.push_back(TimeCue(snake, i % 5));
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        speakers.WaitIdle(std::chrono::seconds(10));
        hasAudio = speakers.Open(-1) != nullptr;
        output.Close();
        services.pCueOutput = nullptr;
    }

    std::printf("Synthesizer to the speakers (%s), %d rounds, median / worst:\n",
                hasAudio ? "audio output open" : "no audio output here", kRounds);
    Report("StartLoading returns after", startTimes);
    Report("first cue, while loading", whileLoading);
    Report("first cue after loading", afterLoading);
    Report("later cues", laterCues);
    return 0;
}
