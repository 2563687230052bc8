#include "BestScoresDlg.h"

#include "Translate.h"

#include <wx/app.h>
#include <wx/button.h>
#include <wx/listctrl.h>
#include <wx/notebook.h>
#include <wx/panel.h>
#include <wx/settings.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <mutex>
#include <thread>

namespace {

wxString T(const char* czech) { return wxString::FromUTF8(res::Translate(czech)); }

// "2026-12-16T14:03:27Z" as the player's local time in the language's form:
// "16.12.2026 15:03" in Czech, "2026-12-16 15:03" (as the table's pages
// write it) in English; a time that does not read so, as it came.
wxString LocalTime(const std::string& iso)
{
    std::tm utc{};
    char zone = 0;
    if (std::sscanf(iso.c_str(), "%4d-%2d-%2dT%2d:%2d:%2d%c", &utc.tm_year, &utc.tm_mon,
                    &utc.tm_mday, &utc.tm_hour, &utc.tm_min, &utc.tm_sec, &zone) != 7 ||
        zone != 'Z')
        return wxString::FromUTF8(iso);
    utc.tm_year -= 1900;
    utc.tm_mon -= 1;
    const std::time_t when = timegm(&utc);
    std::tm local{};
    if (when == -1 || localtime_r(&when, &local) == nullptr)
        return wxString::FromUTF8(iso);
    // TRANSLATORS: the table's times, as strftime writes them.
    // xgettext:no-c-format
    const char* format = res::Translate(N_("%-d.%-m.%Y %H:%M"));
    char text[64];
    // The form is the catalog's, no literal to check.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
    const std::size_t length = std::strftime(text, sizeof text, format, &local);
#pragma GCC diagnostic pop
    if (length == 0)
        return wxString::FromUTF8(iso);
    return wxString::FromUTF8(text);
}

// A column as wide as `dip` asks, and at least as its header with room
// either side: no header is cut, in any language.
int ColumnWidth(const wxListCtrl& list, const wxString& header, int dip)
{
    return std::max(list.FromDIP(dip), list.GetTextExtent(header).x + list.FromDIP(20));
}

// The marked rows' colour: the table pages' highlight.
const wxColour kOwnRow(255, 236, 160);

}  // namespace

// What a worker's answer needs to find its dialog: nothing once it is gone.
struct CBestScoresDlg::Pending {
    std::mutex mutex;
    CBestScoresDlg* pDialog = nullptr;
};

CBestScoresDlg::CBestScoresDlg(wxWindow* parent, int playground, std::vector<std::string> ownNames,
                               const CPersonalBests& bests, ScoresSource source)
    : wxDialog(parent, wxID_ANY, T(N_("Nejlepší výsledky")), wxDefaultPosition, wxDefaultSize,
               wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER),
      m_nPlayground(playground),
      m_ownNames(std::move(ownNames)),
      m_source(std::move(source)),
      m_pPending(std::make_shared<Pending>())
{
    m_pPending->pDialog = this;
    auto* top = new wxBoxSizer(wxVERTICAL);
    auto* columns = new wxBoxSizer(wxHORIZONTAL);

    m_pTabs = new wxNotebook(this, wxID_ANY);
    const char* const tabs[] = {N_("Dnes"), N_("Celkově")};
    for (int tab = 0; tab < 2; ++tab) {
        auto* page = new wxPanel(m_pTabs);
        auto* sizer = new wxBoxSizer(wxVERTICAL);
        m_lines[tab] = new wxStaticText(page, wxID_ANY, T(N_("Načítám tabulku…")));
        m_lists[tab] = new wxListCtrl(page, wxID_ANY, wxDefaultPosition, FromDIP(wxSize(690, 360)),
                                      wxLC_REPORT | wxLC_SINGLE_SEL);
        const std::pair<const char*, int> headers[] = {
            {N_("Pořadí"), 60}, {N_("Přezdívka"), 140}, {N_("Body"), 70}, {N_("Hráčů"), 60},
            {N_("Město"), 100}, {N_("Stát"), 70},       {N_("Čas"), 150}, {"✓", 30},
        };
        for (const auto& [text, width] : headers)
            m_lists[tab]->AppendColumn(T(text), wxLIST_FORMAT_LEFT,
                                       ColumnWidth(*m_lists[tab], T(text), width));
        sizer->Add(m_lines[tab], 0, wxALL, FromDIP(6));
        sizer->Add(m_lists[tab], 1, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, FromDIP(6));
        page->SetSizer(sizer);
        m_pTabs->AddPage(page, T(tabs[tab]));
    }
    columns->Add(m_pTabs, 1, wxEXPAND | wxALL, FromDIP(8));

    auto* side = new wxBoxSizer(wxVERTICAL);
    side->Add(new wxStaticText(this, wxID_ANY, T(N_("Osobní rekordy"))), 0, wxBOTTOM, FromDIP(4));
    m_pBests = new wxListCtrl(this, wxID_ANY, wxDefaultPosition, FromDIP(wxSize(230, 360)),
                              wxLC_REPORT | wxLC_SINGLE_SEL);
    int bestsWidth = 0;
    const std::pair<const char*, int> bestsHeaders[] = {
        {N_("Přezdívka"), 110}, {N_("Hráčů"), 50}, {N_("Body"), 60}};
    for (const auto& [text, width] : bestsHeaders) {
        const int shown = ColumnWidth(*m_pBests, T(text), width);
        m_pBests->AppendColumn(T(text), wxLIST_FORMAT_LEFT, shown);
        bestsWidth += shown;
    }
    // Wide enough for its columns side by side.
    m_pBests->SetMinSize(wxSize(std::max(FromDIP(230), bestsWidth + FromDIP(10)), FromDIP(360)));
    for (const auto& [key, score] : bests.All()) {
        if (key.nPlayground != m_nPlayground)
            continue;
        const long item =
            m_pBests->InsertItem(m_pBests->GetItemCount(), wxString::FromUTF8(key.strName));
        m_pBests->SetItem(item, 1, wxString::Format("%d", key.nPlayers));
        m_pBests->SetItem(item, 2, wxString::Format("%d", score));
    }
    side->Add(m_pBests, 1, wxEXPAND);
    columns->Add(side, 0, wxEXPAND | wxTOP | wxRIGHT | wxBOTTOM, FromDIP(8));
    top->Add(columns, 1, wxEXPAND);

    auto* close = new wxButton(this, wxID_CANCEL, T(N_("Zavřít")));
    top->Add(close, 0, wxALIGN_RIGHT | wxRIGHT | wxBOTTOM, FromDIP(8));
    SetEscapeId(wxID_CANCEL);
    SetSizerAndFit(top);
    CentreOnParent();

    Fetch(0, true);
    Fetch(1, false);
}

CBestScoresDlg::~CBestScoresDlg()
{
    std::lock_guard<std::mutex> lock(m_pPending->mutex);
    m_pPending->pDialog = nullptr;
}

void CBestScoresDlg::Fetch(int tab, bool today)
{
    std::thread([pending = m_pPending, source = m_source, today, tab, playground = m_nPlayground] {
        ScoresReply reply = source ? source(today, playground) : ScoresReply{};
        wxAppConsole* app = wxTheApp;
        if (app == nullptr)
            return;
        app->CallAfter([pending, tab, reply = std::move(reply)] {
            std::lock_guard<std::mutex> lock(pending->mutex);
            if (pending->pDialog != nullptr)
                pending->pDialog->ShowAnswer(tab, reply);
        });
    }).detach();
}

void CBestScoresDlg::ShowAnswer(int tab, const ScoresReply& reply)
{
    ++m_nLoaded;
    wxListCtrl* list = m_lists[tab];
    if (!reply.bOk) {
        m_lines[tab]->SetLabel(T(N_("Tabulka výsledků není dostupná. Zkuste to prosím později.")));
        return;
    }
    m_lines[tab]->SetLabel(reply.table.rows.empty() ? T(N_("V tabulce zatím nikdo není."))
                                                    : wxString());
    m_own[tab].clear();
    for (const ScoreRow& row : reply.table.rows) {
        const long item =
            list->InsertItem(list->GetItemCount(), wxString::Format("%lld.", row.nRank));
        list->SetItem(item, 1, wxString::FromUTF8(row.strName));
        list->SetItem(item, 2, wxString::Format("%lld", row.nScore));
        list->SetItem(item, 3, wxString::Format("%d", row.nPlayers));
        list->SetItem(item, 4, wxString::FromUTF8(row.strCity));
        list->SetItem(item, 5, wxString::FromUTF8(row.strCountry));
        list->SetItem(item, 6, LocalTime(row.strTime));
        list->SetItem(item, 7, row.bVerified ? wxString::FromUTF8("✓") : wxString());
        const bool own = !row.strName.empty() && std::find(m_ownNames.begin(), m_ownNames.end(),
                                                           row.strName) != m_ownNames.end();
        m_own[tab].push_back(own);
        if (own)
            list->SetItemBackgroundColour(item, kOwnRow);
    }
    Layout();
}

bool CBestScoresDlg::IsOwnRow(int tab, long row) const
{
    return row >= 0 && static_cast<std::size_t>(row) < m_own[tab].size() &&
           m_own[tab][static_cast<std::size_t>(row)];
}
