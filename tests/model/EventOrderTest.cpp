// What the game shows, sounds and times, in order, for a table of games:
// every drawing, text, timer change, level pause, cue and message box of a
// game through the session, written as one line each (its texts as the
// strip shows them) and held against the
// recorded table in data/event-order.txt (lines and a hash per game).
// GLIDEX_EVENT_ORDER_DUMP=DIR writes each game's lines to DIR/NAME.txt, and
// GLIDEX_EVENT_ORDER_RECORD=1 writes the table anew: only when a change of
// what the game shows is meant.
#include "GameSession.h"
#include "MidiOutput.h"
#include "SoundCue.h"
#include "StringTable.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr int P = PersonPlayer;
constexpr int C = ComputerPlayer;
constexpr int kMaxTicks = 6000;

struct OrderCase {
    const char* szName;
    int nPlayers;
    std::array<int, kMaxPlayers> types;
    int nSize;
    int nSpeed;
    int nSound;
    unsigned nSeed;     // of the persons' turns
    int nTurnEvery;     // a person turns now and then though the way is free
    bool bDoubleTurns;  // two turns before one tick now and then
    int nPauseAt;       // paused here for three ticks' time (0: never)
    int nClockJumpAt;   // the clock jumps 25 s here: the food times out (0: never)
    int nStrayTurnsAt;  // turns of snakes not in the game here (0: never)
    int nHandoverAt;    // player 1 goes to the computer here (0: never)
    int nStopAt;        // stopped here (0: never)
};

std::string Hex(std::uint32_t word)
{
    char text[16];
    std::snprintf(text, sizeof text, "%08X", word);
    return text;
}

std::string Cell(const CBoardCell& cell)
{
    return std::to_string(cell.entryDir) + "/" + std::to_string(cell.exitDir) + "/" +
           Hex(cell.colour);
}

// One log for the game's events, the MIDI traffic its cues make and the
// message boxes, each event in the words the strip shows.
class CTranscript : public IMidiDriver {
public:
    void Show(CGameSession& session)
    {
        for (const GameEvent& event : session.TakeEvents())
            Show(session.Game(), event);
    }

    std::unique_ptr<IMidiOutput> Open(int device) override
    {
        Add("midi open " + std::to_string(device));
        return std::make_unique<COutput>(*this);
    }

    void Add(std::string line) { lines.push_back(std::move(line)); }

    std::vector<std::string> lines;

private:
    static std::string Point(int x, int y) { return std::to_string(x) + " " + std::to_string(y); }

    void Show(CGamePlay& game, const GameEvent& event)
    {
        using Kind = GameEvent::Kind;
        switch (event.eKind) {
        case Kind::Head: Add("head " + Point(event.x, event.y) + " " + Cell(event.cell)); break;
        case Kind::Erase: Add("erase " + Point(event.x, event.y)); break;
        case Kind::Food: Add("food " + Point(event.x, event.y)); break;
        case Kind::ScorePanel:
            Add("score " + std::to_string(event.nPlayer) + " " + Cell(event.cell) + " " +
                std::to_string(event.nValue));
            break;
        case Kind::State:
            Add("status " + (event.eState == GameState::GameOver
                                 ? res::FormatString(res::IDS_GAME_OVER, event.nPlayer)
                             : event.eState == GameState::NextLevel
                                 ? res::LoadString(res::IDS_NEXT_LEVEL)
                                 : std::string()));
            break;
        case Kind::Link:
            Add("link " +
                (event.eLink == LinkAction::SendScore  ? res::LoadString(res::IDS_TOPSCORE_LINK)
                 : event.eLink == LinkAction::HomePage ? res::LoadString(res::IDS_HOMEPAGE)
                                                       : std::string()));
            break;
        case Kind::Cue: game.Snake(event.nPlayer).PlayCue(event.nValue, 1); break;
        case Kind::Timer: Add("timer " + std::to_string(event.nValue)); break;
        case Kind::KillTimer: Add("killtimer"); break;
        case Kind::LevelPause: Add("pause " + std::to_string(event.nValue)); break;
        case Kind::Message: Add("message out of direction!!!"); break;
        }
    }

    class COutput : public IMidiOutput {
    public:
        explicit COutput(CTranscript& log) : m_log(log) {}
        void Reset() override { m_log.Add("midi reset"); }
        void ShortMsg(std::uint32_t message) override { m_log.Add("midi " + Hex(message)); }

    private:
        CTranscript& m_log;
    };
};

// A person at the keyboard: keeps going while the way ahead is free, turns
// to a free side when it is not, and now and then turns anyway or presses
// a second key straight after the first.
std::vector<std::pair<int, int>> TurnsBefore(const OrderCase& c, CGamePlay& game,
                                             std::mt19937& random)
{
    std::vector<std::pair<int, int>> turns;
    for (int player = 1; player <= c.nPlayers; ++player) {
        CSnake& snake = game.Snake(player);
        if (snake.playerInfo.playerType != P || snake.playerInfo.alive != 1)
            continue;
        int x = 0;
        int y = 0;
        CBoardCell head;
        if (!snake.GetHead(x, y, head))
            continue;
        int ax = x;
        int ay = y;
        const bool ahead =
            Step(ax, ay, snake.playerInfo.direction) && game.Board().IsFreeInside(ax, ay);
        if (ahead && (c.nTurnEvery == 0 || random() % static_cast<unsigned>(c.nTurnEvery) != 0))
            continue;
        const int first = static_cast<int>(random() % 4);
        for (int i = 0; i < 4; ++i) {
            const int direction = DirLeft + (first + i) % 4;
            int nx = x;
            int ny = y;
            if (direction != Opposite(snake.playerInfo.direction) && Step(nx, ny, direction) &&
                game.Board().IsFreeInside(nx, ny)) {
                turns.emplace_back(player, direction);
                break;
            }
        }
        // The second key goes to a free side as well, or straight back
        // against the first (which the game refuses).
        if (c.bDoubleTurns && random() % 3 == 0) {
            const int second = DirLeft + static_cast<int>(random() % 4);
            int nx = x;
            int ny = y;
            if (Step(nx, ny, second) && game.Board().IsFreeInside(nx, ny))
                turns.emplace_back(player, second);
        }
    }
    return turns;
}

std::vector<std::string> Play(const OrderCase& c)
{
    CTranscript log;
    CCueOutput cues(&log);
    std::time_t now = 1000;
    int clockReads = 0;
    CGameSession session([&] { return now + clockReads++ / 9; }, SnakeServices{&cues});
    CGamePlay& game = session.Game();
    game.m_settings.nNumberOfUsers = c.nPlayers;
    game.m_settings.nPlaygroundSize = c.nSize;
    game.m_settings.nSnakeSpeed = c.nSpeed;
    game.m_settings.nSnakeSound = c.nSound;
    for (int player = 1; player <= kMaxPlayers; ++player) {
        game.Snake(player).playerInfo.playerType = c.types[player - 1];
        game.Snake(player).midiChannel = static_cast<std::uint8_t>(player - 1);
    }
    std::mt19937 random(c.nSeed);
    // Two games in a row: the second starts where the first ended.
    for (int round = 0; round < 2; ++round) {
        log.Add("start");
        session.Apply({GameInput::Kind::Start});
        log.Show(session);
        for (int tick = 0; tick < kMaxTicks && game.m_bRunning; ++tick) {
            for (auto [player, direction] : TurnsBefore(c, game, random)) {
                log.Add("turn " + std::to_string(player) + " " + std::to_string(direction));
                session.Apply({GameInput::Kind::Turn, 0, player, direction});
                log.Show(session);
            }
            if (tick == c.nStrayTurnsAt && c.nStrayTurnsAt)
                for (int player = c.nPlayers + 1; player <= kMaxPlayers; ++player)
                    session.Apply({GameInput::Kind::Turn, 0, player, DirUp});
            log.Show(session);
            if (tick == c.nHandoverAt && c.nHandoverAt)
                session.Apply({GameInput::Kind::Handover, 0, 1});
            log.Show(session);
            if (tick == c.nClockJumpAt && c.nClockJumpAt)
                now += 25;
            if (tick == c.nStopAt && c.nStopAt) {
                log.Add("stop");
                session.Apply({GameInput::Kind::Stop});
                log.Show(session);
                break;
            }
            if (tick == c.nPauseAt && c.nPauseAt) {
                log.Add("pause");
                session.Apply({GameInput::Kind::Pause});
                for (int i = 0; i < 3; ++i)
                    session.Tick();  // the timer is off: nothing happens
                session.Apply({GameInput::Kind::Pause});
                log.Show(session);
                log.Add("resume");
                session.Apply({GameInput::Kind::Resume});
                session.Apply({GameInput::Kind::Resume});
                log.Show(session);
            }
            log.Add("tick " + std::to_string(session.TickCount()));
            session.Tick();
            log.Show(session);
        }
    }
    return log.lines;
}

// FNV-1a over the lines, each ended by a newline.
std::uint64_t HashOf(const std::vector<std::string>& lines)
{
    std::uint64_t hash = 0xCBF29CE484222325ULL;
    for (const std::string& line : lines)
        for (const char ch : line + "\n") {
            hash ^= static_cast<unsigned char>(ch);
            hash *= 0x100000001B3ULL;
        }
    return hash;
}

const std::vector<OrderCase>& Cases()
{
    static const std::vector<OrderCase> cases = {
        {"OnePersonSmallSlowest", 1, {P, C, C, C}, 0, 500, 1, 1, 5, false, 0, 0, 9, 0, 0},
        {"PersonAgainstComputer", 2, {P, C, C, C}, 1, 400, 1, 2, 4, false, 0, 0, 0, 0, 0},
        {"TwoPersonsDoubleTurnsFastest", 2, {P, P, C, C}, 0, 60, 1, 3, 2, true, 0, 0, 0, 0, 0},
        {"ThreeWithAPauseAndLevels", 3, {P, C, P, C}, 1, 240, 1, 4, 6, false, 25, 0, 0, 0, 0},
        {"FourComputersLarge", 4, {C, C, C, C}, 2, 500, 1, 5, 0, false, 0, 0, 0, 0, 0},
        {"FoodTimesOutSilently", 2, {C, C, C, C}, 1, 180, 0, 6, 0, false, 0, 30, 0, 0, 0},
        {"FourMixedSmall", 4, {P, C, C, P}, 0, 120, 1, 7, 1, true, 12, 40, 0, 0, 0},
        {"HandedOverAndStopped", 2, {P, C, C, C}, 2, 180, 1, 8, 3, false, 0, 0, 0, 5, 700},
        {"ComputerAloneLargeFast", 1, {C, C, C, C}, 2, 120, 1, 9, 0, false, 0, 0, 0, 0, 0},
        {"ThreePersonsStandard", 3, {P, P, P, C}, 1, 400, 1, 10, 3, true, 50, 60, 20, 0, 0},
        {"SpeedSetByHand", 2, {C, P, C, C}, 1, 300, 1, 11, 5, false, 0, 0, 0, 0, 0},
    };
    return cases;
}

std::string TablePath() { return std::string(GLIDEX_MODEL_TEST_DATA) + "/event-order.txt"; }

TEST(EventOrderTest, EveryGameShowsSoundsAndTimesAsRecorded)
{
    std::map<std::string, std::pair<std::size_t, std::uint64_t>> recorded;
    {
        std::ifstream in(TablePath());
        std::string name;
        std::size_t lines = 0;
        std::string hash;
        while (in >> name >> lines >> hash)
            recorded[name] = {lines, std::stoull(hash, nullptr, 16)};
    }
    const char* dump = std::getenv("GLIDEX_EVENT_ORDER_DUMP");
    const bool record = std::getenv("GLIDEX_EVENT_ORDER_RECORD") != nullptr;
    std::ostringstream table;
    for (const OrderCase& c : Cases()) {
        SCOPED_TRACE(c.szName);
        const std::vector<std::string> lines = Play(c);
        if (dump) {
            std::ofstream out(std::string(dump) + "/" + c.szName + ".txt");
            for (const std::string& line : lines)
                out << line << "\n";
        }
        EXPECT_GT(lines.size(), 100U) << "a game worth comparing";
        table << c.szName << " " << lines.size() << " " << std::hex << HashOf(lines) << std::dec
              << "\n";
        if (record)
            continue;
        const auto it = recorded.find(c.szName);
        ASSERT_NE(it, recorded.end()) << "not in " << TablePath();
        EXPECT_EQ(lines.size(), it->second.first);
        EXPECT_EQ(HashOf(lines), it->second.second);
    }
    if (record)
        std::ofstream(TablePath()) << table.str();
}

}  // namespace
