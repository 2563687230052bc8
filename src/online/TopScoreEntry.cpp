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
    const OnlineSettings& online = host.Online();
    if (IHttpClient* client = host.HttpClient()) {
        std::string address = SubmitPageAddress(online);
        std::string resultPage;
        const GameSettings& settings = game.m_settings;
        for (int player = 1; player <= settings.nNumberOfUsers && player <= kMaxPlayers; ++player) {
            CPlayerInfo& info = game.Snake(player).playerInfo;
            if (info.playerType != PersonPlayer)
                continue;
            RemoveQueryBreakers(info);
            address += SubmissionQuery(info, settings);
            address = SpacesEscaped(address);
            resultPage = ResultPageAddress(info, settings, online);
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
            OpenUrl(host.UrlOpener(), resultPage);
            break;
        case ReplyVerdict::Recorded: OpenUrl(host.UrlOpener(), resultPage); break;
        }
    }
    host.ShowArrowCursor();
    if (!bKeepOffer)
        game.m_strLink = HomePageAddress(online);
    host.ShowLink(std::string(), false);
    host.ShowLink(game.m_strLink, false);
}
