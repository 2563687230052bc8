// Reading the game's settings file: whatever its bytes, the settings come out
// in range and the profile texts as valid UTF-8 of at most 299 characters;
// and the values that could be read, written out again as a save that
// replaces a damaged file does, read back whole and give the game the same
// settings and profiles.
#include "FuzzCheck.h"

#include "ConfigText.h"
#include "SettingsFile.h"

#include <wx/fileconf.h>
#include <wx/init.h>

#include <array>
#include <cstdint>
#include <fstream>
#include <string>
#include <unistd.h>

namespace {

struct Loaded {
    GameSettings settings;
    std::array<CPlayerInfo, 4> players;
};

const std::string& ScratchFile()
{
    static const std::string path = [] {
        char name[] = "/tmp/glidex-fuzz-settings-XXXXXX";
        const int fd = mkstemp(name);
        if (fd >= 0)
            close(fd);
        return std::string(name);
    }();
    return path;
}

// What the game reads from a file holding these bytes.
Loaded Load(const std::string& bytes)
{
    {
        std::ofstream out(ScratchFile(), std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }
    CSettingsFile store(ScratchFile());
    Loaded loaded;
    store.LoadSettings(loaded.settings);
    for (int player = 1; player <= 4; ++player)
        store.LoadProfile(player, loaded.players[player - 1]);
    return loaded;
}

auto Texts(const CPlayerInfo& info)
{
    return std::array{info.name,        info.realName, info.eMail,
                      info.dateOfBirth, info.country,  info.city};
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    static wxInitializer wx;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    const Loaded first = Load(bytes);
    FUZZ_CHECK(first.settings.nPlaygroundSize >= 0 && first.settings.nPlaygroundSize <= 2);
    FUZZ_CHECK(first.settings.nSnakeSound == 0 || first.settings.nSnakeSound == 1);
    for (const CPlayerInfo& info : first.players) {
        for (const std::string& text : Texts(info)) {
            FUZZ_CHECK(IsValidUtf8(text));
            FUZZ_CHECK(Utf8Length(text) <= 299);
        }
    }

    // What could be read, written out again: whole, and the same to the game.
    bool whole = true;
    std::unique_ptr<wxFileConfig> parsed = ParseConfigText(bytes, whole);
    std::unique_ptr<wxFileConfig> copy = CopyConfigValues(*parsed);
    std::string text;
    FUZZ_CHECK(ConfigToText(*copy, text));
    FUZZ_CHECK(IsValidUtf8(text));
    bool rereadWhole = true;
    ParseConfigText(text, rereadWhole);
    FUZZ_CHECK(rereadWhole);
    const Loaded again = Load(text);
    FUZZ_CHECK(again.settings.nNumberOfUsers == first.settings.nNumberOfUsers);
    FUZZ_CHECK(again.settings.nSnakeSpeed == first.settings.nSnakeSpeed);
    FUZZ_CHECK(again.settings.nPlaygroundSize == first.settings.nPlaygroundSize);
    FUZZ_CHECK(again.settings.nSnakeSound == first.settings.nSnakeSound);
    for (std::size_t i = 0; i < first.players.size(); ++i)
        FUZZ_CHECK(Texts(again.players[i]) == Texts(first.players[i]));
    return 0;
}
