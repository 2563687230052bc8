// The window's own game: its session, the turn queue, the countdown before
// a game's first tick, the personal bests and the record notice, the score
// offer in the link field and each finished game's replay.
//
// States: Idle (no game, "Start ( F2 )"), Running, Paused (timer off) and
// Over (no game, result text and link). Idle and Over differ only in their
// texts; the game's m_bRunning tells them apart from a game.
#pragma once

#include "GameOptions.h"
#include "GameSession.h"
#include "PersonalBests.h"
#include "Play.h"
#include "TurnQueue.h"

#include <ctime>
#include <functional>
#include <string>

class CLocalPlay : public IPlay {
public:
    // `bests` keeps the profiles' personal bests (null: none kept).
    CLocalPlay(
        IPlayView& view, SnakeServices services, IBestsStore* bests,
        std::function<std::time_t()> clock = [] { return std::time(nullptr); });

    CGameSession& Session() { return m_session; }
    const CGameSession& Session() const { return m_session; }

    // The play options: the turn queue takes effect at the next game.
    const GameOptions& Options() const { return m_options; }
    void SetOptions(const GameOptions& options) { m_options = options; }
    // Sets up a game without starting it, so that the board can be painted.
    void NewGame() { m_session.Game().NewGame(); }
    void SetPaused(bool paused);
    // The commands that change the game's setup withdraw the score offer.
    void ClearLink();
    // 3, 2 or 1 while the countdown before a game's first tick runs; else 0.
    int Countdown() const { return m_nCountdown; }
    // The game just played as the table takes it with a score: the
    // shortest form, the persons named as the score's submission sends them.
    std::string FinishedGameReplay();

    CGamePlay& Game() override { return m_session.Game(); }
    const CGamePlay& Game() const override { return m_session.Game(); }
    void Tick() override;
    void TimerFired(PlayTimer timer) override;
    void Steer(int player, int direction) override;
    bool TakesTurns() const override { return Game().m_bRunning; }
    void StartStop() override;
    bool IsOn() const override { return Game().m_bRunning; }
    bool CanPause() const override { return Game().m_bRunning; }
    bool IsPaused() const override { return m_session.IsPaused(); }
    void Pause() override;
    bool Key(int nVirtKey, int ch) override;
    bool AllowsSettings() const override { return !Game().m_bRunning; }
    bool AllowsReplay() const override { return !Game().m_bRunning; }
    std::string Label() const override { return {}; }
    LinkAction Link() const override { return Game().m_eLink; }
    void FocusLost() override;
    void FocusGained() override;
    void PreparePicture() override;
    std::string ScoreReplay() override { return FinishedGameReplay(); }
    bool HasEnded() const override { return false; }

private:
    void ShowEvents();
    void Start();
    void Stop();
    void StartCountdown();
    void CountdownStep();
    // The game just played as a replay, each person's scheme with it.
    Replay FinishedGame();
    void KeepFinishedGame();
    // The persons' scores of a game just over go to their personal bests;
    // a best beaten is told on the strip once the game-over text has shown.
    void OfferPersonalBests();

    IPlayView& m_view;
    CGameSession m_session;
    IBestsStore* m_pBests;
    GameOptions m_options;
    CTurnQueue m_turns;
    int m_nCountdown = 0;
    // After a game over that beat a personal best: the game-over text it
    // follows.
    std::string m_strGameOverStatus;
};
