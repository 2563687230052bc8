// The game window's play options (GameOptions.h) and the schemes' keys:
// setting them, the countdown before a game's first tick, and the gamepads'
// input.
#include "GameWnd.h"

#include "StringTable.h"

void CGameWnd::SetOptions(const GameOptions& options)
{
    m_local.SetOptions(options);
    if (IGameStore* store = m_services.pStore)
        store->SaveOptions(options);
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
    GameOptions options = m_local.Options();
    KeyLayout layout = m_keyMap.Layout();
    if (m_dialogs.options && m_dialogs.options(options, layout)) {
        SetOptions(options);
        SetKeyLayout(layout);
    }
}

void CGameWnd::PadDirection(int slot, int direction)
{
    SteerBy(INPUT_PAD, PadCode(slot, direction));
}

void CGameWnd::PadStart()
{
    if (m_pPlay->CanPause())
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
