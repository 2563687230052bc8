#include "TopScoreEntry.h"

#include "GamePlay.h"
#include "QueryText.h"
#include "StringTable.h"
#include "TopScoreAddresses.h"
#include "TopScoreReply.h"
#include "UrlOpener.h"

void SendTopScore(CGamePlay& game, IOnlineHost& host)
{
    host.ShowBusyCursor();
    bool bKeepOffer = false;
    if (IHttpClient* client = GetHttpClient()) {
        std::string address = res::LoadString(res::IDS_SUBMIT_PAGE);
        std::string resultPage;
        const GameSettings& settings = game.m_settings;
        for (int player = 1; player <= settings.nNumberOfUsers && player <= kMaxPlayers; ++player) {
            CPlayerInfo& info = game.Snake(player).playerInfo;
            if (info.playerType != PersonPlayer)
                continue;
            RemoveQueryBreakers(info);
            address += SubmissionQuery(info, settings);
            address = SpacesEscaped(address);
            resultPage = ResultPageAddress(info, settings);
        }

        switch (JudgeReply(host.Fetch(*client, address))) {
        case ReplyVerdict::NotOpened:
            host.ShowMessage(res::IDS_NO_CONNECTION);
            // The table could not be reached: the score stays on offer, to
            // be sent again once it can be.
            bKeepOffer = true;
            break;
        case ReplyVerdict::Unread: break;
        case ReplyVerdict::NotRecorded:
            host.ShowMessage(res::IDS_SUBMIT_FAILED);
            OpenUrl(resultPage);
            break;
        case ReplyVerdict::Recorded: OpenUrl(resultPage); break;
        }
    }
    host.ShowArrowCursor();
    if (!bKeepOffer)
        game.m_strLink = res::LoadString(res::IDS_HOMEPAGE);
    host.ShowLink(std::string(), false);
    host.ShowLink(game.m_strLink, false);
}
