// A network game in the window (NetGame.h): the window shows the network
// game's session, its persons' turns go to the network, the ticks run as
// their inputs come in, and what the network does is told: machines
// dropped, the host gone, games that went apart, a refusal. The play it
// replaced (the window's own game) waits beneath it.
#pragma once

#include "NetGame.h"
#include "Play.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

struct NetSlotLink {
    int nSlot = 0;  // 1 to kMaxPlayers
    NetLink link = NetLink::Local;
};

// The link field's text for a network game, given whether it runs, whether
// this machine hosts, and the persons' slots with their links.
using NetLabelFormat =
    std::function<std::string(bool bRunning, bool bHost, const std::vector<NetSlotLink>& slots)>;

class CNetPlay : public IPlay {
public:
    // `own` is the window's own game: its persons play at this machine, in
    // order, under their names; `waiting` comes back when the play ends.
    CNetPlay(IPlayView& view, std::unique_ptr<CNetGame> net, CGamePlay& own, NetLabelFormat format,
             std::unique_ptr<IPlay> waiting);
    ~CNetPlay() override;
    CNetPlay(const CNetPlay&) = delete;
    CNetPlay& operator=(const CNetPlay&) = delete;

    // Serves the network from now on and tells, until the first game, what
    // F2 does here: the host starts, a guest leaves. The window shows this
    // play by then.
    void Begin();
    CNetGame& Net() { return *m_pNet; }

    CGamePlay& Game() override;
    const CGamePlay& Game() const override;
    void Tick() override;
    void TimerFired(PlayTimer timer) override;
    void Steer(int player, int direction) override;
    bool TakesTurns() const override { return m_pNet->IsRunning(); }
    void StartStop() override;
    bool IsOn() const override { return !m_pNet->IsHost() || m_pNet->IsRunning(); }
    // A network game does not pause.
    bool CanPause() const override { return false; }
    bool IsPaused() const override { return false; }
    void Pause() override {}
    bool Key(int, int) override { return false; }
    bool AllowsSettings() const override { return false; }
    bool AllowsReplay() const override { return false; }
    std::string Label() const override;
    LinkAction Link() const override { return LinkAction::None; }
    void FocusLost() override {}
    void FocusGained() override {}
    void PreparePicture() override;
    bool HasEnded() const override { return m_bEnded; }
    std::unique_ptr<IPlay> TakeWaiting() override { return std::move(m_pWaiting); }
    // Stops serving; a game on is kept as far as it went; leaves.
    void Leave() override;

private:
    void RunDueTicks();
    void HandleEvents();
    void GameStarted();
    // The name the strip shows for slot 1..4.
    std::string PlayerName(int slot) const;
    // A game on ends here and is kept, as a finished one is.
    void EndGame();
    void ShowLinks();
    void Quit(const std::string& message);

    IPlayView& m_view;
    std::unique_ptr<CNetGame> m_pNet;
    NetLabelFormat m_format;
    std::unique_ptr<IPlay> m_pWaiting;
    CGamePlay& m_own;
    // The window's persons in the order of the network's local slots, and
    // their names.
    std::vector<int> m_persons;
    int m_nDue = 0;  // the ticks due and not yet run
    bool m_bWasRunning = false;
    bool m_bEnded = false;
    bool m_bLeft = false;
    std::string m_strLabel;  // the label last shown
};

// The network game of `play`, or null when it is no network game.
CNetGame* NetGameOf(IPlay& play);
