// A play in progress: the window's own game, a replay or a network game.
// The window holds one play and asks it: what game to show, what a tick,
// a key, F2 and F5 do, what the strip's state and link fields say. The
// play asks the window (IPlayView) to show what its game did, to time its
// ticks and phases and to tell the player things. Plays know no window
// toolkit: a test drives one with a fake view.
#pragma once

#include "GameEvent.h"
#include "GamePlay.h"
#include "Replay.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// The timers a play asks the window for beside the tick timer.
enum class PlayTimer : std::uint8_t {
    Countdown,  // the countdown before a game's first tick, a second a step
    Record,     // a beaten personal best is told after the game-over text
    Service,    // a network game is served every few milliseconds
};

// What a play needs from the window that shows it.
class IPlayView : public IGameView {
public:
    // Show (IGameView): what the play's game did, in order.

    // Sizes the cells to the game's board; then draws the whole picture anew.
    virtual void LayOut() = 0;
    virtual void RedrawAll() = 0;
    // The picture reaches the screen now.
    virtual void PaintNow() = 0;
    // Shows `text` in the state field; the play keeps it as its state text.
    virtual void ShowStatus(const std::string& text) = 0;
    // Draws `text` in the link field, lit or not; while the play has a label
    // of its own, the label instead.
    virtual void ShowLink(const std::string& text, bool highlighted) = 0;
    // A message box with `text`, a warning.
    virtual void Message(const std::string& text) = 0;
    // Keeps a finished game's replay; `names` are the players taking part.
    virtual void KeepReplay(const Replay& replay, const std::vector<std::string>& names) = 0;
    // Each player's key scheme, 1 + its place in the key map; 0 for none.
    virtual std::array<int, kMaxPlayers> Schemes() const = 0;
    // Asks player `player` for the settings of their profile (a nickname).
    virtual void AskPlayerSettings(int player) = 0;
    // A game starts in the window: it takes the focus and the game's cursor,
    // and drags start from its corner.
    virtual void GameStarts() = 0;
    // The game's cursor after a pause.
    virtual void ShowGameCursor() = 0;
    virtual void TakeFocus() = 0;

    // The tick timer: started anew, every `ms` milliseconds.
    virtual void StartTickTimer(int ms) = 0;
    virtual void StopTickTimer() = 0;
    virtual bool IsTickTimerRunning() const = 0;
    // The play's other timers; `once` fires a single time.
    virtual void StartTimer(PlayTimer timer, int ms, bool once) = 0;
    virtual void StopTimer(PlayTimer timer) = 0;
    virtual bool IsTimerRunning(PlayTimer timer) const = 0;
    // A level's pause holds the events after it; a new game ends it.
    virtual bool IsHolding() const = 0;
    virtual void EndHold() = 0;
    // The countdown's number over the board; 0 takes it away.
    virtual void ShowCountdown(int number) = 0;
};

// What a play offers the window.
class IPlay {
public:
    virtual ~IPlay() = default;

    // The game the window shows.
    virtual CGamePlay& Game() = 0;
    virtual const CGamePlay& Game() const = 0;

    // The tick timer fired; one of its other timers fired.
    virtual void Tick() = 0;
    virtual void TimerFired(PlayTimer timer) = 0;
    // The tick timer's interval when the game asks for `gameMs`; 0: it stays off.
    virtual int TickTimerMs(int gameMs) { return gameMs; }

    // A turn of `player` (1..4) into `direction` from the keys, the mouse
    // or a pad.
    virtual void Steer(int player, int direction) = 0;
    // Whether turns steer now: a game runs here (mouse drags count).
    virtual bool TakesTurns() const = 0;
    // F2 and its command: start or stop; a replay or a guest leaves.
    virtual void StartStop() = 0;
    // Whether F2 stops or leaves (the command reads "Stop").
    virtual bool IsOn() const = 0;
    // F5 and its command.
    virtual bool CanPause() const = 0;
    virtual bool IsPaused() const = 0;
    virtual void Pause() = 0;
    // The play's other keys (VK code from KEY_DOWN, or the character from
    // CHAR); true when it took the key.
    virtual bool Key(int nVirtKey, int ch) = 0;

    // The settings and their dialogs may change; a replay may start.
    virtual bool AllowsSettings() const = 0;
    virtual bool AllowsReplay() const = 0;

    // The link field: the play's label (a replay's speed, a network game's
    // links); empty: the game's own link, Link().
    virtual std::string Label() const = 0;
    virtual LinkAction Link() const = 0;
    // The state field's text the play wants.
    const std::string& StatusText() const { return m_strStatus; }
    void KeepStatusText(const std::string& text) { m_strStatus = text; }

    // The window lost or got the keyboard focus.
    virtual void FocusLost() = 0;
    virtual void FocusGained() = 0;
    // Before the whole picture is drawn: the names it shows are put in place.
    virtual void PreparePicture() = 0;
    // The replay that goes with a score sent from this play's game; empty:
    // none.
    virtual std::string ScoreReplay() { return {}; }

    // The play is over: the window goes back to the play it replaced.
    virtual bool HasEnded() const = 0;
    // The play that waits beneath this one (null for the window's own).
    virtual std::unique_ptr<IPlay> TakeWaiting() { return nullptr; }
    // The window drops the play now.
    virtual void Leave() {}

protected:
    std::string m_strStatus;
};
