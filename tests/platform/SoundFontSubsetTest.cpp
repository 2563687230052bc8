// The cues' SoundFont cut down to their programs: it sounds exactly as the
// whole one does, and a file that is not whole and sound gives no cut.
#include "FluidSynthEngine.h"
#include "FluidSynthMidi.h"
#include "SoundCue.h"
#include "SoundFontSubset.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

std::string FirstSoundFont()
{
    for (const std::string& path : CFluidSynthEngine::DefaultSoundFonts())
        if (std::ifstream(path))
            return path;
    return {};
}

Bytes ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return Bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

std::vector<SoundFontPreset> CuePresets()
{
    std::vector<SoundFontPreset> presets;
    for (int program : CuePrograms())
        presets.push_back({0, program});
    return presets;
}

// Where the `id` chunk's data starts in `file` (searched, not parsed).
std::size_t ChunkData(const Bytes& file, const char* id)
{
    const auto it = std::search(file.begin(), file.end(), id, id + 4);
    return it == file.end() ? 0 : static_cast<std::size_t>(it - file.begin()) + 8;
}

class SoundFontSubsetTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_strPath = FirstSoundFont();
        ASSERT_FALSE(m_strPath.empty()) << "no General MIDI SoundFont installed";
        m_file = ReadFile(m_strPath);
    }

    std::string m_strPath;
    Bytes m_file;
};

TEST_F(SoundFontSubsetTest, EveryCueSoundsAsFromTheWholeSoundFont)
{
    const auto cut = CFluidSynthEngine::Load(CFluidSynthDriver::kLibrary, {m_strPath});
    const auto whole = CFluidSynthEngine::Load(CFluidSynthDriver::kLibrary, {m_strPath}, true);
    ASSERT_TRUE(cut && whole);
    // Every note of every cue, as the cues send them on channel 0, then long
    // enough to hear the note's release.
    for (int program : CuePrograms())
        for (int note : {36, 55, 64, 73}) {
            std::vector<float> heard[2];
            int index = 0;
            for (const auto& engine : {cut, whole}) {
                engine->AllSoundsOff();
                engine->ShortMsg(0xC0 | program << 8);
                engine->ShortMsg(0x90 | note << 8 | 100 << 16);
                heard[index].resize(2 * 22050);
                engine->Render(heard[index].data(), 11025);
                engine->ShortMsg(0x80 | note << 8);
                engine->Render(heard[index].data() + 2 * 11025, 11025);
                ++index;
            }
            ASSERT_EQ(heard[0], heard[1]) << "program " << program << ", note " << note;
            EXPECT_GT(*std::max_element(heard[0].begin(), heard[0].end()), 0.01f);
        }
    // The piano is no cue's: the cut SoundFont has none, so the two differ.
    std::vector<float> piano[2];
    int index = 0;
    for (const auto& engine : {cut, whole}) {
        engine->AllSoundsOff();
        engine->ShortMsg(0xC0);
        engine->ShortMsg(0x90 | 60 << 8 | 100 << 16);
        piano[index].resize(2 * 4410);
        engine->Render(piano[index++].data(), 4410);
    }
    EXPECT_NE(piano[0], piano[1]) << "the cut SoundFont was not the one loaded";
}

TEST_F(SoundFontSubsetTest, KeepsTheAskedPresetsWithTheirSamplesAndNoMore)
{
    const auto cut = SubsetSoundFont(m_file, CuePresets());
    ASSERT_TRUE(cut);
    EXPECT_LT(cut->size(), m_file.size() / 10);
    // One record per kept preset and the terminal one.
    const std::size_t phdr = ChunkData(*cut, "phdr");
    ASSERT_NE(phdr, 0U);
    std::uint32_t size = 0;
    std::memcpy(&size, cut->data() + phdr - 4, 4);
    EXPECT_EQ(size, 38 * (CuePrograms().size() + 1));
    // Cutting again keeps everything: each index was renumbered consistently.
    EXPECT_EQ(SubsetSoundFont(*cut, CuePresets()), cut);
    // A preset the file does not hold gives nothing to load.
    const SoundFontPreset missing[] = {{77, 3}};
    EXPECT_FALSE(SubsetSoundFont(m_file, missing));
}

// A damaged copy of the cut SoundFont, made by `damage`.
struct DamageCase {
    const char* szName;
    std::function<void(Bytes&)> damage;
};

void PrintTo(const DamageCase& c, std::ostream* os) { *os << c.szName; }

void Set16At(Bytes& file, std::size_t at, std::uint16_t value)
{
    file[at] = static_cast<std::uint8_t>(value);
    file[at + 1] = static_cast<std::uint8_t>(value >> 8);
}

class SoundFontDamageTest : public SoundFontSubsetTest,
                            public ::testing::WithParamInterface<DamageCase> {};

TEST_P(SoundFontDamageTest, GivesNoCut)
{
    auto cut = SubsetSoundFont(m_file, CuePresets());
    ASSERT_TRUE(cut);
    GetParam().damage(*cut);
    EXPECT_FALSE(SubsetSoundFont(*cut, CuePresets()));
}

const DamageCase kDamages[] = {
    {"not_a_riff", [](Bytes& f) { f[0] = 'X'; }},
    {"cut_short", [](Bytes& f) { f.resize(f.size() / 2); }},
    {"empty", [](Bytes& f) { f.clear(); }},
    {"no_preset_table",
     [](Bytes& f) { std::memcpy(f.data() + ChunkData(f, "phdr") - 8, "xxxx", 4); }},
    {"zone_index_past_the_zones",
     [](Bytes& f) { Set16At(f, ChunkData(f, "phdr") + 38 + 24, 60000); }},
    {"generator_index_past_the_generators",
     [](Bytes& f) { Set16At(f, ChunkData(f, "pbag") + 4, 60000); }},
    {"instrument_past_the_instruments",
     [](Bytes& f) {
         // The first preset zone's instrument generator, wherever it is.
         const std::size_t pgen = ChunkData(f, "pgen");
         for (std::size_t at = pgen;; at += 4)
             if (f[at] == 41 && f[at + 1] == 0) {
                 Set16At(f, at + 2, 9999);
                 break;
             }
     }},
    {"sample_past_the_sample_data",
     [](Bytes& f) {
         const std::size_t end = ChunkData(f, "shdr") + 24;
         f[end + 3] = 0x7F;
     }},
};

INSTANTIATE_TEST_SUITE_P(Damages, SoundFontDamageTest, ::testing::ValuesIn(kDamages),
                         [](const ::testing::TestParamInfo<DamageCase>& c) {
                             return std::string(c.param.szName);
                         });

}  // namespace
