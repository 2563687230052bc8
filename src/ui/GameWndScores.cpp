// The game window's table of personal bests.
#include "GameWnd.h"

#include <string>
#include <vector>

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
