// Two copies of the game in one process play network games over 127.0.0.1
// as "Síťová hra…" sets them up: each hears its cues through its own MIDI
// output, shows the other machine's player by name, clears the last game's
// state text when the next one starts, and each hosting starts the food
// from a random state of its own.
#include "DialogTestSupport.h"
#include "GameWnd.h"
#include "MainFrame.h"
#include "NetPlay.h"
#include "NetLobbyDlg.h"
#include "ScopedLanguage.h"
#include "WxTestSupport.h"

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/listctrl.h>
#include <wx/testing.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace {

// Counts the MIDI words each output plays.
class CCountingDriver : public IMidiDriver {
public:
    std::unique_ptr<IMidiOutput> Open(int) override { return std::make_unique<COutput>(words); }

    int words = 0;

private:
    class COutput : public IMidiOutput {
    public:
        explicit COutput(int& words) : m_words(words) {}
        void Reset() override {}
        void ShortMsg(std::uint32_t) override { ++m_words; }

    private:
        int& m_words;
    };
};

// A UDP port on 127.0.0.1 that nothing holds just now.
int FreeUdpPort()
{
    const int fd = socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof address;
    int port = 0;
    // NOLINTNEXTLINE(cppcoreguidelines-pro-type-reinterpret-cast): the sockets API
    auto* generic = reinterpret_cast<sockaddr*>(&address);
    if (bind(fd, generic, size) == 0 && getsockname(fd, generic, &size) == 0)
        port = ntohs(address.sin_port);
    close(fd);
    return port;
}

// One copy of the game: its frame, its cue output, player 1's nickname.
struct Copy {
    explicit Copy(const std::string& name)
    {
        GameServices services;
        services.pCueOutput = &cues;
        pFrame = new CMainFrame(services);
        pFrame->Create();
        pFrame->Show();
        View().PlayerInfo(1).name = name;
        GameSettings& settings = View().Settings();
        settings.nNumberOfUsers = 2;
        settings.nSnakeSpeed = 60;
        settings.nPlaygroundSize = 0;
        settings.nSnakeSound = 1;
    }
    ~Copy() { pFrame->Destroy(); }
    Copy(const Copy&) = delete;
    Copy& operator=(const Copy&) = delete;

    CGameWnd& View() { return pFrame->View(); }
    CNetGame* Net() { return NetGameOf(View().Play()); }
    bool Running() { return Net() != nullptr && Net()->IsRunning(); }

    CCountingDriver driver;
    CCueOutput cues{&driver};
    CMainFrame* pFrame = nullptr;
};

// The lobby as the test meets it: closed at once, the network game kept.
auto LobbyClosed()
{
    return ExpectDialog<CNetLobbyDlg>([](CNetLobbyDlg&) { return wxID_OK; });
}

class NetPlayFramesTest : public testing::Test {
protected:
    void TearDown() override
    {
        m_guest.reset();
        m_host.reset();
        wxTheApp->ProcessIdle();
    }

    // The host opens a game, the guest joins it, and both see each other.
    void Meet()
    {
        const std::string address = "127.0.0.1:" + std::to_string(FreeUdpPort());
        wxTEST_DIALOG(m_host->pFrame->HostNetGame(address), LobbyClosed());
        ASSERT_NE(m_host->Net(), nullptr);
        wxTEST_DIALOG(m_guest->pFrame->JoinNetGame(address), LobbyClosed());
        ASSERT_NE(m_guest->Net(), nullptr);
        ASSERT_TRUE(PumpUntil(
            [&] {
                return m_host->Net()->Lobby().machines.size() == 2 &&
                       m_guest->Net()->Lobby().slots[1].nKind == NET_SLOT_PERSON;
            },
            5000));
    }

    // The host starts a game; true once it runs on both.
    bool StartBoth()
    {
        return m_host->Net()->Start() &&
               PumpUntil([&] { return m_host->Running() && m_guest->Running(); }, 5000);
    }

    // Runs until the game is over on both (the persons run into a wall).
    bool PlayToTheEnd()
    {
        return PumpUntil([&] { return !m_host->Running() && !m_guest->Running(); }, 15000);
    }

    std::uint32_t StartState(Copy& copy) { return copy.Net()->RecordedReplay().nRandomState; }

    std::unique_ptr<Copy> m_host = std::make_unique<Copy>("Hana");
    std::unique_ptr<Copy> m_guest = std::make_unique<Copy>("Gustav");
};

TEST_F(NetPlayFramesTest, BothCopiesHearTheGameNameThePlayersAndEachHostingDrawsItsOwnStart)
{
    ASSERT_NO_FATAL_FAILURE(Meet());
    ASSERT_TRUE(StartBoth());
    const CGamePlay& hostGame = m_host->View().ShownGame();
    const CGamePlay& guestGame = m_guest->View().ShownGame();
    EXPECT_EQ(hostGame.Snake(1).playerInfo.name, "Hana");
    EXPECT_EQ(hostGame.Snake(2).playerInfo.name, "Gustav") << "the guest's lobby name";
    EXPECT_EQ(guestGame.Snake(1).playerInfo.name, "Hana") << "the host's lobby name";
    EXPECT_EQ(guestGame.Snake(2).playerInfo.name, "Gustav");
    const std::uint32_t first = StartState(*m_host);
    EXPECT_EQ(StartState(*m_guest), first) << "every machine starts from the host's state";

    ASSERT_TRUE(PlayToTheEnd());
    EXPECT_GT(m_host->driver.words, 0) << "the host's game is heard";
    EXPECT_GT(m_guest->driver.words, 0) << "the guest's game is heard";
    EXPECT_NE(m_guest->View().StatusText(), "") << "the game over is told";

    // The next game runs without the last one's game over.
    ASSERT_TRUE(StartBoth());
    EXPECT_EQ(m_host->View().StatusText(), "");
    EXPECT_EQ(m_guest->View().StatusText(), "");

    // A new hosting starts from a state of its own.
    m_guest->View().EndPlay();
    m_host->View().EndPlay();
    ASSERT_NO_FATAL_FAILURE(Meet());
    ASSERT_TRUE(StartBoth());
    EXPECT_NE(StartState(*m_host), first);
    EXPECT_EQ(StartState(*m_guest), StartState(*m_host));
    m_guest->View().EndPlay();
    m_host->View().EndPlay();
}

// The lobby's columns hold their headers and every text in them, the host's
// "zakládá hru (tento)" the longest, in each language.
TEST_F(NetPlayFramesTest, LobbyColumnsFitHeadersAndRows)
{
    Meet();
    for (const char* language : {"cs", "en"}) {
        SCOPED_TRACE(language);
        const CScopedLanguage shown(language);
        for (Copy* copy : {m_host.get(), m_guest.get()}) {
            auto* dlg = new CNetLobbyDlg(copy->pFrame, copy->View());
            for (const int id : {IDC_LOBBY_MACHINES, IDC_LOBBY_SLOTS}) {
                auto* list = dynamic_cast<wxListCtrl*>(dlg->FindWindow(id));
                ASSERT_NE(list, nullptr);
                ASSERT_GT(list->GetItemCount(), 1);
                for (int column = 0; column < list->GetColumnCount(); ++column) {
                    wxListItem header;
                    header.SetMask(wxLIST_MASK_TEXT);
                    ASSERT_TRUE(list->GetColumn(column, header));
                    std::vector<wxString> texts = {header.GetText()};
                    for (long row = 0; row < list->GetItemCount(); ++row)
                        texts.push_back(list->GetItemText(row, column));
                    for (const wxString& text : texts)
                        EXPECT_GE(list->GetColumnWidth(column),
                                  list->GetTextExtent(text).x + list->FromDIP(16))
                            << text.utf8_string();
                }
            }
            dlg->Destroy();
            wxTheApp->ProcessIdle();
        }
    }
}

}  // namespace
