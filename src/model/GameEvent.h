// What the game did, as values, in the order it did it: the cells it drew
// and erased, the food, the score panels, its state and its link, the cues,
// the timer and the level's pause. A play hands them to the view, which
// draws, shows, sounds and times them; a rerun that must not show simply
// drops them.
#pragma once

#include "Board.h"

#include <cstdint>
#include <vector>

// The game's own state, shown in the strip's state field (the view picks
// the words in the player's language).
enum class GameState : std::uint8_t {
    None = 0,
    GameOver,   // of GameEvent::nPlayer, the person whose crash ended it
    NextLevel,  // the level's pause is on
};

// What the link offers after a game, if anything.
enum class LinkAction : std::uint8_t {
    None = 0,
    SendScore,  // the one person's score can go to the table
    HomePage,   // more persons played: the home page instead
};

struct GameEvent {
    enum class Kind : std::uint8_t {
        Head,        // a snake's new head at (x, y), its cell
        Erase,       // the cell at (x, y) is free again
        Food,        // the food lies at (x, y)
        ScorePanel,  // nPlayer's panel: the head's cell and nValue points
        State,       // eState (of nPlayer when the game is over)
        Link,        // eLink
        Cue,         // nPlayer's snake sounds cue nValue (SoundCue)
        Timer,       // the tick timer runs every nValue ms from now
        KillTimer,   // the tick timer stops
        LevelPause,  // the game holds nValue ms, the screen showing all so far
        Message,     // a turn of a snake without a direction: "out of direction!!!"
    };
    Kind eKind = Kind::Head;
    int x = 0;
    int y = 0;
    CBoardCell cell;
    int nPlayer = 0;
    int nValue = 0;
    GameState eState = GameState::None;
    LinkAction eLink = LinkAction::None;

    // An event of `kind` about the cell at (x, y).
    static GameEvent At(Kind kind, int x, int y, const CBoardCell& cell = {})
    {
        GameEvent event;
        event.eKind = kind;
        event.x = x;
        event.y = y;
        event.cell = cell;
        return event;
    }
    // An event of `kind` for `player` with `value`.
    static GameEvent Of(Kind kind, int player, int value = 0)
    {
        GameEvent event;
        event.eKind = kind;
        event.nPlayer = player;
        event.nValue = value;
        return event;
    }
    static GameEvent Panel(int player, const CBoardCell& head, int score)
    {
        GameEvent event = Of(Kind::ScorePanel, player, score);
        event.cell = head;
        return event;
    }
    static GameEvent StateOf(GameState state, int player)
    {
        GameEvent event = Of(Kind::State, player);
        event.eState = state;
        return event;
    }
    static GameEvent LinkTo(LinkAction action)
    {
        GameEvent event = Of(Kind::Link, 0);
        event.eLink = action;
        return event;
    }
    bool operator==(const GameEvent&) const = default;
};

using GameEvents = std::vector<GameEvent>;

// Where a play hands the events it does not drop.
class IGameView {
public:
    virtual ~IGameView() = default;
    virtual void Show(const GameEvents& events) = 0;
};

// A view that shows nothing: for benchmarks and for tests that look at the
// model or at one service only.
class CNullGameView : public IGameView {
public:
    void Show(const GameEvents&) override {}
};
