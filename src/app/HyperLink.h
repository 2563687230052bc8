// A static text that is a link: drawn in the link colour without underline,
// a hand cursor over it, and a click opening its target in the browser (or,
// for an e-mail address, the mail program), after which it turns purple.
// When the opener cannot start, the link beeps and keeps its colour.
#pragma once

// The platform's static text first: the generic one's header leaves it out.
#include <wx/stattext.h>
#include <wx/generic/stattextg.h>

#include <functional>
#include <string>

class CHyperLink : public wxGenericStaticText {
public:
    static const wxColour kLinkColour;     // RGB(50, 28, 255)
    static const wxColour kVisitedColour;  // RGB(128, 0, 128)

    // The target is string `stringId`; an address with "@" becomes "mailto:".
    explicit CHyperLink(int stringId);
    bool Create(wxWindow* parent, wxWindowID id, const wxString& label, const wxPoint& pos,
                const wxSize& size, long style);

    const std::string& Target() const { return m_strTarget; }
    const wxColour& Colour() const { return m_colour; }

    // The beep of a failed click; wxBell unless a test listens instead.
    static void SetBeepHandler(std::function<void()> beep);

private:
    void OnLButtonDown(wxMouseEvent& event);
    void OnSetCursor(wxSetCursorEvent& event);

    std::string m_strTarget;
    wxColour m_colour;

    wxDECLARE_EVENT_TABLE();
};
