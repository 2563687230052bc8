// The game window's scores beyond the table's pages: the personal bests of
// the profiles, told on the strip when beaten, and the table's dialog.
#include "GameWnd.h"

#include "StringTable.h"

#include <algorithm>

namespace {

// How long the game-over text stands before the record is told.
constexpr int kRecordDelayMs = 2500;

}  // namespace

void CGameWnd::OfferPersonalBests()
{
    IBestsStore* bests = m_services.pBests;
    if (bests == nullptr)
        return;
    const GameSettings& settings = m_game.m_settings;
    bool beaten = false;
    for (int player = 1; player <= std::min(settings.nNumberOfUsers, kMaxPlayers); ++player) {
        const CPlayerInfo& info = m_game.Snake(player).playerInfo;
        if (info.playerType != PersonPlayer)
            continue;
        if (bests->Offer({info.name, settings.nPlaygroundSize, settings.nNumberOfUsers},
                         info.score))
            beaten = true;
    }
    if (!beaten)
        return;
    m_strGameOverStatus = m_strStatus;
    m_recordTimer.StartOnce(kRecordDelayMs);
}

void CGameWnd::OnRecordTimer(wxTimerEvent&)
{
    // Told only while the game-over text still stands.
    if (m_game.m_bRunning || m_pReplay || m_strStatus != m_strGameOverStatus)
        return;
    ShowStatus(res::LoadString(res::IDS_NEW_RECORD));
}

void CGameWnd::OnBestScores(wxCommandEvent&)
{
    // Looking at the table leaves the score offer as it stands: the entry
    // can still be sent afterwards.
    if (!m_dialogs.bestScores)
        return;
    // The persons' nicknames mark their rows.
    std::vector<std::string> names;
    for (int player = 1; player <= kMaxPlayers; ++player) {
        const CPlayerInfo& info = m_game.Snake(player).playerInfo;
        if (info.playerType == PersonPlayer && !info.name.empty())
            names.push_back(info.name);
    }
    m_dialogs.bestScores(m_game.m_settings.nPlaygroundSize, names);
}
