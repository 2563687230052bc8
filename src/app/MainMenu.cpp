#include "MainMenu.h"

#include "CommandIds.h"

#include <wx/menu.h>

namespace {

enum class Item { Command, Check, Separator };

struct MenuEntry {
    Item kind;
    int id;
    const char* text;  // UTF-8; "\t" separates the key name
    bool enabled;
};

constexpr MenuEntry kGameMenu[] = {
    {Item::Command, ID_GAME_START, "&Start\tF2", true},
    {Item::Check, ID_GAME_PAUSE, "&Pauza\tF5", true},
    {Item::Separator, 0, nullptr, true},
    {Item::Command, ID_PLAYERS_SETTINGS, "&Nastavení hráčů", true},
    {Item::Command, ID_GAME_SETTINGS, "Nastavení &hry", true},
    {Item::Separator, 0, nullptr, true},
    {Item::Command, ID_TOPSCORE_ENTRY, "&Zápis do TOP SCORE", false},
    {Item::Command, ID_TOPSCORE_ALL, "Ukaž celkové &TOP SCORE ", true},
    {Item::Command, ID_TOPSCORE_TODAY, "&Ukaž dnešní TOP SCORE", true},
    {Item::Separator, 0, nullptr, true},
    {Item::Command, ID_GAME_REPLAY, "Přehrát zá&znam…", true},
    {Item::Separator, 0, nullptr, true},
    {Item::Command, ID_APP_EXIT, "&Konec", true},
};

constexpr MenuEntry kHelpMenu[] = {
    {Item::Command, ID_HOW_TO_PLAY, "&Jak hrát tuto hru?", true},
    {Item::Separator, 0, nullptr, true},
    {Item::Command, ID_APP_ABOUT, "&O programu Glidex...", true},
    {Item::Command, ID_HOMEPAGE, "&Navštivte naši hlavní WWW stránku.", true},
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
        const wxString text = wxString::FromUTF8(entry.text);
        wxMenuItem* item = entry.kind == Item::Check ? menu->AppendCheckItem(entry.id, text)
                                                     : menu->Append(entry.id, text);
        if (entry.kind == Item::Check)
            item->Check(true);
        item->Enable(entry.enabled);
    }
    return menu;
}

}  // namespace

wxMenuBar* CreateMainMenu()
{
    wxMenuBar* bar = new wxMenuBar;
    bar->Append(BuildMenu(kGameMenu), "&Hra");
    bar->Append(BuildMenu(kHelpMenu), "&Pomoc");
    return bar;
}
