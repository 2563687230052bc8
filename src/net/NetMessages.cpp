/*
 * Turns a NetMessage into bytes for the network and back. EncodeNetMessage writes a head of four
 * bytes (two magic bytes, the protocol version, the type) and then the fields of that type through
 * CWriter; ParseNetMessage reads them in the same order through CReader. The two switches and the
 * Put and Get helpers mirror each other, so a field added, moved or resized on one side must
 * change on the other. Range checks sit in the reader, which remembers a failure, so the parser
 * can read on and give its verdict at the end.
 */
#include "NetMessages.h"

namespace {

// CNetHostGame::OnDatagram looks for the same two letters as a string, so a change here has to be
// made there too.
constexpr std::uint8_t kMagic0 = 'G';
constexpr std::uint8_t kMagic1 = 'X';

// Builds the message in one string, with numbers lowest byte first whatever the machine's own byte
// order.
class CWriter {
public:
    // The name gives the width written and checks nothing: higher bytes are lost, so U8(300)
    // writes 44.
    void U8(std::uint64_t value) { Put(value, 1); }
    void U16(std::uint64_t value) { Put(value, 2); }
    void U32(std::uint64_t value) { Put(value, 4); }
    void U64(std::uint64_t value) { Put(value, 8); }
    void I64(std::int64_t value) { Put(static_cast<std::uint64_t>(value), 8); }
    // One length byte, then the text. A longer text is cut, not refused, so it passes
    // CReader::Text when that gets the same limit. maxBytes must not exceed 255, the most the
    // length byte can hold.
    void Text(const std::string& text, std::size_t maxBytes)
    {
        const std::size_t length = text.size() < maxBytes ? text.size() : maxBytes;
        U8(length);
        m_out.append(text, 0, length);
    }
    std::size_t Size() const { return m_out.size(); }
    // Moves the string out, so the writer is finished after this call.
    std::string Take() { return std::move(m_out); }

private:
    void Put(std::uint64_t value, int bytes)
    {
        // The value 0x1234 in two bytes goes out as 0x34, then 0x12.
        for (int i = 0; i < bytes; ++i) {
            m_out += static_cast<char>(value & 0xFF);
            value >>= 8;
        }
    }
    std::string m_out;
};

// Reads numbers and texts; any read past the end, or a value out of its
// range, marks the whole read failed.
class CReader {
public:
    explicit CReader(std::string_view bytes) : m_bytes(bytes) {}

    std::uint64_t Get(int bytes)
    {
        // Compares with what is left instead of adding to m_nAt, which never passes the size, so
        // nothing can overflow. A short read also uses up the rest, so later reads fail as well
        // and give 0.
        if (m_bytes.size() - m_nAt < static_cast<std::size_t>(bytes)) {
            m_bOk = false;
            m_nAt = m_bytes.size();
            return 0;
        }
        std::uint64_t value = 0;
        // Each byte goes through uint8_t first: where char is signed, 0xFF would otherwise widen
        // to all ones and spoil the higher bytes.
        for (int i = 0; i < bytes; ++i)
            value |= static_cast<std::uint64_t>(static_cast<std::uint8_t>(m_bytes[m_nAt++]))
                     << (8 * i);
        return value;
    }
    // A number of `bytes` bytes within first..last.
    std::uint64_t Range(int bytes, std::uint64_t first, std::uint64_t last)
    {
        const std::uint64_t value = Get(bytes);
        if (value < first || value > last)
            m_bOk = false;
        // A value out of range is still returned, so callers check Ok() before they rely on it,
        // for instance as a loop count.
        return value;
    }
    std::uint8_t U8(std::uint64_t first = 0, std::uint64_t last = 0xFF)
    {
        return static_cast<std::uint8_t>(Range(1, first, last));
    }
    bool Flag() { return U8(0, 1) != 0; }
    std::string Text(std::size_t maxBytes)
    {
        const std::size_t length = U8(0, maxBytes);
        // The length may be over the limit here, since U8 returns it all the same; m_bOk catches
        // that, and any earlier failure too.
        if (!m_bOk || m_bytes.size() - m_nAt < length) {
            m_bOk = false;
            return {};
        }
        std::string text(m_bytes.substr(m_nAt, length));
        m_nAt += length;
        return text;
    }
    bool Ok() const { return m_bOk; }
    bool AtEnd() const { return m_nAt == m_bytes.size(); }

private:
    std::string_view m_bytes;
    std::size_t m_nAt = 0;
    bool m_bOk = true;
};

// Game speeds run from the slowest level to the fastest; a network game
// takes no tick longer than ten seconds.
constexpr std::uint64_t kMaxSpeedMs = 10000;

void PutSettings(CWriter& out, const GameSettings& settings)
{
    out.U8(static_cast<std::uint64_t>(settings.nNumberOfUsers));
    // Two bytes, because the reader takes speeds up to 10000, far more than one byte holds.
    out.U16(static_cast<std::uint64_t>(settings.nSnakeSpeed));
    out.U8(static_cast<std::uint64_t>(settings.nPlaygroundSize));
    out.U8(static_cast<std::uint64_t>(settings.nSnakeSound));
}

GameSettings GetSettings(CReader& in)
{
    GameSettings settings;
    settings.nNumberOfUsers = static_cast<int>(in.Range(1, 1, kMaxNetPlayers));
    settings.nSnakeSpeed = static_cast<int>(in.Range(2, 1, kMaxSpeedMs));
    settings.nPlaygroundSize = static_cast<int>(in.Range(1, 0, 2));
    settings.nSnakeSound = static_cast<int>(in.Range(1, 0, 1));
    return settings;
}

void PutTurns(CWriter& out, const std::vector<NetTurn>& turns)
{
    // The count is one byte, and the caller keeps the list within the limit the reader applies,
    // which differs between frames and inputs.
    out.U8(turns.size());
    for (const NetTurn& turn : turns) {
        out.U8(turn.nSlot);
        out.U8(turn.nDirection);
    }
}

std::vector<NetTurn> GetTurns(CReader& in, std::size_t maxTurns)
{
    const std::size_t count = in.U8(0, maxTurns);
    std::vector<NetTurn> turns;
    // Stops at the first failed read: a count of 5 with bytes for only two turns ends in the third
    // round, and a count over the limit never enters the loop.
    for (std::size_t i = 0; i < count && in.Ok(); ++i) {
        NetTurn turn;
        turn.nSlot = in.U8(1, kMaxNetPlayers);
        turn.nDirection = in.U8(0, 3);
        turns.push_back(turn);
    }
    return turns;
}

}  // namespace

std::string EncodeNetMessage(const NetMessage& m)
{
    CWriter out;
    out.U8(kMagic0);
    out.U8(kMagic1);
    out.U8(kNetProtocolVersion);
    out.U8(static_cast<std::uint8_t>(m.eType));
    switch (m.eType) {
    case NetMsg::Hello:
        out.U8(m.bSpectate ? 1 : 0);
        out.U8(m.nPersons);
        out.Text(m.strName, kMaxNetNameBytes);
        out.Text(m.strPassword, kMaxNetPasswordBytes);
        break;
    case NetMsg::Welcome: out.U8(m.nMachine); break;
    case NetMsg::Refuse: out.Text(m.strText, kMaxNetTextBytes); break;
    case NetMsg::Lobby:
        PutSettings(out, m.settings);
        out.U8(m.machines.size());
        for (const NetLobbyMachine& machine : m.machines) {
            out.U8(machine.nId);
            // The cast turns -1, no measurement yet, into 0xFFFF, which the parser turns back into
            // -1.
            out.U16(static_cast<std::uint16_t>(machine.nRoundTripMs));
            out.U8((machine.bConnected ? 1U : 0U) | (machine.bSpectator ? 2U : 0U));
            out.Text(machine.strName, kMaxNetNameBytes);
        }
        // No slot count is written. The parser fills the slots a fresh NetMessage already has, so
        // both ends must agree on their number; the types of a start work the same way.
        for (const NetLobbySlot& slot : m.slots) {
            out.U8(slot.nKind);
            out.U8(static_cast<std::uint8_t>(slot.nMachine));
            out.U8(slot.nPerson);
        }
        break;
    case NetMsg::Start:
        out.U8(m.nGame);
        PutSettings(out, m.settings);
        for (const std::uint8_t type : m.types)
            out.U8(type);
        out.U32(m.nRandomState);
        out.I64(m.nStartTime);
        out.U8(m.nDelay);
        break;
    case NetMsg::Frames:
        out.U8(m.nGame);
        out.U32(m.nTick);
        out.U16(m.frames.size());
        for (const NetFrame& frame : m.frames) {
            out.I64(frame.nClock);
            out.U8(frame.nDelay);
            // Bit 0 is the stop and the handovers sit above it: a stop with handovers 5 gives 11.
            out.U8((frame.bStop ? 1U : 0U) | static_cast<unsigned>(frame.nHandovers << 1));
            PutTurns(out, frame.turns);
        }
        break;
    case NetMsg::Input:
        out.U8(m.nGame);
        out.U32(m.nTick);
        PutTurns(out, m.turns);
        break;
    case NetMsg::Hash:
        out.U8(m.nGame);
        out.U32(m.nTick);
        out.U64(m.nHash);
        break;
    case NetMsg::Dropped:
        out.U8(m.nGame);
        out.U8(m.nMachine);
        out.U32(m.nTick);
        break;
    case NetMsg::Desync:
        out.U8(m.nGame);
        out.U32(m.nTick);
        break;
    case NetMsg::Ping:
    case NetMsg::Pong: out.U32(m.nTick); break;
    case NetMsg::Query:
        // Size() already counts the four head bytes, so the whole query comes to kNetQueryBytes;
        // the parser's padding loop starts at 4 for the same reason.
        while (out.Size() < kNetQueryBytes)
            out.U8(0);
        break;
    case NetMsg::Answer:
        out.Text(m.strName, kMaxNetNameBytes);
        out.U8(m.nMachines);
        out.U8((m.bPassword ? 1U : 0U) | (m.bRunning ? 2U : 0U));
        out.U16(m.nPort);
        break;
    }
    return out.Take();
}

NetParse ParseNetMessage(std::string_view bytes, NetMessage& m)
{
    CReader in(bytes);
    if (in.Get(1) != kMagic0 || in.Get(1) != kMagic1 || !in.Ok())
        return NetParse::Malformed;
    // A missing version byte reads as 0 and would look like another version; Ok() tells the two
    // apart. The check precedes the type and fields, as another version may lay them out
    // differently.
    if (in.Get(1) != kNetProtocolVersion)
        return in.Ok() ? NetParse::WrongVersion : NetParse::Malformed;
    // Lists below are only appended to, so a reused m must be emptied first. When the head is
    // turned away, m keeps what it held.
    m = NetMessage{};
    // Any byte is accepted here; the default case turns away those without a layout.
    m.eType = static_cast<NetMsg>(in.U8());
    switch (m.eType) {
    case NetMsg::Hello:
        m.bSpectate = in.Flag();
        m.nPersons = in.U8(0, kMaxNetPlayers);
        m.strName = in.Text(kMaxNetNameBytes);
        m.strPassword = in.Text(kMaxNetPasswordBytes);
        // A player brings one person or more; a spectator none.
        if (m.bSpectate != (m.nPersons == 0))
            return NetParse::Malformed;
        break;
    // Id 0 is the host's, so no welcomed machine can be given it.
    case NetMsg::Welcome: m.nMachine = in.U8(1, 0xFF); break;
    case NetMsg::Refuse: m.strText = in.Text(kMaxNetTextBytes); break;
    case NetMsg::Lobby: {
        m.settings = GetSettings(in);
        const std::size_t count = in.U8(1, kMaxNetMachines);
        for (std::size_t i = 0; i < count && in.Ok(); ++i) {
            NetLobbyMachine machine;
            machine.nId = in.U8();
            // A round trip in ms, or 0xFFFF: not measured yet.
            const auto rtt = static_cast<std::uint16_t>(in.Get(2));
            // The field is a signed 16-bit number, so 0x8000 to 0xFFFE would come out negative and
            // be taken for something other than a time.
            if (rtt != 0xFFFF && rtt > 0x7FFF)
                return NetParse::Malformed;
            machine.nRoundTripMs =
                rtt == 0xFFFF ? std::int16_t{-1} : static_cast<std::int16_t>(rtt);
            const std::uint8_t flags = in.U8(0, 3);
            machine.bConnected = (flags & 1U) != 0;
            machine.bSpectator = (flags & 2U) != 0;
            machine.strName = in.Text(kMaxNetNameBytes);
            m.machines.push_back(std::move(machine));
        }
        for (NetLobbySlot& slot : m.slots) {
            slot.nKind = in.U8(0, 2);
            const std::uint8_t machine = in.U8();
            slot.nMachine = machine == 0xFF ? std::int16_t{-1} : std::int16_t{machine};
            slot.nPerson = in.U8(0, kMaxNetPlayers);
        }
        break;
    }
    case NetMsg::Start:
        m.nGame = in.U8();
        m.settings = GetSettings(in);
        for (std::uint8_t& type : m.types)
            type = in.U8(0, 1);
        m.nRandomState = static_cast<std::uint32_t>(in.Get(4));
        m.nStartTime = static_cast<std::int64_t>(in.Get(8));
        m.nDelay = in.U8(1, kMaxNetDelay);
        break;
    case NetMsg::Frames: {
        m.nGame = in.U8();
        m.nTick = static_cast<std::uint32_t>(in.Get(4));
        const std::size_t count = in.Range(2, 1, kMaxNetFramesPerMessage);
        for (std::size_t i = 0; i < count && in.Ok(); ++i) {
            NetFrame frame;
            frame.nClock = static_cast<std::int64_t>(in.Get(8));
            frame.nDelay = in.U8(1, kMaxNetDelay);
            // Allows the stop bit and one bit above it for each possible player: with four
            // players, say, the highest value would be 31.
            const std::uint8_t flags = in.U8(0, (1U << (kMaxNetPlayers + 1)) - 1);
            frame.bStop = (flags & 1U) != 0;
            frame.nHandovers = static_cast<std::uint8_t>(flags >> 1);
            frame.turns = GetTurns(in, kMaxNetTurnsPerFrame);
            m.frames.push_back(std::move(frame));
        }
        break;
    }
    case NetMsg::Input:
        m.nGame = in.U8();
        m.nTick = static_cast<std::uint32_t>(in.Get(4));
        m.turns = GetTurns(in, kMaxNetTurnsPerInput);
        break;
    case NetMsg::Hash:
        m.nGame = in.U8();
        m.nTick = static_cast<std::uint32_t>(in.Get(4));
        m.nHash = in.Get(8);
        break;
    case NetMsg::Dropped:
        m.nGame = in.U8();
        m.nMachine = in.U8(1, 0xFF);
        m.nTick = static_cast<std::uint32_t>(in.Get(4));
        break;
    case NetMsg::Desync:
        m.nGame = in.U8();
        m.nTick = static_cast<std::uint32_t>(in.Get(4));
        break;
    case NetMsg::Ping:
    case NetMsg::Pong: m.nTick = static_cast<std::uint32_t>(in.Get(4)); break;
    case NetMsg::Query:
        // Its padding, of zeros.
        for (std::size_t i = 4; i < kNetQueryBytes && in.Ok(); ++i)
            in.U8(0, 0);
        break;
    case NetMsg::Answer: {
        m.strName = in.Text(kMaxNetNameBytes);
        m.nMachines = in.U8(1, kMaxNetMachines);
        const std::uint8_t flags = in.U8(0, 3);
        m.bPassword = (flags & 1U) != 0;
        m.bRunning = (flags & 2U) != 0;
        m.nPort = static_cast<std::uint16_t>(in.Range(2, 1, 0xFFFF));
        break;
    }
    default: return NetParse::Malformed;
    }
    // Bytes left over are as bad as bytes that ran out. On any result but Ok, m may hold half-read
    // or out-of-range fields and must not be used.
    return in.Ok() && in.AtEnd() ? NetParse::Ok : NetParse::Malformed;
}
