#include "TopScoreEntry.h"

#include "GamePlay.h"
#include "QueryText.h"
#include "StringTable.h"
#include "TopScoreProtocol.h"
#include "TopScoreAddresses.h"
#include "TopScoreReply.h"
#include "UrlOpener.h"

namespace {

// The game's replay to the entry the table just stored, so that the table
// can prove the score. The player hears nothing of it: the entry stands
// either way.
void UploadReplay(const HttpReply& stored, IHttpClient& client, IOnlineHost& host)
{
    const std::string address =
        VerifyAddress(stored.Header(protocol::kEntryIdHeader),
                      stored.Header(protocol::kEntryTokenHeader), host.Online());
    if (address.empty())
        return;
    const std::string replay = host.FinishedGameReplay();
    if (!replay.empty())
        host.Upload(client, address, replay);
}

}  // namespace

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

        const HttpReply reply = host.Fetch(*client, address);
        switch (JudgeReply(reply)) {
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
        case ReplyVerdict::Recorded:
            UploadReplay(reply, *client, host);
            OpenUrl(host.UrlOpener(), resultPage);
            break;
        }
    }
    host.ShowArrowCursor();
    if (!bKeepOffer)
        game.m_eLink = LinkAction::HomePage;
    host.ShowGameLink();
}
