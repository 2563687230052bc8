// A replay played in the window as the game was: F5 pauses, F2 ends it,
// the characters 1, 2 and 4 set the speed; nobody steers it. Its link field
// tells how it plays. The play it replaced waits beneath it.
#pragma once

#include "Play.h"
#include "ReplayPlayer.h"

#include <memory>
#include <string>

class CReplayPlay : public IPlay {
public:
    // Cues sound through `services` as the game's did; `waiting` comes back
    // when the replay ends.
    CReplayPlay(IPlayView& view, Replay replay, SnakeServices services,
                std::unique_ptr<IPlay> waiting);

    // Sets the game up as it was and shows it; the persons are numbered
    // (the recording holds no names). The window shows this play by then.
    void Start();
    // Every recorded tick has run.
    bool IsDone() const { return m_player.IsDone(); }
    // Ticks per recorded tick's time: 1, 2 or 4.
    int Speed() const { return m_nSpeed; }

    CGamePlay& Game() override { return m_player.Session().Game(); }
    const CGamePlay& Game() const override { return m_player.Session().Game(); }
    void Tick() override;
    void TimerFired(PlayTimer) override {}
    int TickTimerMs(int gameMs) override;
    void Steer(int, int) override {}
    bool TakesTurns() const override { return false; }
    void StartStop() override { m_bEnded = true; }
    bool IsOn() const override { return true; }
    bool CanPause() const override { return true; }
    bool IsPaused() const override { return m_bPaused; }
    void Pause() override;
    bool Key(int nVirtKey, int ch) override;
    bool AllowsSettings() const override { return false; }
    bool AllowsReplay() const override { return true; }
    std::string Label() const override;
    LinkAction Link() const override { return LinkAction::None; }
    void FocusLost() override {}
    void FocusGained() override {}
    void PreparePicture() override;
    bool HasEnded() const override { return m_bEnded; }
    std::unique_ptr<IPlay> TakeWaiting() override { return std::move(m_pWaiting); }

private:
    void SetSpeed(int speed);

    IPlayView& m_view;
    CReplayPlayer m_player;
    std::unique_ptr<IPlay> m_pWaiting;
    int m_nSpeed = 1;
    int m_nInterval = 0;  // the recorded game's tick interval
    bool m_bPaused = false;
    bool m_bEnded = false;
};
