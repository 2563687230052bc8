// A static text that is a link: drawn in the link colour without underline,
// a hand cursor over it, and a click opening its target in the browser (or,
// for an e-mail link, the mail program), after which it turns purple. When
// the opener cannot start, or ends with a failure (no program for the
// address), the link beeps and keeps its colour.
#pragma once

// The platform's static text first: the generic one's header leaves it out.
#include <wx/stattext.h>
#include <wx/generic/stattextg.h>

#include "UrlOpener.h"

#include <functional>
#include <memory>
#include <string>

// The sound of a click that opened nothing; an empty one rings the bell
// (wxBell).
using BeepHandler = std::function<void()>;

class CHyperLink : public wxGenericStaticText {
public:
    static const wxColour kLinkColour;     // RGB(50, 28, 255)
    static const wxColour kVisitedColour;  // RGB(128, 0, 128)

    enum class Kind { Web, Mail };
    // A click opens `target` through `opener`, and beeps with `beep` when
    // that fails; an e-mail link's target is "mailto:" and the address,
    // whatever the address looks like.
    CHyperLink(std::string target, Kind kind, IUrlOpener* opener, BeepHandler beep = {});
    ~CHyperLink() override;
    bool Create(wxWindow* parent, wxWindowID id, const wxString& label, const wxPoint& pos,
                const wxSize& size, long style);

    const std::string& Target() const { return m_strTarget; }
    const wxColour& Colour() const { return m_colour; }

private:
    void OnLButtonDown(wxMouseEvent& event);
    void OnSetCursor(wxSetCursorEvent& event);
    void OnOpenerEnded(bool ok);
    void Beep() const;

    std::string m_strTarget;
    wxColour m_colour;
    IUrlOpener* m_pOpener;
    BeepHandler m_beep;
    // Cleared when the link goes: the opener's report may come later.
    std::shared_ptr<bool> m_pAlive = std::make_shared<bool>(true);

    wxDECLARE_EVENT_TABLE();
};
