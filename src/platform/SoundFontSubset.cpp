#include "SoundFontSubset.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <functional>
#include <map>
#include <string_view>

namespace {

// The generators that name what a zone plays.
constexpr std::uint16_t kGenInstrument = 41;
constexpr std::uint16_t kGenSampleId = 53;
// Sample types: a sample in ROM has no data in the file.
constexpr std::uint16_t kSampleInRom = 0x8000;
constexpr std::uint16_t kSampleLinkTypes = 0x0002 | 0x0004 | 0x0008;
// Points kept after each sample: the format asks for 46, and the player's
// interpolation reads some of them.
constexpr std::size_t kPointsAfterSample = 46;

std::uint16_t Get16(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | p[1] << 8); }

std::uint32_t Get32(const std::uint8_t* p)
{
    return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
           static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}

void Set16(std::uint8_t* p, std::uint32_t value)
{
    p[0] = static_cast<std::uint8_t>(value);
    p[1] = static_cast<std::uint8_t>(value >> 8);
}

void Set32(std::uint8_t* p, std::uint32_t value)
{
    Set16(p, value);
    Set16(p + 2, value >> 16);
}

using Bytes = std::span<const std::uint8_t>;

struct Chunk {
    std::string_view id;
    Bytes data;
};

// The chunks one after the other in `body`; false when one runs past it.
bool ReadChunks(Bytes body, std::vector<Chunk>& chunks)
{
    std::size_t at = 0;
    while (body.size() - at >= 8) {
        const std::uint32_t size = Get32(body.data() + at + 4);
        if (size > body.size() - at - 8)
            return false;
        chunks.push_back({std::string_view(reinterpret_cast<const char*>(body.data() + at), 4),
                          body.subspan(at + 8, size)});
        at += 8 + std::size_t{size} + (size & 1);
        if (at > body.size())
            break;
    }
    return true;
}

const Chunk* Find(const std::vector<Chunk>& chunks, std::string_view id)
{
    const auto it =
        std::find_if(chunks.begin(), chunks.end(), [id](const Chunk& c) { return c.id == id; });
    return it == chunks.end() ? nullptr : &*it;
}

// The chunks of the LIST chunk of type `type`.
bool ReadList(const std::vector<Chunk>& chunks, std::string_view type, Bytes& whole,
              std::vector<Chunk>& inside)
{
    for (const Chunk& chunk : chunks)
        if (chunk.id == "LIST" && chunk.data.size() >= 4 &&
            std::string_view(reinterpret_cast<const char*>(chunk.data.data()), 4) == type) {
            whole = chunk.data;
            return ReadChunks(chunk.data.subspan(4), inside);
        }
    return false;
}

void PutChunk(std::vector<std::uint8_t>& out, std::string_view id,
              const std::vector<std::uint8_t>& data)
{
    out.insert(out.end(), id.begin(), id.end());
    const std::size_t at = out.size();
    out.resize(at + 4);
    Set32(out.data() + at, static_cast<std::uint32_t>(data.size()));
    out.insert(out.end(), data.begin(), data.end());
    if (data.size() & 1)
        out.push_back(0);
}

// One table of the preset data: records of one size, the last a terminal.
struct Table {
    Bytes data;
    std::size_t nRecord = 0;
    std::size_t Count() const { return data.size() / nRecord; }
    const std::uint8_t* At(std::size_t i) const { return data.data() + i * nRecord; }
};

// A level of the hierarchy: headers (presets or instruments) owning a run of
// zones each, the zones owning runs of generators and modulators.
struct Level {
    Table headers;
    std::size_t nBagField = 0;  // offset of the first-zone index in a header
    Table bags;
    Table mods;
    Table gens;
    std::uint16_t nLinkGen = 0;  // the generator naming the next level down

    // The runs [first, last) of header or zone `i`; false when out of order
    // or out of range.
    bool Zones(std::size_t i, std::size_t& first, std::size_t& last) const
    {
        first = Get16(headers.At(i) + nBagField);
        last = Get16(headers.At(i + 1) + nBagField);
        return first <= last && last < bags.Count();
    }
    bool Runs(std::size_t zone, std::size_t field, const Table& table, std::size_t& first,
              std::size_t& last) const
    {
        first = Get16(bags.At(zone) + field);
        last = Get16(bags.At(zone + 1) + field);
        return first <= last && last < table.Count();
    }
};

// The tables of one level being written.
struct LevelOut {
    std::vector<std::uint8_t> headers, bags, mods, gens;
};

void Append(std::vector<std::uint8_t>& out, const std::uint8_t* record, std::size_t size)
{
    out.insert(out.end(), record, record + size);
}

// Copies header `i` of `level` with its zones; each generator naming the
// level below is renumbered through `renumber`, false when it cannot be.
template <class Renumber>
bool CopyHeader(const Level& level, std::size_t i, LevelOut& out, Renumber renumber)
{
    std::size_t first = 0;
    std::size_t last = 0;
    if (!level.Zones(i, first, last))
        return false;
    const std::size_t header = out.headers.size();
    Append(out.headers, level.headers.At(i), level.headers.nRecord);
    Set16(out.headers.data() + header + level.nBagField,
          static_cast<std::uint32_t>(out.bags.size() / level.bags.nRecord));
    for (std::size_t zone = first; zone < last; ++zone) {
        std::size_t gen0 = 0, gen1 = 0, mod0 = 0, mod1 = 0;
        if (!level.Runs(zone, 0, level.gens, gen0, gen1) ||
            !level.Runs(zone, 2, level.mods, mod0, mod1))
            return false;
        std::array<std::uint8_t, 4> bag{};
        Set16(bag.data(), static_cast<std::uint32_t>(out.gens.size() / level.gens.nRecord));
        Set16(bag.data() + 2, static_cast<std::uint32_t>(out.mods.size() / level.mods.nRecord));
        Append(out.bags, bag.data(), bag.size());
        for (std::size_t mod = mod0; mod < mod1; ++mod)
            Append(out.mods, level.mods.At(mod), level.mods.nRecord);
        for (std::size_t gen = gen0; gen < gen1; ++gen) {
            const std::size_t at = out.gens.size();
            Append(out.gens, level.gens.At(gen), level.gens.nRecord);
            if (Get16(level.gens.At(gen)) != level.nLinkGen)
                continue;
            int renumbered = renumber(Get16(level.gens.At(gen) + 2));
            if (renumbered < 0)
                return false;
            Set16(out.gens.data() + at + 2, static_cast<std::uint32_t>(renumbered));
        }
    }
    return true;
}

// The terminal records, pointing past everything written.
void EndLevel(const Level& level, LevelOut& out)
{
    const std::size_t last = level.headers.Count() - 1;
    const std::size_t header = out.headers.size();
    Append(out.headers, level.headers.At(last), level.headers.nRecord);
    Set16(out.headers.data() + header + level.nBagField,
          static_cast<std::uint32_t>(out.bags.size() / level.bags.nRecord));
    std::array<std::uint8_t, 4> bag{};
    Set16(bag.data(), static_cast<std::uint32_t>(out.gens.size() / level.gens.nRecord));
    Set16(bag.data() + 2, static_cast<std::uint32_t>(out.mods.size() / level.mods.nRecord));
    Append(out.bags, bag.data(), bag.size());
    Append(out.mods, level.mods.At(level.mods.Count() - 1), level.mods.nRecord);
    Append(out.gens, level.gens.At(level.gens.Count() - 1), level.gens.nRecord);
}

// Old indices in the order first asked for, and their new numbers.
class CRenumbering {
public:
    explicit CRenumbering(std::size_t count) : m_nCount(count) {}
    int operator()(std::size_t old)
    {
        if (old >= m_nCount)
            return -1;
        const auto [it, added] = m_new.emplace(old, static_cast<int>(m_order.size()));
        if (added)
            m_order.push_back(old);
        return it->second;
    }
    const std::vector<std::size_t>& Order() const { return m_order; }
    int NewIndex(std::size_t old) const
    {
        const auto it = m_new.find(old);
        return it == m_new.end() ? -1 : it->second;
    }

private:
    std::size_t m_nCount;
    std::map<std::size_t, int> m_new;
    std::vector<std::size_t> m_order;
};

bool ReadTable(const std::vector<Chunk>& chunks, std::string_view id, std::size_t record,
               Table& table)
{
    const Chunk* chunk = Find(chunks, id);
    if (!chunk || chunk->data.size() % record != 0 || chunk->data.size() < record)
        return false;
    table = {chunk->data, record};
    return true;
}

}  // namespace

std::optional<std::vector<std::uint8_t>> SubsetSoundFont(std::span<const std::uint8_t> file,
                                                         std::span<const SoundFontPreset> keep)
{
    if (file.size() < 12 || std::memcmp(file.data(), "RIFF", 4) != 0 ||
        std::memcmp(file.data() + 8, "sfbk", 4) != 0)
        return std::nullopt;
    const std::size_t riffSize = std::min<std::size_t>(Get32(file.data() + 4), file.size() - 8);
    std::vector<Chunk> top;
    if (riffSize < 4 || !ReadChunks(file.subspan(12, riffSize - 4), top))
        return std::nullopt;
    Bytes info;
    Bytes sdtaWhole;
    Bytes pdtaWhole;
    std::vector<Chunk> infoChunks;
    std::vector<Chunk> sdta;
    std::vector<Chunk> pdta;
    if (!ReadList(top, "INFO", info, infoChunks) || !ReadList(top, "sdta", sdtaWhole, sdta) ||
        !ReadList(top, "pdta", pdtaWhole, pdta))
        return std::nullopt;
    const Chunk* smpl = Find(sdta, "smpl");
    if (!smpl)
        return std::nullopt;
    const std::size_t points = smpl->data.size() / 2;
    const Chunk* sm24 = Find(sdta, "sm24");
    if (sm24 && sm24->data.size() < points)
        sm24 = nullptr;  // the player ignores one that does not cover the samples

    Level presets;
    Level instruments;
    Table samples;
    presets.nBagField = 24;
    presets.nLinkGen = kGenInstrument;
    instruments.nBagField = 20;
    instruments.nLinkGen = kGenSampleId;
    if (!ReadTable(pdta, "phdr", 38, presets.headers) ||
        !ReadTable(pdta, "pbag", 4, presets.bags) || !ReadTable(pdta, "pmod", 10, presets.mods) ||
        !ReadTable(pdta, "pgen", 4, presets.gens) ||
        !ReadTable(pdta, "inst", 22, instruments.headers) ||
        !ReadTable(pdta, "ibag", 4, instruments.bags) ||
        !ReadTable(pdta, "imod", 10, instruments.mods) ||
        !ReadTable(pdta, "igen", 4, instruments.gens) || !ReadTable(pdta, "shdr", 46, samples))
        return std::nullopt;
    if (presets.bags.Count() < 1 || instruments.bags.Count() < 1)
        return std::nullopt;

    // The presets asked for, in the file's order.
    LevelOut presetsOut;
    CRenumbering instrumentNumbers(instruments.headers.Count() - 1);
    for (std::size_t i = 0; i + 1 < presets.headers.Count(); ++i) {
        const int program = Get16(presets.headers.At(i) + 20);
        const int bank = Get16(presets.headers.At(i) + 22);
        if (std::none_of(keep.begin(), keep.end(), [&](const SoundFontPreset& p) {
                return p.nBank == bank && p.nProgram == program;
            }))
            continue;
        if (!CopyHeader(presets, i, presetsOut, std::ref(instrumentNumbers)))
            return std::nullopt;
    }
    if (presetsOut.headers.empty())
        return std::nullopt;
    EndLevel(presets, presetsOut);

    // Their instruments, in the order first used.
    LevelOut instrumentsOut;
    CRenumbering sampleNumbers(samples.Count() - 1);
    for (const std::size_t i : instrumentNumbers.Order())
        if (!CopyHeader(instruments, i, instrumentsOut, std::ref(sampleNumbers)))
            return std::nullopt;
    EndLevel(instruments, instrumentsOut);

    // Each stereo half brings its other half.
    for (std::size_t k = 0; k < sampleNumbers.Order().size(); ++k) {
        const std::uint8_t* header = samples.At(sampleNumbers.Order()[k]);
        if (Get16(header + 44) & kSampleLinkTypes)
            sampleNumbers(Get16(header + 42));  // a link out of range is left as it is
    }

    // The samples' points, each with the points after it.
    std::vector<std::uint8_t> smplOut;
    std::vector<std::uint8_t> sm24Out;
    std::vector<std::uint8_t> shdrOut;
    for (const std::size_t old : sampleNumbers.Order()) {
        const std::size_t at = shdrOut.size();
        Append(shdrOut, samples.At(old), samples.nRecord);
        std::uint8_t* header = shdrOut.data() + at;
        const std::uint16_t type = Get16(header + 44);
        if (type & kSampleLinkTypes) {
            const int link = sampleNumbers.NewIndex(Get16(header + 42));
            if (link >= 0)
                Set16(header + 42, static_cast<std::uint32_t>(link));
        }
        if (type & kSampleInRom)
            continue;
        const std::size_t start = Get32(header + 20);
        const std::size_t end = Get32(header + 24);
        if (start > end || end > points)
            return std::nullopt;
        const std::size_t copied = std::min(end + kPointsAfterSample, points) - start;
        const std::size_t newStart = smplOut.size() / 2;
        smplOut.insert(smplOut.end(), smpl->data.begin() + static_cast<std::ptrdiff_t>(2 * start),
                       smpl->data.begin() + static_cast<std::ptrdiff_t>(2 * (start + copied)));
        smplOut.resize(smplOut.size() + 2 * (end + kPointsAfterSample - start - copied), 0);
        if (sm24) {
            sm24Out.insert(sm24Out.end(), sm24->data.begin() + static_cast<std::ptrdiff_t>(start),
                           sm24->data.begin() + static_cast<std::ptrdiff_t>(start + copied));
            sm24Out.resize(smplOut.size() / 2, 0);
        }
        // Start, end and both loop points move by as much.
        for (const std::size_t field : {20, 24, 28, 32}) {
            const std::int64_t moved = std::int64_t{Get32(header + field)} -
                                       static_cast<std::int64_t>(start) +
                                       static_cast<std::int64_t>(newStart);
            Set32(header + field, static_cast<std::uint32_t>(std::max<std::int64_t>(moved, 0)));
        }
    }
    Append(shdrOut, samples.At(samples.Count() - 1), samples.nRecord);

    std::vector<std::uint8_t> sdtaOut{'s', 'd', 't', 'a'};
    PutChunk(sdtaOut, "smpl", smplOut);
    if (sm24)
        PutChunk(sdtaOut, "sm24", sm24Out);
    std::vector<std::uint8_t> pdtaOut{'p', 'd', 't', 'a'};
    PutChunk(pdtaOut, "phdr", presetsOut.headers);
    PutChunk(pdtaOut, "pbag", presetsOut.bags);
    PutChunk(pdtaOut, "pmod", presetsOut.mods);
    PutChunk(pdtaOut, "pgen", presetsOut.gens);
    PutChunk(pdtaOut, "inst", instrumentsOut.headers);
    PutChunk(pdtaOut, "ibag", instrumentsOut.bags);
    PutChunk(pdtaOut, "imod", instrumentsOut.mods);
    PutChunk(pdtaOut, "igen", instrumentsOut.gens);
    PutChunk(pdtaOut, "shdr", shdrOut);

    std::vector<std::uint8_t> body{'s', 'f', 'b', 'k'};
    PutChunk(body, "LIST", std::vector<std::uint8_t>(info.begin(), info.end()));
    PutChunk(body, "LIST", sdtaOut);
    PutChunk(body, "LIST", pdtaOut);
    std::vector<std::uint8_t> out;
    PutChunk(out, "RIFF", body);
    return out;
}
