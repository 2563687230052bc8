#include "HyperLink.h"

#include "StringTable.h"
#include "UrlOpener.h"

#include <wx/utils.h>

#include <memory>

namespace {

// The links' hand cursor, made at most once per run and shared by every
// link; `tried` records that making it was attempted.
struct LinkCursor {
    std::unique_ptr<wxCursor> cursor;
    bool tried = false;
};

LinkCursor& TheLinkCursor()
{
    static LinkCursor hand;
    return hand;
}

std::function<void()>& Beep()
{
    static std::function<void()> beep = [] { wxBell(); };
    return beep;
}

}  // namespace

const wxColour CHyperLink::kLinkColour(50, 28, 255);
const wxColour CHyperLink::kVisitedColour(128, 0, 128);

wxBEGIN_EVENT_TABLE(CHyperLink, wxGenericStaticText)
    EVT_LEFT_DOWN(CHyperLink::OnLButtonDown)
    EVT_SET_CURSOR(CHyperLink::OnSetCursor)
wxEND_EVENT_TABLE()

CHyperLink::CHyperLink(int stringId, Kind kind)
    : m_strTarget(res::LoadString(stringId)), m_colour(kLinkColour)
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

void CHyperLink::SetBeepHandler(std::function<void()> beep)
{
    Beep() = beep ? std::move(beep) : [] { wxBell(); };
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
    if (!OpenUrl(target, [this, alive](bool ok) {
            if (*alive)
                OnOpenerEnded(ok);
        }))
        Beep()();
}

void CHyperLink::OnOpenerEnded(bool ok)
{
    if (!ok) {
        Beep()();
        return;
    }
    m_colour = kVisitedColour;
    SetForegroundColour(m_colour);
    Refresh();
}

void CHyperLink::OnSetCursor(wxSetCursorEvent& event)
{
    LinkCursor& hand = TheLinkCursor();
    if (!hand.cursor && !hand.tried) {
        auto cursor = std::make_unique<wxCursor>(wxCURSOR_HAND);
        if (cursor->IsOk())
            hand.cursor = std::move(cursor);
        hand.tried = true;
    }
    if (hand.cursor)
        event.SetCursor(*hand.cursor);
    else
        event.Skip();
}
