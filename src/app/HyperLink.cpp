#include "HyperLink.h"

#include "HandCursor.h"

#include <wx/cursor.h>
#include <wx/utils.h>

#include <memory>
#include <utility>

const wxColour CHyperLink::kLinkColour(50, 28, 255);
const wxColour CHyperLink::kVisitedColour(128, 0, 128);

wxBEGIN_EVENT_TABLE(CHyperLink, wxGenericStaticText)
    EVT_LEFT_DOWN(CHyperLink::OnLButtonDown)
    EVT_SET_CURSOR(CHyperLink::OnSetCursor)
wxEND_EVENT_TABLE()

CHyperLink::CHyperLink(std::string target, Kind kind, IUrlOpener* opener, BeepHandler beep)
    : m_strTarget(std::move(target)),
      m_colour(kLinkColour),
      m_pOpener(opener),
      m_beep(std::move(beep))
{
    // A home page may hold an "@" too (a user name before its host): it is
    // the kind of link that decides, not the text.
    if (kind == Kind::Mail && !m_strTarget.empty())
        m_strTarget = "mailto:" + m_strTarget;
}

CHyperLink::~CHyperLink() { *m_pAlive = false; }

bool CHyperLink::Create(wxWindow* parent, wxWindowID id, const wxString& label, const wxPoint& pos,
                        const wxSize& size, long style)
{
    if (!wxGenericStaticText::Create(parent, id, label, pos, size, style))
        return false;
    SetForegroundColour(m_colour);
    return true;
}

void CHyperLink::Beep() const
{
    if (m_beep)
        m_beep();
    else
        wxBell();
}

void CHyperLink::OnLButtonDown(wxMouseEvent&)
{
    std::string target = m_strTarget;
    if (target.empty())
        target = GetLabel().utf8_string();
    if (target.empty())
        return;
    // The colour follows the opener's end, which the window does not wait for.
    auto alive = m_pAlive;
    if (!OpenUrl(m_pOpener, target, [this, alive](bool ok) {
            if (*alive)
                OnOpenerEnded(ok);
        }))
        Beep();
}

void CHyperLink::OnOpenerEnded(bool ok)
{
    if (!ok) {
        Beep();
        return;
    }
    m_colour = kVisitedColour;
    SetForegroundColour(m_colour);
    Refresh();
}

void CHyperLink::OnSetCursor(wxSetCursorEvent& event)
{
    if (const wxCursor* hand = HandCursor())
        event.SetCursor(*hand);
    else
        event.Skip();
}
