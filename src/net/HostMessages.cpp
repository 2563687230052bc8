/*
 * Builds the host's messages for a game's start, its ticks and pings, and replays a running game
 * to a machine that comes late. SendCatchUp passes everything to `send` in a fixed order: the
 * start, the frames so far in chunks, the hashes, then the drops. The start's game number is put
 * on each frame and hash message.
 */
#include "HostMessages.h"

#include <algorithm>

namespace {

// Frames a late spectator gets per message while catching up.
constexpr std::size_t kCatchUpChunk = kMaxNetFramesPerMessage;

}  // namespace

std::optional<NetMessage> StartMessage(const NetLobby& lobby, const GameSettings& settings,
                                       std::uint8_t game)
{
    NetMessage start;
    start.eType = NetMsg::Start;
    start.nGame = game;
    start.settings = settings;
    int players = 0;
    for (std::size_t i = 0; i < kMaxPlayers; ++i) {
        const NetSlot& slot = lobby.slots[i];
        // Stops at the first empty slot, so the players must be packed from slot 0, as
        // CHostLobby::Build does; one after a gap would be left out.
        if (slot.nKind == NET_SLOT_EMPTY)
            break;
        start.types[i] = slot.nKind == NET_SLOT_COMPUTER ? ComputerPlayer : PersonPlayer;
        ++players;
    }
    if (players == 0)
        return std::nullopt;
    start.settings.nNumberOfUsers = players;
    return start;
}

NetMessage GameMessage(NetMsg type, std::uint8_t game, std::uint32_t tick)
{
    NetMessage message;
    message.eType = type;
    message.nGame = game;
    message.nTick = tick;
    return message;
}

NetMessage PingMessage(std::uint32_t nowMs)
{
    NetMessage ping;
    ping.eType = NetMsg::Ping;
    ping.nTick = nowMs;
    return ping;
}

void SendCatchUp(const NetMessage& start, const CLockstep& lockstep,
                 const std::vector<NetMessage>& drops,
                 const std::function<void(const NetMessage&)>& send)
{
    send(start);
    const std::vector<NetFrame>& frames = lockstep.Frames();
    for (std::size_t first = 0; first < frames.size(); first += kCatchUpChunk) {
        // A chunk's nTick is the index of its first frame, so the next chunk carries on where this
        // one ends; the last may be shorter.
        NetMessage chunk =
            GameMessage(NetMsg::Frames, start.nGame, static_cast<std::uint32_t>(first));
        const std::size_t last = std::min(frames.size(), first + kCatchUpChunk);
        chunk.frames.assign(frames.begin() + static_cast<std::ptrdiff_t>(first),
                            frames.begin() + static_cast<std::ptrdiff_t>(last));
        send(chunk);
    }
    for (std::uint32_t tick = kNetHashEvery; tick <= lockstep.NextTick(); tick += kNetHashEvery) {
        NetMessage hash = GameMessage(NetMsg::Hash, start.nGame, tick);
        // A tick without a stored hash is still sent, with 0 as its hash.
        hash.nHash = lockstep.HashAt(tick).value_or(0);
        send(hash);
    }
    for (const NetMessage& dropped : drops)
        send(dropped);
}
