#include "HelpWindow.h"

#include "KeyMap.h"
#include "SpeedLevels.h"
#include "Translate.h"

#include <wx/frame.h>
#include <wx/html/htmlwin.h>
#include <wx/weakref.h>

#include <initializer_list>
#include <vector>

namespace {

constexpr int kHelpWindowId = 1201;

// `text` made safe for the page.
std::string Escaped(const std::string& text)
{
    std::string escaped;
    for (char c : text) {
        switch (c) {
        case '<': escaped += "&lt;"; break;
        case '>': escaped += "&gt;"; break;
        case '&': escaped += "&amp;"; break;
        default: escaped += c;
        }
    }
    return escaped;
}

// `text` in the player's language, made safe for the page.
std::string T(const char* text) { return Escaped(res::Translate(text)); }

std::string Row(std::initializer_list<std::string> cells)
{
    std::string row = "<tr>";
    for (const std::string& cell : cells)
        row += "<td>" + cell + "</td>";
    return row + "</tr>\n";
}

}  // namespace

std::string HelpPageHtml(const CKeyMap& keyMap, const GameOptions& options)
{
    std::string page = "<html><body>\n<h2>" + T(N_("Jak hrát")) + "</h2>\n<p>" +
                       T(N_("Sbírejte červeno-bílé tečky: had po každé vyroste a dostanete body. "
                            "Nenarazte do zdi, do sebe ani do jiného hada; kdo narazí, vypadává. "
                            "Hra končí, když vypadne hráč-člověk.")) +
                       "</p>\n";

    page += "<h2>" + T(N_("Ovládání")) + "</h2>\n<table border=\"1\" cellpadding=\"4\">\n";
    page += Row({"<b>" + T(N_("Klávesy")) + "</b>", "<b>" + T(N_("Hráč")) + "</b>"});
    const auto schemeRow = [](const CKeyBinding& binding) {
        return Row({Escaped(binding.m_strDescription),
                    binding.m_nPlayer > 0 ? std::to_string(binding.m_nPlayer) : "–"});
    };
    for (const CKeyBinding& binding : keyMap.Bindings())
        page += schemeRow(binding);
    // The gamepads plugged in now (slot 1 first), or a word that there are none.
    bool anyPad = false;
    const std::vector<CKeyBinding>& pads = keyMap.Pads();
    for (std::size_t i = 0; i < pads.size(); ++i)
        if (keyMap.IsPadPresent(static_cast<int>(i) + 1)) {
            page += schemeRow(pads[i]);
            anyPad = true;
        }
    if (!anyPad)
        page += Row({T(N_("žádný gamepad není připojen")), "–"});
    page += "</table>\n";

    page += "<h2>" + T(N_("Příkazy")) + "</h2>\n<table border=\"1\" cellpadding=\"4\">\n";
    page += Row({"F2", T(N_("start a konec hry"))});
    page += Row({"F5", T(N_("pauza a pokračování"))});
    page += Row({T(N_("Start na gamepadu")), T(N_("pauza a pokračování jako F5"))});
    if (options.bPauseKeys)
        page += Row({T(N_("mezerník, P, Esc")), T(N_("pauza a pokračování jako F5"))});
    page += Row({"F1", T(N_("tato nápověda"))});
    page += Row({"F11", T(N_("celá obrazovka a zpět"))});
    page += Row({"Ctrl+M", T(N_("zvuky zapnout a vypnout"))});
    page += Row({"1, 2, 4", T(N_("rychlost přehrávaného záznamu"))});
    page += "</table>\n";

    page += "<h2>" + T(N_("Body a úrovně")) + "</h2>\n<p>" +
            T(N_("Hra zrychluje: jakmile má hráč víc bodů, než uvádí tabulka, přejde hra na "
                 "rychlejší úroveň. Za tečku jsou body podle úrovně; když had vypadne, dostane "
                 "každý přeživší body navíc.")) +
            "</p>\n<table border=\"1\" cellpadding=\"4\">\n";
    page += Row({"<b>" + T(N_("Tah (ms)")) + "</b>", "<b>" + T(N_("Od bodů")) + "</b>",
                 "<b>" + T(N_("Za tečku")) + "</b>", "<b>" + T(N_("Za vypadnutí")) + "</b>"});
    int food = 0;
    for (const SpeedLevel& level : kSpeedLevels) {
        food += level.nFoodPoints;
        page += Row({std::to_string(level.nInterval), std::to_string(level.nThreshold),
                     std::to_string(food), std::to_string(level.nDeathPoints)});
    }
    page += "</table>\n";

    const auto state = [](bool on) { return on ? T(N_("zapnuto")) : T(N_("vypnuto")); };
    page += "<h2>" + T(N_("Možnosti")) + "</h2>\n<table border=\"1\" cellpadding=\"4\">\n";
    page += Row({T(N_("Pamatovat rychlé zatáčky")), state(options.bTurnQueue)});
    page += Row({T(N_("Odpočítávání před startem")), state(options.bCountdown)});
    page += Row({T(N_("Pauza i mezerníkem, klávesou P a Esc")), state(options.bPauseKeys)});
    page += "</table>\n<p>" + T(N_("Možnosti se mění v nabídce Hra → Možnosti…")) +
            "</p>\n</body></html>\n";
    return page;
}

void ShowHelpWindow(wxWindow* parent, const CKeyMap& keyMap, const GameOptions& options)
{
    static wxWeakRef<wxFrame> open;
    if (!open) {
        open = new wxFrame(parent, kHelpWindowId,
                           wxString::FromUTF8(res::Translate(N_("Nápověda"))), wxDefaultPosition,
                           wxSize(560, 640), wxDEFAULT_FRAME_STYLE | wxFRAME_FLOAT_ON_PARENT);
        new wxHtmlWindow(open, wxID_ANY);
        // Esc and Ctrl+W close it, wherever in it the focus is.
        open->Bind(wxEVT_CHAR_HOOK, [frame = open.get()](wxKeyEvent& event) {
            const bool ctrlW = event.GetModifiers() == wxMOD_CONTROL &&
                               (event.GetKeyCode() == 'W' || event.GetKeyCode() == 'w');
            const bool esc = event.GetModifiers() == wxMOD_NONE && event.GetKeyCode() == WXK_ESCAPE;
            if (esc || ctrlW)
                frame->Close();
            else
                event.Skip();
        });
        // It comes up over the game, not at the screen's corner.
        if (parent != nullptr)
            open->CentreOnParent();
    }
    if (auto* html = dynamic_cast<wxHtmlWindow*>(open->GetChildren().GetFirst()->GetData()))
        html->SetPage(wxString::FromUTF8(HelpPageHtml(keyMap, options)));
    open->Show();
    open->Raise();
}
