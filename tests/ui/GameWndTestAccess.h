// The tests' way into a game window's game: they set up states (a game over
// with its link, a level's interval) that would take whole games to reach.
#pragma once

#include "GameWnd.h"

struct CGameWndTestAccess {
    static CGameSession& Session(CGameWnd& wnd) { return wnd.m_session; }
    static int& CursorMode(CGameWnd& wnd) { return wnd.m_nCursorMode; }
    static CPoint& LastMouse(CGameWnd& wnd) { return wnd.m_ptLastMouse; }
    // The client and opener a test brings once the window is up.
    static GameServices& Services(CGameWnd& wnd) { return wnd.m_services; }
    // The tick timer's and the record timer's events, as the timers send them.
    static void Tick(CGameWnd& wnd)
    {
        wxTimerEvent event(wnd.m_timer);
        wnd.OnTimer(event);
    }
    static wxTimer& RecordTimer(CGameWnd& wnd) { return wnd.m_recordTimer; }
    static void RecordTimerFires(CGameWnd& wnd)
    {
        wxTimerEvent event(wnd.m_recordTimer);
        wnd.OnRecordTimer(event);
    }
};

// The window's game, to change as a test needs.
inline CGamePlay& TestGame(CGameWnd& wnd) { return CGameWndTestAccess::Session(wnd).Game(); }

// Services with `store` alone: the settings and profiles a test gives.
inline GameServices WithStore(IGameStore& store)
{
    GameServices services;
    services.pStore = &store;
    return services;
}
