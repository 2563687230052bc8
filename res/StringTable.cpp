#include "StringTable.h"

#include "TopScoreProtocol.h"

#include "Translate.h"

#include <map>
#include <mutex>

namespace res {
namespace {

// The texts never change; the addresses among them (144 to 151) are those of
// the default table. The game builds its own from the online settings.
struct Table {
    std::map<int, std::string> texts;

    Table()
    {
        const std::string defaultTable = protocol::DefaultTableAddress();
        const std::string tableSite = TableSite(defaultTable);
        const std::string homePage = PageOf(defaultTable);
        const std::string tablePage =
            tableSite + std::string(protocol::kTablePages.front().strTablePath);
        texts = {
            {IDS_MAINFRAME, N_("Glidex")},
            {IDS_SCHEME_ARROWS, N_("Použití šipek na klávesnici (nohoru, dolu, vlevo, vpravo)")},
            {IDS_SCHEME_XCVD, N_("Použití kláves: x->vlevo c->dolu v->vpravo d->nahoru")},
            {IDS_SCHEME_MOUSE, N_("Použití myši společně s levým tlačítkem mění směr")},
            {IDS_SCHEME_NUMPAD, N_("Použití num. kláves: 4->vlevo 5->dolu 6->vpravo 8->nahoru")},
            {IDS_SCHEME_NMJ, N_("Použití kláves: n->vlevo m->dolu ,->vpravo j->nahoru")},
            {IDS_MENU_START, N_("&Start\tF2")},
            {IDS_MENU_STOP, N_("&Stop\tF2")},
            {IDS_NO_CONNECTION, N_("Zkontrolujte prosím napojení na Internet.\nProgram nemuže číst "
                                   "naše WWW stránky...")},
            {IDS_COMPUTER, N_("Počítač")},
            {IDS_PAUSED, N_("Pauza - konec  ( F5 )")},
            {IDS_START_HINT, N_("Start ( F2 )")},
            {IDS_GAME_OVER, N_("KONEC HRY! Hráč č.: %d")},
            {IDS_NEXT_LEVEL, N_("POZOR, DALŠÍ ÚROVEŇ!")},
            {IDS_TOPSCORE_LINK, N_("Zápis do TOP SCORE zde!")},
            {IDS_HOMEPAGE, homePage},
            {IDS_SUBMIT_PAGE, tableSite + std::string(protocol::kSubmitPath)},
            {IDS_CONTACT_MAIL, kDefaultContactMail},
            {IDS_HOMEPAGE_ABOUT, homePage},
            {IDS_TOPSCORE_ALL, tablePage + protocol::TablePageQuery("%d", false)},
            {IDS_SUBMIT_FAILED,
             N_("Program nemuže provést zápis do tabulky výsledku na Internetu!")},
            {IDS_TOPSCORE_TODAY, tablePage + protocol::TablePageQuery("%d", true)},
            {IDS_TOPSCORE_TODAY_ENTRY,
             tablePage + protocol::TableEntryQuery("%d", "%s", "%d", "%s")},
            // The replays: the link field while one plays, the message of a
            // file that is none, the file chooser, the players' names.
            {IDS_REPLAY_RUNNING, N_("Záznam ×%d ( F2 konec )")},
            {IDS_REPLAY_PAUSED, N_("Záznam: pauza ( F5 )")},
            {IDS_REPLAY_END, N_("Konec záznamu ( F2 )")},
            {IDS_REPLAY_INVALID, N_("Tento soubor nelze přehrát jako záznam hry Glidex.")},
            {IDS_REPLAY_FILES, N_("Záznamy her Glidex (*.glxr)|*.glxr|Všechny soubory|*")},
            {IDS_REPLAY_CHOOSE, N_("Přehrát záznam")},
            {IDS_PLAYER_N, N_("Hráč %d")},
            // The gamepads' schemes, and a pad unplugged during a game.
            {IDS_SCHEME_PAD, N_("Gamepad %d")},
            {IDS_PAD_GONE, N_("Gamepad %d odpojen")},
            {IDS_NEW_RECORD, N_("Nový osobní rekord!")},
            {IDS_SCHEME_KEYS, N_("Použití kláves: %s->vlevo %s->dolu %s->vpravo %s->nahoru")},
            // Line breaks are written as "\n\r" pairs; the window shows each pair as one break.
            {IDS_HOW_TO_PLAY, N_("Vašim úkolem je sebrat co nejvíce červeno-bílých teček.\n\r"
                                 "Nesmíte však do ničeho jiného narazit!\n\r\n\r"
                                 "Směr pohybu se většinou ovládá pomocí šipek na klávesnici...")},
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
    if (it == texts.end())
        return empty;
    // The catalog's translations stay where they are for the whole run;
    // each is made a string once.
    const char* translated = Translate(it->second.c_str());
    if (translated == it->second.c_str())
        return it->second;
    static std::mutex mutex;
    static std::map<const char*, std::string> strings;
    const std::lock_guard<std::mutex> lock(mutex);
    return strings.try_emplace(translated, translated).first->second;
}

std::string FillPlaceholders(const std::string& pattern, const std::vector<std::string>& values)
{
    std::string result;
    std::size_t next = 0;
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        const bool placeholder = pattern[i] == '%' && i + 1 < pattern.size() &&
                                 (pattern[i + 1] == 'd' || pattern[i + 1] == 's');
        if (placeholder && next < values.size()) {
            result += values[next++];
            ++i;
        } else {
            result += pattern[i];
        }
    }
    return result;
}

std::string FormatString(int id, int number)
{
    return FillPlaceholders(LoadString(id), {std::to_string(number)});
}

const protocol::CTablePages& TablePagesInPlayersLanguage()
{
    return protocol::TablePagesFor(CatalogLanguage());
}

std::string DefaultTableAddress() { return protocol::DefaultTableAddress(); }

std::string HomePathInPlayersLanguage()
{
    return std::string(TablePagesInPlayersLanguage().strHomePath);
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
