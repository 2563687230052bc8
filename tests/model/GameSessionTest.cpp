// The game core driven by inputs: a game through the session does exactly
// what the game play does when driven straight, for a
// table of games; its replay, written and read back, plays the same game;
// broken replays are refused with a reason.
#include "GameSession.h"
#include "ModelFixtures.h"
#include "Replay.h"
#include "ReplayFile.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <random>

namespace {

// One row of the game table. Players count from 1 but `types` from 0, so player 3's kind is
// `types[2]`. `szName` becomes part of the GoogleTest test name, so it must be unique and made of
// letters, digits or underscores.
struct GameCase {
    const char* szName;
    int nPlayers;
    std::array<int, kMaxPlayers> types;
    int nSize;
    int nSpeed;
    unsigned nSeed;     // of the persons' turns
    int nTurnEvery;     // ticks between a person's turns on average (0: none)
    bool bDoubleTurns;  // two turns within one tick now and then
    int nPauseAt;       // a pause of 5 ticks' time at this tick (0: none)
    int nClockJumpAt;   // the clock jumps 25 s here: the food times out (0: none)
};

// GoogleTest finds this overload by argument lookup and prints the name for a failed case; without
// it the struct would appear as raw bytes.
void PrintTo(const GameCase& c, std::ostream* os) { *os << c.szName; }

// The cap ends a game in which nobody crashes for good. Both ways of driving use the same cap, so
// a game cut short here still gives comparable event lists.
constexpr int kMaxTicks = 4000;
constexpr int P = PersonPlayer;
constexpr int C = ComputerPlayer;

// A scripted player at the keyboard, the same for both ways of driving.
struct Script {
    const GameCase& setup;
    // Seeded from the case, so two scripts of one case draw the same numbers. How many numbers are
    // drawn depends on the game's state, so once two games differ their turns drift apart as well.
    std::mt19937 random;
    explicit Script(const GameCase& c) : setup(c), random(c.nSeed) {}

    // The turns pressed before the next tick: (player, direction) pairs.
    // A person looks where they go: a turn goes to a free cell when there is
    // one, and a double turn's second press is any key.
    std::vector<std::pair<int, int>> TurnsBefore(CGamePlay& game)
    {
        std::vector<std::pair<int, int>> turns;
        // Leaves before `random() % setup.nTurnEvery` below, which would divide by zero.
        if (setup.nTurnEvery == 0)
            return turns;
        for (int player = 1; player <= setup.nPlayers; ++player) {
            CSnake& snake = game.Snake(player);
            if (setup.types[player - 1] != P || snake.playerInfo.alive != 1)
                continue;
            int x = 0;
            int y = 0;
            CBoardCell head;
            if (!snake.GetHead(x, y, head))
                continue;
            // Tries one step along the present direction on copies of the head's position, because
            // `Step` moves the coordinates it is given and `x` and `y` are needed again below.
            const bool ahead = [&] {
                int nx = x, ny = y;
                return Step(nx, ny, snake.playerInfo.direction) &&
                       game.Board().IsFreeInside(nx, ny);
            }();
            // With a free cell ahead and `nTurnEvery` 4, the person turns on about one tick in
            // four. With the way blocked, the `&&` skips the draw and a turn is looked for at
            // once.
            if (ahead && random() % setup.nTurnEvery != 0)
                continue;
            // A random first direction, then the others in a circle: from 3 the order is 3, 0, 1,
            // 2. The first one that is not a reversal and leads to a free cell is taken, which may
            // be the direction already held. If none fits, no turn is added.
            const int first = static_cast<int>(random() % 4);
            for (int i = 0; i < 4; ++i) {
                const int direction = (first + i) % 4;
                int nx = x, ny = y;
                if (direction != Opposite(snake.playerInfo.direction) && Step(nx, ny, direction) &&
                    game.Board().IsFreeInside(nx, ny)) {
                    turns.emplace_back(player, direction);
                    break;
                }
            }
            // The second press is added unchecked, so it can be a reversal or lead into a wall,
            // and it can come even when the loop above found no turn. Cases without double turns
            // draw no number here.
            if (setup.bDoubleTurns && random() % 3 == 0)
                turns.emplace_back(player, static_cast<int>(random() % 4));
        }
        return turns;
    }
    std::time_t ClockAt(int tick) const
    {
        // Eight ticks make a second, by whole-number division. With the jump at tick 20, tick 19
        // gives 1002 and tick 20 gives 1000 + 2 + 25 = 1027. The 25 seconds stay added on later
        // ticks, so the clock does not run backwards.
        return 1000 + tick / 8 + (setup.nClockJumpAt && tick >= setup.nClockJumpAt ? 25 : 0);
    }
};

// Both ways of driving call this before the game starts, so that they begin from equal settings.
// It sets the kind of all `kMaxPlayers` snakes, also those beyond `nPlayers`.
void SetUpGame(CGamePlay& game, const GameCase& c)
{
    game.m_settings.nNumberOfUsers = c.nPlayers;
    game.m_settings.nPlaygroundSize = c.nSize;
    game.m_settings.nSnakeSpeed = c.nSpeed;
    game.m_settings.nSnakeSound = 0;
    for (int player = 1; player <= kMaxPlayers; ++player)
        game.Snake(player).playerInfo.playerType = c.types[player - 1];
}

// The game play driven straight, as the window drove it before the session, with
// its own events, turns straight into the snakes, the start and the
// pause as its command handlers did them.
std::vector<std::string> PlayTheOldWay(const GameCase& c)
{
    CEventLog host;
    CBoard board;
    // The clock function reads `host.now` through a reference: setting that field is how the test
    // moves the game's time, and `host` must outlive the game.
    CGamePlay game(board, host.random, [&host] { return host.now; });
    SetUpGame(game, c);
    Script script(c);
    // The clock is set before the start, since the food time below is taken from it.
    host.now = script.ClockAt(0);
    game.m_nCurInterval = game.m_settings.nSnakeSpeed;
    game.NewGame();
    // The timer event comes after whatever `NewGame` emits. The event lists are compared in order,
    // so swapping these two steps would break the match with the session.
    game.Emit(GameEvent::Of(GameEvent::Kind::Timer, 0, game.m_nCurInterval));
    game.m_bRunning = true;
    game.m_tFoodTime = host.now;
    for (int tick = 0; tick < kMaxTicks && game.m_bRunning; ++tick) {
        // `TurnsBefore` builds the whole list before the first turn is applied, so player 2's
        // choice does not depend on the turn player 1 makes in the same tick.
        for (auto [player, direction] : script.TurnsBefore(game))
            game.Snake(player).Turn(direction);
        if (c.nPauseAt && tick == c.nPauseAt) {
            // Stopping and restarting the timer is what the session's `Pause` and `Resume` must
            // show in its events at this same tick.
            game.Emit(GameEvent::Of(GameEvent::Kind::KillTimer, 0));
            game.Emit(GameEvent::Of(GameEvent::Kind::Timer, 0, game.m_nCurInterval));
        }
        // The clock moves after the turns and just before the tick. The session's loop keeps the
        // same order, so that both games see the same time at each step.
        host.now = script.ClockAt(tick);
        game.Tick();
    }
    host.Record(game.Events());
    return host.calls;
}

// The session's clock function holds `this`, so a copied or moved `SessionGame` would go on
// reading the old object's `now`. That is why it is filled through a reference and not returned by
// value.
struct SessionGame {
    std::time_t now = 0;
    CGameSession session{[this] { return now; }};

    // What the game did, as texts.
    std::vector<std::string> Calls() const
    {
        // A fresh log for each call, so asking twice does not list the events twice.
        CEventLog log;
        log.Record(session.Events());
        return log.calls;
    }
};

// The same game through the session's one door.
void PlayTheNewWay(const GameCase& c, SessionGame& played)
{
    SetUpGame(played.session.Game(), c);
    Script script(c);
    played.now = script.ClockAt(0);
    // Start comes after the settings and the clock. The loop below runs only while `m_bRunning` is
    // set, so without this input it would not make a single tick.
    played.session.Apply({GameInput::Kind::Start});
    for (int tick = 0; tick < kMaxTicks && played.session.Game().m_bRunning; ++tick) {
        for (auto [player, direction] : script.TurnsBefore(played.session.Game()))
            played.session.Apply({GameInput::Kind::Turn, 0, player, direction});
        if (c.nPauseAt && tick == c.nPauseAt) {
            played.session.Apply({GameInput::Kind::Pause});
            played.session.Apply({GameInput::Kind::Resume});
        }
        played.now = script.ClockAt(tick);
        played.session.Tick();
    }
}

class SessionGameTest : public ::testing::TestWithParam<GameCase> {};

TEST_P(SessionGameTest, DoesWhatTheGamePlayDrivenStraightDoesEventForEvent)
{
    SessionGame played;
    PlayTheNewWay(GetParam(), played);
    const std::vector<std::string> old = PlayTheOldWay(GetParam());
    // Two empty or very short lists would also be equal; the lower limit keeps the comparison from
    // passing on a game that hardly ran.
    EXPECT_GT(old.size(), 40u) << "a game worth comparing";
    EXPECT_EQ(played.Calls(), old);
}

TEST_P(SessionGameTest, ItsReplayPlaysTheSameGame)
{
    SessionGame played;
    PlayTheNewWay(GetParam(), played);
    const Replay recorded = RecordReplay(played.session, {0, 1, 2, 3});
    const std::string bytes = WriteReplay(recorded);

    Replay read;
    std::string error;
    ASSERT_TRUE(ReadReplay(bytes, read, error)) << error;
    // Inputs and clock changes are compared before the replay is run, so a fault in writing or
    // reading shows up apart from a fault in playing.
    EXPECT_EQ(read.inputs, recorded.inputs);
    EXPECT_EQ(read.clockChanges, recorded.clockChanges);
    GameEvents again;
    ReplayResult result;
    ASSERT_TRUE(RunReplay(read, result, error, &again)) << error;
    // Comparing the whole event list is stricter than the tick count and hash below: it also
    // covers what was emitted on the way and not only where the game ended.
    EXPECT_EQ(again, played.session.Events()) << "the same picture, texts, timer and cues";
    EXPECT_EQ(result.nTicks, played.session.TickCount());
    EXPECT_EQ(result.nHash, played.session.StateHash());
    for (int player = 1; player <= GetParam().nPlayers; ++player)
        EXPECT_EQ(result.scores[player - 1], played.session.Game().Snake(player).playerInfo.score);
    // Two bytes or so per input and per second of play.
    EXPECT_LE(bytes.size(), 48 + 2 * (recorded.inputs.size() + recorded.clockChanges.size()) +
                                recorded.clockChanges.size() / 4);
}

// Between them the rows cover the three board sizes 0 to 2, one to four players, games without
// persons, double turns, a pause and clock jumps. The last row has `nTurnEvery` 1, where `random()
// % 1` is 0, so its persons look for a turn on every tick they live.
INSTANTIATE_TEST_SUITE_P(
    Games, SessionGameTest,
    ::testing::Values(
        GameCase{"OnePersonAlone", 1, {P, C, C, C}, 1, 400, 1, 3, false, 0, 0},
        GameCase{"PersonAgainstAComputer", 2, {P, C, C, C}, 1, 400, 2, 4, false, 0, 0},
        GameCase{"FourComputersLevelsOnTheLargeBoard", 4, {C, C, C, C}, 2, 500, 3, 0, false, 0, 0},
        GameCase{"TwoPersonsQuickDoubleTurns", 2, {P, P, C, C}, 0, 60, 4, 2, true, 0, 0},
        GameCase{"ThreePlayersWithAPause", 3, {P, C, P, C}, 1, 240, 5, 5, false, 30, 0},
        GameCase{"FoodTimesOut", 2, {C, C, C, C}, 1, 180, 6, 0, false, 0, 20},
        GameCase{"SmallBoardFastTurns", 4, {P, C, C, P}, 0, 120, 7, 1, true, 12, 40}),
    [](const auto& test) { return std::string(test.param.szName); });

TEST(GameSessionTest, TheHashFollowsTheStateAndOnlyTheState)
{
    // Both sessions read this one clock, and it stands still, so time cannot be the cause of a
    // difference between the hashes.
    std::time_t now = 1000;
    CGameSession a([&] { return now; });
    CGameSession b([&] { return now; });
    for (CGameSession* s : {&a, &b}) {
        s->Game().m_settings.nNumberOfUsers = 2;
        s->Apply({GameInput::Kind::Start});
    }
    EXPECT_EQ(a.StateHash(), b.StateHash());
    a.Tick();
    // One tick ahead must give another hash, and the same tick made up by the other session must
    // bring the two together again.
    EXPECT_NE(a.StateHash(), b.StateHash());
    b.Tick();
    EXPECT_EQ(a.StateHash(), b.StateHash());
    // Only one session gets the turn, then both tick, so the tick counts agree and the difference
    // must come from the play itself.
    a.Apply({GameInput::Kind::Turn, 0, 1, DirUp});
    a.Tick();
    b.Tick();
    EXPECT_NE(a.StateHash(), b.StateHash());
}

TEST(GameSessionTest, ACopiedGamePlaysOnAsTheOriginalDoesAndKeepsItsNames)
{
    // The copy has gone its own way before (other turns, another tick
    // count); from the copy on, the same inputs give the same game, to its
    // end, on both; what the copy draws from then on is its own business.
    std::time_t now = 1000;
    CGameSession original([&] { return now; });
    CGameSession copy([&] { return now; });
    for (CGameSession* s : {&original, &copy}) {
        s->Game().m_settings.nNumberOfUsers = 3;
        // Player 2 is made a person so that the turns sent below steer it in both sessions.
        s->Game().Snake(2).playerInfo.playerType = PersonPlayer;
        s->Apply({GameInput::Kind::Start});
    }
    copy.Game().Snake(2).playerInfo.name = "Eva";
    for (int tick = 0; tick < 40; ++tick) {
        // Down for the first five ticks of each ten, left for the other five. The copy gets none
        // of these turns and stops after 7 of the 40 ticks, so it differs from the original when
        // the play is copied over.
        original.Apply({GameInput::Kind::Turn, 0, 2, tick % 10 < 5 ? DirDown : DirLeft});
        original.Tick();
        if (tick < 7)
            copy.Tick();
    }
    now += 30;  // the food times out in the copy's next tick as in the original's
    copy.CopyPlayFrom(original);
    EXPECT_EQ(copy.StateHash(), original.StateHash());
    EXPECT_EQ(copy.TickCount(), original.TickCount());
    EXPECT_EQ(copy.Game().Snake(2).playerInfo.name, "Eva");
    std::mt19937 turns(5);
    // The tick limit keeps the loop finite, but the checks after it still demand that the game
    // ended by itself within the limit.
    while (original.Game().m_bRunning && original.TickCount() < kMaxTicks) {
        const GameInput turn{GameInput::Kind::Turn, 0, 2, static_cast<int>(turns() % 4)};
        for (CGameSession* s : {&original, &copy}) {
            s->Apply(turn);
            s->Tick();
        }
        // `ASSERT` stops at the first tick where the two part, which is the one worth looking at;
        // later ticks would only repeat the failure.
        ASSERT_EQ(copy.StateHash(), original.StateHash()) << "after tick " << original.TickCount();
    }
    EXPECT_FALSE(copy.Game().m_bRunning);
    EXPECT_EQ(copy.Game().m_eState, original.Game().m_eState);
    EXPECT_EQ(copy.Game().m_nStatePlayer, original.Game().m_nStatePlayer);
    Replay copied = RecordReplay(copy, {});
    const Replay recorded = RecordReplay(original, {});
    EXPECT_EQ(copied.names[1], "Eva") << "the copy's own name";
    // With the names made equal, the files must agree byte for byte. That includes the inputs of
    // the 40 ticks before the copy, which the copy was never given itself.
    copied.names = recorded.names;
    EXPECT_EQ(WriteReplay(copied), WriteReplay(recorded));
}

// --- a person handed over to the computer -----------------------------------------

// Player 1 a computer, player 2 a person who never turns: straight into a
// wall, which ends the game, unless the computer plays it from `handoverAt`.
void PlayWithHandover(SessionGame& played, int handoverAt, int ticks)
{
    // `nTurnEvery` is 0 and no script is used here, so the person gets no turn from anyone.
    SetUpGame(played.session.Game(), GameCase{"", 2, {C, P, C, C}, 1, 400, 0, 0, false, 0, 0});
    played.session.Apply({GameInput::Kind::Start});
    for (int tick = 0; tick < ticks && played.session.Game().m_bRunning; ++tick) {
        // Ticks count from 0, so a `handoverAt` of -1 matches none and the person is left alone to
        // the end. The handover is applied before the tick, so it carries the number of ticks
        // already played.
        if (tick == handoverAt) {
            played.session.Apply({GameInput::Kind::Handover, 0, 2});
            // Twice, or of a computer, or of no player: nothing more.
            played.session.Apply({GameInput::Kind::Handover, 0, 2});
            played.session.Apply({GameInput::Kind::Handover, 0, 1});
            played.session.Apply({GameInput::Kind::Handover, 0, 3});
        }
        played.session.Tick();
    }
}

TEST(GameSessionTest, AHandedOverPersonIsPlayedByTheComputerAndItsCrashEndsNothing)
{
    SessionGame alone;
    // A first run without a handover measures when the person crashes; the second run takes its
    // handover tick and its length from that.
    PlayWithHandover(alone, -1, kMaxTicks);
    ASSERT_FALSE(alone.session.Game().m_bRunning);
    const std::uint32_t crash = alone.session.TickCount();

    // Above 2, half the crash tick is at least 1 and still before the crash: a crash at 13 gives a
    // handover at 6 and a run of up to 213 ticks.
    ASSERT_GT(crash, 2U);
    const auto handoverAt = static_cast<int>(crash / 2);
    SessionGame handed;
    PlayWithHandover(handed, handoverAt, static_cast<int>(crash) + 200);
    CGamePlay& game = handed.session.Game();
    EXPECT_TRUE(game.m_bRunning) << "the snake steered, or went out as a computer does";
    EXPECT_EQ(game.Snake(2).playerInfo.playerType, ComputerPlayer);
    // The kind at the start is kept apart from the present one, because a replay has to begin with
    // the person and change over at the recorded tick.
    EXPECT_EQ(handed.session.StartTypes()[1], PersonPlayer);
    const std::vector<GameInput>& inputs = handed.session.Inputs();
    // Only the start and the first handover are recorded. The repeated one, the one of a computer
    // and the one of a player not in the game leave no input.
    ASSERT_EQ(inputs.size(), 2U);
    EXPECT_EQ(inputs[1],
              (GameInput{GameInput::Kind::Handover, static_cast<std::uint32_t>(handoverAt), 2, 0}));

    // Its replay, written and read back, is the same game: a person at the
    // start, the computer from the handover on.
    handed.session.Apply({GameInput::Kind::Stop});
    const Replay recorded = RecordReplay(handed.session, {});
    EXPECT_EQ(recorded.types[1], PersonPlayer);
    Replay read;
    std::string error;
    ASSERT_TRUE(ReadReplay(WriteReplay(recorded), read, error)) << error;
    EXPECT_EQ(read.inputs, recorded.inputs);
    ReplayResult result;
    ASSERT_TRUE(RunReplay(read, result, error)) << error;
    EXPECT_EQ(result.nTicks, handed.session.TickCount());
    EXPECT_EQ(result.nHash, handed.session.StateHash());
}

// --- broken replays -------------------------------------------------------------

std::string ValidReplayBytes()
{
    // The person's turns give the file inputs as well as a header. The fixed seed makes each call
    // play the same game.
    SessionGame played;
    PlayTheNewWay(GameCase{"", 2, {P, C, C, C}, 1, 400, 9, 4, false, 0, 0}, played);
    return WriteReplay(RecordReplay(played.session, {0, 0, 0, 0}));
}

std::string Header(std::uint8_t version, const std::vector<std::uint8_t>& rest)
{
    std::string bytes = "GLXR";
    // The version is a single raw byte after the four letters, and `rest` follows unchecked, so a
    // case can stop or go wrong at any byte.
    bytes += static_cast<char>(version);
    for (std::uint8_t b : rest)
        bytes += static_cast<char>(b);
    return bytes;
}

TEST(ReplayReaderTest, BrokenFilesAreRefusedWithAReason)
{
    const std::string valid = ValidReplayBytes();
    // players 2, speed 400 (0x90 0x03), size 1, sound 0, types, schemes,
    // random 1, time 0, ticks ...
    const std::vector<std::uint8_t> settings = {2, 0x90, 0x03, 1, 0, 0, 1, 1, 1, 0, 0, 0, 0, 1, 0};
    // Puts a case's tail behind 15 good bytes of settings. The tail begins with the ticks, the
    // number of clock changes and the number of inputs, then a tick and a code for each input.
    // Numbers hold seven bits a byte, lowest first: 0x90 0x03 is 16 + 3 * 128 = 400.
    auto with = [&](std::vector<std::uint8_t> tail) {
        std::vector<std::uint8_t> all = settings;
        all.insert(all.end(), tail.begin(), tail.end());
        return Header(1, all);
    };
    struct Broken {
        const char* what;
        std::string bytes;
        const char* reason;
    };
    // An input's code has its kind in the low three bits, then the player less one, then the
    // direction from bit 5. `5 | 2 << 3` is 21, a handover of player 3, and `5 | 1 << 5` is 37, a
    // handover with direction 1. The ticks 0xE1 0xD4 0x03 are 97 + 10752 + 49152 = 60001.
    const std::vector<Broken> cases = {
        {"empty", "", "not a Glidex replay"},
        {"another file", "PK\x03\x04 a zip", "not a Glidex replay"},
        {"unknown version", Header(3, {}), "unknown replay version"},
        {"cut in the header", valid.substr(0, 9), "out of range"},
        {"cut in the inputs", valid.substr(0, valid.size() - 1), "out of range"},
        {"bytes after the end", valid + "x", "bytes after its end"},
        {"five players", Header(1, {5}), "settings are out of range"},
        {"size 3", Header(1, {2, 0x90, 0x03, 3}), "settings are out of range"},
        {"a third kind of player", Header(1, {2, 0x90, 0x03, 1, 0, 2}), "types are out of range"},
        {"over an hour of ticks", with({0xE1, 0xD4, 0x03}), "more ticks than an hour"},
        {"more clock changes than bytes", with({10, 0x7F}), "clock changes are out of range"},
        {"no inputs", with({10, 0, 0}), "inputs are out of range"},
        {"no start first", with({10, 0, 1, 0, 0, 1, 0}), "does not begin with a start"},
        {"an input after the last tick", with({10, 0, 1, 11, 1}), "inputs are out of range"},
        {"a turn of player 3 of 2", with({10, 0, 2, 0, 1, 0, 2 << 3}), "inputs are out of range"},
        {"a pause with a player", with({10, 0, 2, 0, 1, 0, 3 | 1 << 3}), "inputs are out of range"},
        {"a seventh kind of input", with({10, 0, 2, 0, 1, 0, 6}), "inputs are out of range"},
        {"a handover of player 3 of 2", with({10, 0, 2, 0, 1, 0, 5 | 2 << 3}),
         "inputs are out of range"},
        {"a handover with a direction", with({10, 0, 2, 0, 1, 0, 5 | 1 << 5}),
         "inputs are out of range"},
        {"a code over 127", with({10, 0, 2, 0, 1, 0, 0x80, 1}), "inputs are out of range"},
        {"a varint that never ends", Header(1, std::vector<std::uint8_t>(20, 0xFF)), "range"},
        {"a clock beyond any year",
         with({10, 1, 0, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F}), "clock is out of range"},
    };
    for (const Broken& c : cases) {
        SCOPED_TRACE(c.what);
        Replay replay;
        std::string error;
        EXPECT_FALSE(ReadReplay(c.bytes, replay, error));
        // The reason is looked for anywhere in the message, so the words around it may change
        // without touching the table.
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    }
    Replay replay;
    std::string error;
    // The unbroken bytes must still read; otherwise the cases cut from them could be refused for
    // some other cause.
    EXPECT_TRUE(ReadReplay(valid, replay, error)) << error;
}

TEST(ReplayReaderTest, TicksBeyondTheGamesEndAreRefusedWhenRun)
{
    SessionGame played;
    PlayTheNewWay(GameCase{"", 1, {P, C, C, C}, 0, 60, 11, 2, false, 0, 0}, played);
    // The game must have ended by itself. Had it only reached the tick cap, the five ticks added
    // below could still be played and the replay would rightly run.
    ASSERT_FALSE(played.session.Game().m_bRunning) << "the person crashed";
    Replay replay = RecordReplay(played.session, {0, 0, 0, 0});
    ReplayResult result;
    std::string error;
    // The replay runs unchanged first, so the refusal below can only come from the added ticks.
    ASSERT_TRUE(RunReplay(replay, result, error)) << error;
    replay.nTicks += 5;
    EXPECT_FALSE(RunReplay(replay, result, error));
    EXPECT_NE(error.find("does not run"), std::string::npos) << error;
}

}  // namespace

namespace {

TEST(ReplayFileTest, AValidFileGivesOneJsonLineAndABrokenOneAReason)
{
    const std::string dir = ::testing::TempDir();
    const std::string valid = dir + "/glidex-valid.glxr";
    const std::string broken = dir + "/glidex-broken.glxr";
    const std::string bytes = ValidReplayBytes();
    // The unnamed stream is closed at the end of the statement, so the file is complete before it
    // is checked. Binary mode keeps bytes that look like line ends unchanged.
    std::ofstream(valid, std::ios::binary) << bytes;
    std::ofstream(broken, std::ios::binary) << bytes.substr(0, bytes.size() / 2);

    const ReplayCheck good = CheckReplayFile(valid);
    EXPECT_TRUE(good.bValid);
    // `rfind` with position 0 can match only at the very beginning, so this tests how the line
    // starts. The tick count after it is left open.
    EXPECT_EQ(good.strText.rfind("{\"version\":2,\"size\":1,\"players\":2,\"ticks\":", 0), 0u)
        << good.strText;
    EXPECT_NE(good.strText.find("\"scores\":["), std::string::npos);
    EXPECT_EQ(good.strText.back(), '}');
    EXPECT_EQ(CheckReplayFile(valid).strText, good.strText) << "the same every time";

    // One path holds half a replay and the other is never written by this test; both messages must
    // name the file concerned.
    for (const std::string& path : {broken, dir + "/glidex-missing.glxr"}) {
        const ReplayCheck bad = CheckReplayFile(path);
        EXPECT_FALSE(bad.bValid);
        EXPECT_NE(bad.strText.find(path), std::string::npos) << bad.strText;
    }
}

}  // namespace
