#include "Replay.h"

#include "ReplayPlayer.h"

#include <algorithm>
#include <cstdio>

namespace {

constexpr std::string_view kMagic = "GLXR";
constexpr std::int64_t kMaxTime = kMaxReplayClock;

void PutNumber(std::string& out, std::uint64_t value)
{
    do {
        auto byte = static_cast<std::uint8_t>(value & 0x7F);
        value >>= 7;
        if (value)
            byte |= 0x80;
        out += static_cast<char>(byte);
    } while (value);
}

std::uint64_t ZigZag(std::int64_t value)
{
    return (static_cast<std::uint64_t>(value) << 1) ^ static_cast<std::uint64_t>(value >> 63);
}

std::int64_t UnZigZag(std::uint64_t value)
{
    return static_cast<std::int64_t>(value >> 1) ^ -static_cast<std::int64_t>(value & 1);
}

class CReader {
public:
    explicit CReader(std::string_view bytes) : m_bytes(bytes) {}

    bool Number(std::uint64_t& value)
    {
        value = 0;
        for (int shift = 0; shift < 64; shift += 7) {
            if (m_nAt >= m_bytes.size())
                return false;
            const auto byte = static_cast<std::uint8_t>(m_bytes[m_nAt++]);
            value |= static_cast<std::uint64_t>(byte & 0x7F) << shift;
            if (!(byte & 0x80))
                return true;
        }
        return false;
    }
    // A number within first..last.
    bool Number(std::uint64_t first, std::uint64_t last, std::uint64_t& value)
    {
        return Number(value) && value >= first && value <= last;
    }
    bool Int(int first, int last, int& value)
    {
        std::uint64_t number = 0;
        if (!Number(static_cast<std::uint64_t>(first), static_cast<std::uint64_t>(last), number))
            return false;
        value = static_cast<int>(number);
        return true;
    }
    // A byte length up to `most`, then that many bytes.
    bool Text(std::size_t most, std::string& text)
    {
        std::uint64_t length = 0;
        if (!Number(0, most, length) || length > Left())
            return false;
        text.assign(m_bytes.substr(m_nAt, static_cast<std::size_t>(length)));
        m_nAt += static_cast<std::size_t>(length);
        return true;
    }
    bool AtEnd() const { return m_nAt == m_bytes.size(); }
    std::size_t Left() const { return m_bytes.size() - m_nAt; }

private:
    std::string_view m_bytes;
    std::size_t m_nAt = 0;
};

bool Fail(std::string& error, const char* reason)
{
    error = reason;
    return false;
}

}  // namespace

Replay RecordReplay(CGameSession& session, const std::array<int, kMaxPlayers>& schemes)
{
    Replay replay;
    CGamePlay& game = session.Game();
    replay.settings = game.m_settings;
    replay.types = session.StartTypes();
    replay.schemes = schemes;
    replay.nRandomState = session.StartRandomState();
    replay.nStartTime = session.StartTime();
    replay.nTicks = session.TickCount();
    replay.clockChanges = session.ClockChanges();
    replay.inputs = session.Inputs();
    for (int player = 1; player <= replay.settings.nNumberOfUsers && player <= kMaxPlayers;
         ++player) {
        const CPlayerInfo& info = game.Snake(player).playerInfo;
        if (info.playerType == PersonPlayer)
            replay.names[player - 1] = info.name;
    }
    return replay;
}

Replay ShortestReplay(const Replay& replay)
{
    ReplayResult result;
    std::string error;
    if (!RunReplay(replay, result, error) || result.nIdleInputs == 0)
        return replay;
    // The shorter replay must play the very same game; should it not, the
    // replay is kept as it was recorded.
    Replay shorter = WithoutIdleInputs(replay, result);
    ReplayResult check;
    if (!RunReplay(shorter, check, error) || check.nHash != result.nHash ||
        check.scores != result.scores || check.nTicks != result.nTicks)
        return replay;
    return shorter;
}

Replay WithoutIdleInputs(const Replay& replay, const ReplayResult& result)
{
    Replay shorter = replay;
    shorter.inputs.clear();
    for (std::size_t i = 0; i < replay.inputs.size(); ++i)
        if (i >= result.idleInputs.size() || !result.idleInputs[i])
            shorter.inputs.push_back(replay.inputs[i]);
    return shorter;
}

std::string WriteReplay(const Replay& replay)
{
    std::string out(kMagic);
    PutNumber(out, kReplayVersion);
    const GameSettings& s = replay.settings;
    for (int value : {s.nNumberOfUsers, s.nSnakeSpeed, s.nPlaygroundSize, s.nSnakeSound})
        PutNumber(out, static_cast<std::uint64_t>(value));
    for (int type : replay.types)
        PutNumber(out, static_cast<std::uint64_t>(type));
    for (int scheme : replay.schemes)
        PutNumber(out, static_cast<std::uint64_t>(scheme));
    for (int player = 0; player < s.nNumberOfUsers && player < kMaxPlayers; ++player) {
        const std::string& name = replay.names[static_cast<std::size_t>(player)];
        PutNumber(out, name.size());
        out += name;
    }
    PutNumber(out, replay.nRandomState);
    PutNumber(out, ZigZag(replay.nStartTime));
    PutNumber(out, replay.nTicks);

    PutNumber(out, replay.clockChanges.size());
    std::uint32_t tick = 0;
    std::int64_t time = replay.nStartTime;
    for (const ClockChange& change : replay.clockChanges) {
        PutNumber(out, change.nTick - tick);
        PutNumber(out, ZigZag(change.nTime - time));
        tick = change.nTick;
        time = change.nTime;
    }
    PutNumber(out, replay.inputs.size());
    tick = 0;
    for (const GameInput& input : replay.inputs) {
        PutNumber(out, input.nTick - tick);
        auto code = static_cast<std::uint64_t>(input.eKind);
        if (input.eKind == GameInput::Kind::Turn || input.eKind == GameInput::Kind::Handover)
            code |= static_cast<std::uint64_t>((input.nPlayer - 1) << 3 | input.nDirection << 5);
        PutNumber(out, code);
        tick = input.nTick;
    }
    return out;
}

bool ReadReplay(std::string_view bytes, Replay& replay, std::string& error)
{
    replay = Replay();
    if (bytes.size() > kMaxReplayBytes)
        return Fail(error, "the file is too large for a replay");
    if (bytes.substr(0, kMagic.size()) != kMagic)
        return Fail(error, "not a Glidex replay");
    CReader in(bytes.substr(kMagic.size()));
    std::uint64_t version = 0;
    if (!in.Number(version))
        return Fail(error, "the replay is cut short");
    if (version < 1 || version > kReplayVersion)
        return Fail(error, "unknown replay version");
    replay.nVersion = static_cast<int>(version);

    GameSettings& s = replay.settings;
    if (!in.Int(1, kMaxPlayers, s.nNumberOfUsers) || !in.Int(1, 60000, s.nSnakeSpeed) ||
        !in.Int(0, 2, s.nPlaygroundSize) || !in.Int(0, 1, s.nSnakeSound))
        return Fail(error, "the replay's settings are out of range");
    for (int& type : replay.types)
        if (!in.Int(PersonPlayer, ComputerPlayer, type))
            return Fail(error, "the replay's player types are out of range");
    for (int& scheme : replay.schemes)
        if (!in.Int(0, 255, scheme))
            return Fail(error, "the replay's control schemes are out of range");
    if (replay.nVersion >= kFirstNamedReplayVersion)
        for (int player = 0; player < s.nNumberOfUsers; ++player)
            if (!in.Text(kMaxReplayNameBytes, replay.names[static_cast<std::size_t>(player)]))
                return Fail(error, "the replay's names are out of range");
    std::uint64_t number = 0;
    if (!in.Number(0, UINT32_MAX, number))
        return Fail(error, "the replay's random state is out of range");
    replay.nRandomState = static_cast<std::uint32_t>(number);
    if (!in.Number(number))
        return Fail(error, "the replay is cut short");
    replay.nStartTime = UnZigZag(number);
    if (replay.nStartTime > kMaxTime || replay.nStartTime < -kMaxTime)
        return Fail(error, "the replay's clock is out of range");
    if (!in.Number(number))
        return Fail(error, "the replay is cut short");
    if (number > kMaxReplayTicks)
        return Fail(error, "the replay has more ticks than an hour of play");
    replay.nTicks = static_cast<std::uint32_t>(number);

    // Each entry takes two bytes at least: a count beyond that is a lie.
    std::uint64_t count = 0;
    if (!in.Number(count) || count > replay.nTicks + 1 || count > in.Left() / 2)
        return Fail(error, "the replay's clock changes are out of range");
    std::uint64_t tick = 0;
    std::int64_t time = replay.nStartTime;
    for (std::uint64_t i = 0; i < count; ++i) {
        std::uint64_t delta = 0;
        if (!in.Number(delta) || !in.Number(number) || delta > replay.nTicks - tick)
            return Fail(error, "the replay's clock changes are out of range");
        tick += delta;
        const std::int64_t step = UnZigZag(number);
        if (step > 2 * kMaxTime || step < -2 * kMaxTime || time + step > kMaxTime ||
            time + step < -kMaxTime)
            return Fail(error, "the replay's clock is out of range");
        time += step;
        replay.clockChanges.push_back({static_cast<std::uint32_t>(tick), time});
    }
    if (!in.Number(count) || count == 0 || count > in.Left() / 2 + 1)
        return Fail(error, "the replay's inputs are out of range");
    tick = 0;
    for (std::uint64_t i = 0; i < count; ++i) {
        GameInput input;
        std::uint64_t delta = 0;
        int code = 0;
        if (!in.Number(delta) || delta > replay.nTicks - tick || !in.Int(0, 127, code))
            return Fail(error, "the replay's inputs are out of range");
        tick += delta;
        input.nTick = static_cast<std::uint32_t>(tick);
        const int kind = code & 7;
        const int most = kind == 0 ? 127 : kind == 5 ? 31 : 7;
        if (kind > 5 || code > most)
            return Fail(error, "the replay's inputs are out of range");
        input.eKind = static_cast<GameInput::Kind>(kind);
        if (input.eKind == GameInput::Kind::Turn || input.eKind == GameInput::Kind::Handover) {
            input.nPlayer = (code >> 3 & 3) + 1;
            input.nDirection = code >> 5 & 3;
            if (input.nPlayer > s.nNumberOfUsers)
                return Fail(error, "the replay's inputs are out of range");
        }
        if (i == 0 && (input.eKind != GameInput::Kind::Start || input.nTick != 0))
            return Fail(error, "the replay does not begin with a start");
        if (i > 0 && input.eKind == GameInput::Kind::Start)
            return Fail(error, "the replay starts twice");
        replay.inputs.push_back(input);
    }
    if (!in.AtEnd())
        return Fail(error, "the replay has bytes after its end");
    return true;
}

bool RunReplay(const Replay& replay, ReplayResult& result, std::string& error, GameEvents* shown)
{
    CReplayPlayer player(replay);
    CGameSession& session = player.Session();
    auto keep = [&] {
        if (shown)
            shown->insert(shown->end(), session.Events().begin(), session.Events().end());
        session.ClearEvents();
    };
    player.Start();
    keep();
    while (!player.IsDone()) {
        if (!player.Step(error))
            return false;
        keep();
    }

    result = ReplayResult();
    result.nTicks = session.TickCount();
    for (int p = 1; p <= replay.settings.nNumberOfUsers; ++p)
        result.scores.push_back(session.Game().Snake(p).playerInfo.score);
    result.nHash = session.StateHash();
    result.nEndedBy = player.EndedBy();
    result.idleInputs = player.IdleInputs();
    result.nIdleInputs = static_cast<std::size_t>(
        std::count(result.idleInputs.begin(), result.idleInputs.end(), true));
    result.nIdleClockChanges = player.IdleClockChanges();
    return true;
}

std::string ReplayResultJson(const Replay& replay, const ReplayResult& result)
{
    std::string json = "{\"version\":" + std::to_string(replay.nVersion) +
                       ",\"size\":" + std::to_string(replay.settings.nPlaygroundSize) +
                       ",\"players\":" + std::to_string(replay.settings.nNumberOfUsers) +
                       ",\"ticks\":" + std::to_string(result.nTicks) + ",\"scores\":[";
    for (std::size_t i = 0; i < result.scores.size(); ++i)
        json += (i ? "," : "") + std::to_string(result.scores[i]);
    char hash[17];
    std::snprintf(hash, sizeof hash, "%016llx", static_cast<unsigned long long>(result.nHash));
    return json + "],\"hash\":\"" + hash + "\",\"seed\":" + std::to_string(replay.nRandomState) +
           "}";
}
