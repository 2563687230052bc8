// The time one save of the settings file takes (lock, re-read, write a
// temporary file, fsync, rename, fsync the directory), and a load beside it.
// The file lives in a fresh directory under TMPDIR; point TMPDIR at the file
// system of the home directory to measure there.
#include "OnlineSettings.h"
#include "SettingsFile.h"

#include <benchmark/benchmark.h>
#include <wx/init.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

std::filesystem::path g_dir;

std::string FreshFile(const char* name)
{
    std::filesystem::path dir = g_dir / name;
    std::filesystem::remove_all(dir);
    return (dir / "glidex.conf").string();
}

// A file as a player has it after a while: settings, four profiles, online.
void Populate(CSettingsFile& store)
{
    GameSettings settings;
    settings.nNumberOfUsers = 2;
    store.SaveSettings(settings);
    for (int player = 1; player <= 4; ++player) {
        CPlayerInfo info;
        info.name = "Hráč" + std::to_string(player);
        info.realName = "Jiří Novák";
        info.eMail = "jiri@example.cz";
        info.dateOfBirth = "1.1.1990";
        info.country = "Česká republika";
        info.city = "Ústí nad Labem";
        store.SaveProfile(player, info);
    }
    OnlineSettings online;
    store.LoadOnlineSettings(online);
}

void BM_SaveSettings(benchmark::State& state)
{
    CSettingsFile store(FreshFile("settings"));
    Populate(store);
    GameSettings settings;
    for (auto _ : state) {
        settings.nSnakeSpeed = settings.nSnakeSpeed == 400 ? 180 : 400;
        store.SaveSettings(settings);
    }
}
BENCHMARK(BM_SaveSettings)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_SaveProfile(benchmark::State& state)
{
    CSettingsFile store(FreshFile("profile"));
    Populate(store);
    CPlayerInfo info;
    for (auto _ : state) {
        info.name = info.name == "Pepa" ? "Eva" : "Pepa";
        store.SaveProfile(1, info);
    }
}
BENCHMARK(BM_SaveProfile)->Unit(benchmark::kMillisecond)->UseRealTime();

// What the window's construction reads: player 1, the settings, the online
// addresses (all present, so nothing is written).
void BM_LoadAtStart(benchmark::State& state)
{
    CSettingsFile store(FreshFile("load"));
    Populate(store);
    for (auto _ : state) {
        CPlayerInfo info;
        GameSettings settings;
        OnlineSettings online;
        store.LoadProfile(1, info);
        store.LoadSettings(settings);
        store.LoadOnlineSettings(online);
        benchmark::DoNotOptimize(settings);
    }
}
BENCHMARK(BM_LoadAtStart)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv)
{
    wxInitializer wx;
    std::string dir = (std::filesystem::temp_directory_path() / "glidex-bench-XXXXXX").string();
    if (!wx.IsOk() || !mkdtemp(dir.data()))
        return 1;
    g_dir = dir;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::filesystem::remove_all(g_dir);
    return 0;
}
