// "Nejlepší výsledky": the table's best scores of one playground size,
// today's and of all time on two tabs, with the players' own rows marked,
// and their personal bests beside them. Each tab is fetched on a worker
// thread of its own; the dialog can be closed at any time, and a table that
// cannot be reached is told on its tab.
#pragma once

#include "PersonalBests.h"
#include "ScoresTable.h"

#include <wx/dialog.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

class wxListCtrl;
class wxNotebook;
class wxStaticText;

// Answers the table's scores (FetchScores); called on a worker thread, so
// it must hold everything it needs.
using ScoresSource = std::function<ScoresReply(bool today, int playground)>;

class CBestScoresDlg : public wxDialog {
public:
    // `ownNames`: the nicknames whose rows are the players' own.
    CBestScoresDlg(wxWindow* parent, int playground, std::vector<std::string> ownNames,
                   const CPersonalBests& bests, ScoresSource source);
    ~CBestScoresDlg() override;

    // The tab of today's (0) or all time's (1) scores: its list and line.
    wxListCtrl* List(int tab) const { return m_lists[tab]; }
    wxStaticText* Line(int tab) const { return m_lines[tab]; }
    wxListCtrl* BestsList() const { return m_pBests; }
    wxNotebook* Tabs() const { return m_pTabs; }
    // Both tabs have their answer.
    bool IsLoaded() const { return m_nLoaded == 2; }
    // Whether row `row` of tab `tab` is marked as the players' own.
    bool IsOwnRow(int tab, long row) const;

private:
    struct Pending;

    void Fetch(int tab, bool today);
    void ShowAnswer(int tab, const ScoresReply& reply);

    int m_nPlayground;
    std::vector<std::string> m_ownNames;
    ScoresSource m_source;
    std::shared_ptr<Pending> m_pPending;
    wxNotebook* m_pTabs;
    wxListCtrl* m_lists[2];
    wxStaticText* m_lines[2];
    std::vector<bool> m_own[2];
    wxListCtrl* m_pBests;
    int m_nLoaded = 0;
};
