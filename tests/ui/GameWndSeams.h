// The tests' ways into a game window through its seams: its own play's
// session, to set up states (a game over with its link, a level's interval)
// that would take whole games to reach, its timers fired as they fire, and
// the play it shows.
#pragma once

#include "GameWnd.h"
#include "NetPlay.h"
#include "ReplayPlay.h"

#include <wx/timer.h>

// The window's own game's session and game, to change as a test needs.
inline CGameSession& OwnSession(CGameWnd& wnd) { return wnd.LocalPlay().Session(); }
inline CGamePlay& TestGame(CGameWnd& wnd) { return OwnSession(wnd).Game(); }

// `timer`'s event, as the timer sends it.
inline void FireTimer(CGameWnd& wnd, const wxTimer& timer)
{
    // The event names the timer only to say which it is.
    wxTimerEvent event(
        const_cast<wxTimer&>(timer));  // NOLINT(cppcoreguidelines-pro-type-const-cast)
    wnd.ProcessWindowEvent(event);
}
inline void FireTickTimer(CGameWnd& wnd) { FireTimer(wnd, wnd.TickTimer()); }

// The replay the window shows, or null.
inline CReplayPlay* ShownReplay(CGameWnd& wnd) { return dynamic_cast<CReplayPlay*>(&wnd.Play()); }

// Services with `store` alone: the settings and profiles a test gives.
inline GameServices WithStore(IGameStore& store)
{
    GameServices services;
    services.pStore = &store;
    return services;
}
