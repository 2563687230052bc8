// The game window's play options (GameOptions.h) and the schemes' keys:
// setting them, the countdown before a game's first tick, and the gamepads'
// input.
#include "GameWnd.h"

#include "StringTable.h"

void CGameWnd::SetOptions(const GameOptions& options)
{
    m_options = options;
    if (IGameStore* store = m_services.pStore)
        store->SaveOptions(m_options);
    ShowStoreNotices();
}

void CGameWnd::SetKeyLayout(const KeyLayout& layout)
{
    const KeyLayout before = m_keyMap.Layout();
    m_keyMap.SetLayout(layout);
    if (m_keyMap.Layout() == before)
        return;
    if (IGameStore* store = m_services.pStore)
        store->SaveKeys(m_keyMap.Layout());
    ShowStoreNotices();
}

void CGameWnd::OnOptions(wxCommandEvent&)
{
    // The score offer stays: only the game's own commands withdraw it.
    GameOptions options = m_options;
    KeyLayout layout = m_keyMap.Layout();
    if (m_dialogs.options && m_dialogs.options(options, layout)) {
        SetOptions(options);
        SetKeyLayout(layout);
    }
}

void CGameWnd::StartCountdown()
{
    // The game is set up and waits; the first tick comes after "1".
    KillTickTimer();
    m_nCountdown = 3;
    m_countdownTimer.Start(1000);
    Refresh(false);
}

void CGameWnd::OnCountdownTimer(wxTimerEvent&)
{
    if (m_nCountdown <= 0 || !m_game.m_bRunning) {
        m_countdownTimer.Stop();
        m_nCountdown = 0;
        return;
    }
    --m_nCountdown;
    Refresh(false);
    if (m_nCountdown == 0) {
        m_countdownTimer.Stop();
        SetTickTimer(m_game.m_nCurInterval);
    }
}

void CGameWnd::PadDirection(int slot, int direction)
{
    if (!m_pReplay)
        SteerBy(INPUT_PAD, PadCode(slot, direction));
}

void CGameWnd::PadStart()
{
    if ((m_game.m_bRunning || m_pReplay) && !m_pNet)
        OnGamePause();
}

void CGameWnd::PadPlugged(int slot) { m_keyMap.SetPadPresent(slot, true); }

void CGameWnd::PadUnplugged(int slot)
{
    m_keyMap.SetPadPresent(slot, false);
    if (!m_game.m_bRunning || slot < 1 || slot > kPadSlots)
        return;
    const std::vector<CKeyBinding>& pads = m_keyMap.Pads();
    if (pads[static_cast<std::size_t>(slot - 1)].m_nPlayer <= 0)
        return;
    ShowStatus(res::FormatString(res::IDS_PAD_GONE, slot));
}
