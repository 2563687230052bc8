#include "MainMenu.h"

#include "CommandIds.h"
#include "Translate.h"

#include <wx/menu.h>

namespace {

enum class Item { Command, Check, Separator };

struct MenuEntry {
    Item kind;
    int id;
    const char* text;  // UTF-8, in Czech (Translate.h); "\t" separates the key name
    bool enabled;
};

constexpr MenuEntry kGameMenu[] = {
    {Item::Command, ID_GAME_START, N_("&Start\tF2"), true},
    {Item::Check, ID_GAME_PAUSE, N_("&Pauza\tF5"), true},
    {Item::Separator, 0, nullptr, true},
    {Item::Command, ID_PLAYERS_SETTINGS, N_("&Nastavení hráčů"), true},
    {Item::Command, ID_GAME_SETTINGS, N_("Nastavení &hry"), true},
    {Item::Command, ID_GAME_OPTIONS, N_("&Možnosti…"), true},
    {Item::Command, ID_NET_GAME, N_("Síť&ová hra…"), true},
    {Item::Check, ID_VIEW_FULLSCREEN, N_("&Celá obrazovka\tF11"), true},
    {Item::Check, ID_SOUND_SWITCH, N_("Z&vuky\tCtrl+M"), true},
    {Item::Separator, 0, nullptr, true},
    {Item::Command, ID_TOPSCORE_ENTRY, N_("&Zápis do TOP SCORE"), false},
    {Item::Command, ID_TOPSCORE_ALL, N_("Ukaž celkové &TOP SCORE "), true},
    {Item::Command, ID_TOPSCORE_TODAY, N_("&Ukaž dnešní TOP SCORE"), true},
    {Item::Command, ID_BEST_SCORES, N_("Nejlepší výs&ledky…"), true},
    {Item::Separator, 0, nullptr, true},
    {Item::Command, ID_GAME_REPLAY, N_("Přeh&rát záznam…"), true},
    {Item::Separator, 0, nullptr, true},
    {Item::Command, ID_APP_EXIT, N_("&Konec"), true},
};

constexpr MenuEntry kHelpMenu[] = {
    {Item::Command, ID_HOW_TO_PLAY, N_("&Jak hrát tuto hru?"), true},
    {Item::Command, ID_HELP_WINDOW, N_("Ná&pověda\tF1"), true},
    {Item::Separator, 0, nullptr, true},
    {Item::Command, ID_APP_ABOUT, N_("&O programu Glidex..."), true},
    {Item::Command, ID_HOMEPAGE, N_("&Navštivte naši hlavní WWW stránku."), true},
};

template <std::size_t N>
wxMenu* BuildMenu(const MenuEntry (&entries)[N])
{
    wxMenu* menu = new wxMenu;
    for (const MenuEntry& entry : entries) {
        if (entry.kind == Item::Separator) {
            menu->AppendSeparator();
            continue;
        }
        const wxString text = wxString::FromUTF8(res::Translate(entry.text));
        wxMenuItem* item = entry.kind == Item::Check ? menu->AppendCheckItem(entry.id, text)
                                                     : menu->Append(entry.id, text);
        // The pause item starts checked until the first menu update; the
        // program's own check items show their state from the start.
        if (entry.id == ID_GAME_PAUSE)
            item->Check(true);
        item->Enable(entry.enabled);
    }
    return menu;
}

}  // namespace

wxMenuBar* CreateMainMenu()
{
    wxMenuBar* bar = new wxMenuBar;
    bar->Append(BuildMenu(kGameMenu), wxString::FromUTF8(res::Translate(N_("&Hra"))));
    bar->Append(BuildMenu(kHelpMenu), wxString::FromUTF8(res::Translate(N_("&Pomoc"))));
    return bar;
}
