#include "StringTable.h"

#include <map>

namespace res {
namespace {

// The texts never change; the addresses among them (144 to 151) are those of
// the default table. The game builds its own from the online settings.
struct Table {
    std::map<int, std::string> texts;

    Table()
    {
        const std::string tableSite = TableSite(kDefaultTableAddress);
        const std::string homePage = PageOf(kDefaultHomePage);
        texts = {
            {IDS_MAINFRAME, "Glidex"},
            {IDS_SCHEME_ARROWS, "Použití šipek na klávesnici (nohoru, dolu, vlevo, vpravo)"},
            {IDS_SCHEME_XCVD, "Použití kláves: x->vlevo c->dolu v->vpravo d->nahoru"},
            {IDS_SCHEME_MOUSE, "Použití myši společně s levým tlačítkem mění směr"},
            {IDS_SCHEME_NUMPAD, "Použití num. kláves: 4->vlevo 5->dolu 6->vpravo 8->nahoru"},
            {IDS_SCHEME_NMJ, "Použití kláves: n->vlevo m->dolu ,->vpravo j->nahoru"},
            {IDS_MENU_START, "&Start\tF2"},
            {IDS_MENU_STOP, "&Stop\tF2"},
            {IDS_NO_CONNECTION,
             "Zkontrolujte prosím napojení na Internet.\nProgram nemuže číst naše WWW stránky..."},
            {IDS_COMPUTER, "Počítač"},
            {IDS_PAUSED, "Pauza - konec  ( F5 )"},
            {IDS_START_HINT, "Start ( F2 )"},
            {IDS_GAME_OVER, "KONEC HRY! Hráč č.: %d"},
            {IDS_NEXT_LEVEL, "POZOR, DALŠÍ ÚROVEŇ!"},
            {IDS_TOPSCORE_LINK, "Zápis do TOP SCORE zde!"},
            {IDS_HOMEPAGE, homePage},
            {IDS_SUBMIT_PAGE, tableSite + kSubmitPath},
            {IDS_CONTACT_MAIL, kDefaultContactMail},
            {IDS_HOMEPAGE_ABOUT, homePage},
            {IDS_TOPSCORE_ALL, tableSite + kTableAllPath},
            {IDS_SUBMIT_FAILED, "Program nemuže provést zápis do tabulky výsledku na Internetu!"},
            {IDS_TOPSCORE_TODAY, tableSite + kTableTodayPath},
            {IDS_TOPSCORE_TODAY_ENTRY, tableSite + kTableTodayEntryPath},
            // The replays: the link field while one plays, the message of a
            // file that is none, the file chooser, the players' names.
            {IDS_REPLAY_RUNNING, "Záznam ×%d ( F2 konec )"},
            {IDS_REPLAY_PAUSED, "Záznam: pauza ( F5 )"},
            {IDS_REPLAY_END, "Konec záznamu ( F2 )"},
            {IDS_REPLAY_INVALID, "Tento soubor nelze přehrát jako záznam hry Glidex."},
            {IDS_REPLAY_FILES, "Záznamy her Glidex (*.glxr)|*.glxr|Všechny soubory|*"},
            {IDS_REPLAY_CHOOSE, "Přehrát záznam"},
            {IDS_PLAYER_N, "Hráč %d"},
            // Line breaks are written as "\n\r" pairs; the window shows each pair as one break.
            {IDS_HOW_TO_PLAY, "Vašim úkolem je sebrat co nejvíce červeno-bílých teček.\n\r"
                              "Nesmíte však do ničeho jiného narazit!\n\r\n\r"
                              "Směr pohybu se většinou ovládá pomocí šipek na klávesnici..."},
        };
    }
};

const Table& TheTable()
{
    static const Table table;
    return table;
}

}  // namespace

const std::string& LoadString(int id)
{
    static const std::string empty;
    const auto& texts = TheTable().texts;
    auto it = texts.find(id);
    return it == texts.end() ? empty : it->second;
}

std::string FormatString(int id, int number)
{
    std::string text = LoadString(id);
    if (const std::size_t at = text.find("%d"); at != std::string::npos)
        text.replace(at, 2, std::to_string(number));
    return text;
}

std::string TableSite(std::string address)
{
    while (!address.empty() && address.back() == '/')
        address.pop_back();
    return address;
}

std::string PageOf(const std::string& address)
{
    const std::size_t scheme = address.find("://");
    const std::size_t hostStart = scheme == std::string::npos ? 0 : scheme + 3;
    if (!address.empty() && address.find('/', hostStart) == std::string::npos)
        return address + "/";
    return address;
}

}  // namespace res
