// The messages' bytes: every kind reads back as written; a message cut
// short, with a byte too many, a field out of its range or another protocol
// version is refused, never half read.
#include "NetMessages.h"

#include <gtest/gtest.h>

namespace {

// Fields get values unlike their defaults where possible, so one lost on the way shows up. The
// byte positions in FieldsOutOfRangeAreMalformed count on these values and on the lengths of these
// strings; changing them here can move the bytes there.
NetMessage Filled(NetMsg type)
{
    NetMessage m;
    m.eType = type;
    switch (type) {
    case NetMsg::Hello:
        m.nPersons = 2;
        // Letters outside ASCII take more bytes than characters, so a length counted in characters
        // would show.
        m.strName = "Jiří";
        m.strPassword = "tajné";
        break;
    case NetMsg::Welcome:
    case NetMsg::Dropped:
        m.nMachine = 3;
        m.nGame = 2;
        m.nTick = 77;
        break;
    case NetMsg::Refuse: m.strText = "wrong password"; break;
    case NetMsg::Lobby:
        m.settings = {4, 60, 2, 1, 0};
        m.machines = {{0, 0, true, false, "host"}, {5, 123, false, true, "watcher"}};
        m.slots = {{{1, 0, 1}, {1, 5, 2}, {2, -1, 0}, {0, -1, 0}}};
        break;
    case NetMsg::Start:
        m.nGame = 9;
        m.settings = {3, 400, 0, 0, 0};
        m.types = {0, 1, 0, 0};
        m.nRandomState = 0xDEADBEEF;
        // A negative time checks that the sign survives.
        m.nStartTime = -5;
        m.nDelay = 7;
        break;
    case NetMsg::Frames:
        m.nGame = 1;
        m.nTick = 1000;
        m.frames = {{1234, 3, false, 0b1010, {{1, 2}, {4, 0}}}, {1235, 4, true, 0, {}}};
        break;
    case NetMsg::Input:
        m.nTick = 12;
        m.turns = {{2, 3}};
        break;
    case NetMsg::Hash:
        m.nTick = 64;
        m.nHash = 0x0123456789ABCDEFULL;
        break;
    case NetMsg::Desync:
    case NetMsg::Ping:
    // The highest tick a 32-bit field can hold, so a narrower field would show.
    case NetMsg::Pong: m.nTick = 0xFFFFFFFFU; break;
    case NetMsg::Query: break;
    case NetMsg::Answer:
        m.strName = "club";
        m.nMachines = 3;
        m.bPassword = true;
        m.nPort = 8736;
        break;
    }
    return m;
}

// Kept by hand: a kind missing here is not covered by the two loops over the types.
constexpr NetMsg kTypes[] = {NetMsg::Hello,   NetMsg::Welcome, NetMsg::Refuse, NetMsg::Lobby,
                             NetMsg::Start,   NetMsg::Frames,  NetMsg::Input,  NetMsg::Hash,
                             NetMsg::Dropped, NetMsg::Desync,  NetMsg::Ping,   NetMsg::Pong,
                             NetMsg::Query,   NetMsg::Answer};

TEST(NetMessagesTest, EveryKindReadsBackAsWritten)
{
    for (const NetMsg type : kTypes) {
        const std::string bytes = EncodeNetMessage(Filled(type));
        NetMessage back;
        ASSERT_EQ(ParseNetMessage(bytes, back), NetParse::Ok) << static_cast<int>(type);
        // The bytes are compared instead of the fields. A field that was read wrongly or skipped
        // encodes differently the second time.
        EXPECT_EQ(EncodeNetMessage(back), bytes) << static_cast<int>(type);
    }
}

TEST(NetMessagesTest, CutShortOrLongerIsMalformed)
{
    for (const NetMsg type : kTypes) {
        const std::string bytes = EncodeNetMessage(Filled(type));
        NetMessage back;
        // From the empty message to one byte short. A length taken from the message itself must
        // not lead the parser past the end.
        for (std::size_t length = 0; length < bytes.size(); ++length)
            EXPECT_EQ(ParseNetMessage(bytes.substr(0, length), back), NetParse::Malformed)
                << static_cast<int>(type) << " cut to " << length;
        EXPECT_EQ(ParseNetMessage(bytes + '\0', back), NetParse::Malformed)
            << static_cast<int>(type);
    }
}

TEST(NetMessagesTest, FieldsOutOfRangeAreMalformed)
{
    struct Case {
        const char* szName;
        NetMsg eType;
        // For example, a lobby's bytes 11 and 12 are the first machine's round trip, low byte
        // first: 0x80 at 12 turns 0 into 0x8000, one past the limit. In frames, bit n of byte 20
        // stands for slot n, so 1 << 5 names a slot beyond the four.
        std::size_t nAt;  // the byte changed, the header's four counted
        char value;
    };
    const Case cases[] = {
        {"hello: a spectator with persons", NetMsg::Hello, 4, 1},
        {"hello: five persons", NetMsg::Hello, 5, 5},
        {"hello: a name longer than its bytes", NetMsg::Hello, 6, 100},
        {"lobby: five players", NetMsg::Lobby, 4, 5},
        {"lobby: playground size 3", NetMsg::Lobby, 7, 3},
        {"lobby: no machine", NetMsg::Lobby, 9, 0},
        {"lobby: a round trip past 0x7FFF", NetMsg::Lobby, 12, static_cast<char>(0x80)},
        {"start: a player type 2", NetMsg::Start, 10, 2},
        {"start: no input delay", NetMsg::Start, 26, 0},
        {"frames: none", NetMsg::Frames, 9, 0},
        {"frames: delay past the limit", NetMsg::Frames, 19, static_cast<char>(kMaxNetDelay + 1)},
        {"frames: a handover of slot 5", NetMsg::Frames, 20, 1 << 5},
        {"frames: slot 5", NetMsg::Frames, 22, 5},
        {"input: direction 4", NetMsg::Input, 11, 4},
        {"input: slot 0", NetMsg::Input, 10, 0},
        {"input: more turns than allowed", NetMsg::Input, 9,
         static_cast<char>(kMaxNetTurnsPerInput + 1)},
        {"query: padding not zero", NetMsg::Query, 40, 1},
        {"an unknown type", NetMsg::Ping, 3, 13},
    };
    for (const Case& c : cases) {
        std::string bytes = EncodeNetMessage(Filled(c.eType));
        // A position past the end would write outside the string, so the case stops the test here.
        ASSERT_LT(c.nAt, bytes.size()) << c.szName;
        // One byte differs from a message that parses, so the refusal can be put down to that
        // field.
        bytes[c.nAt] = c.value;
        NetMessage back;
        EXPECT_EQ(ParseNetMessage(bytes, back), NetParse::Malformed) << c.szName;
    }
}

TEST(NetMessagesTest, AnotherVersionIsToldApart)
{
    std::string bytes = EncodeNetMessage(Filled(NetMsg::Hello));
    // The version is looked at before the rest of the message, so a hello from another version
    // gets its own answer.
    bytes[2] = static_cast<char>(kNetProtocolVersion + 1);
    NetMessage back;
    EXPECT_EQ(ParseNetMessage(bytes, back), NetParse::WrongVersion);
    // With the first byte wrong as well, malformed wins over wrong version: bytes that are not
    // this protocol's are not taken for another version of it.
    bytes[0] = 'g';
    EXPECT_EQ(ParseNetMessage(bytes, back), NetParse::Malformed);
}

}  // namespace
