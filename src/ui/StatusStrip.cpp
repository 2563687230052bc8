#include "StatusStrip.h"

namespace {

// Filler cut from a row of spaces: `width` - length characters, none when
// the text already fills its field.
wxString Filler(int width, std::size_t length)
{
    const long count = static_cast<long>(width) - static_cast<long>(length);
    return count > 0 ? wxString(' ', static_cast<std::size_t>(count)) : wxString();
}

}  // namespace

CStatusStrip::CStatusStrip(wxDC& dc, const wxFont& font) : m_dc(dc)
{
    if (font.IsOk()) {
        m_dc.SetFont(font);
        wxCoord cx = 0;
        wxCoord cy = 0;
        m_dc.GetTextExtent("A", &cx, &cy);
        m_cx = cx;
        m_cy = cy;
    }
}

CStatusStrip::CStatusStrip(wxDC& dc, const wxFont& font, const wxSize& charA)
    : m_dc(dc), m_cx(charA.x), m_cy(charA.y)
{
    if (font.IsOk() && !font.IsSameAs(m_dc.GetFont()))
        m_dc.SetFont(font);
}

void CStatusStrip::SetTextColour(const wxColour& colour)
{
    if (m_dc.GetTextForeground() != colour)
        m_dc.SetTextForeground(colour);
}

wxRect CStatusStrip::DrawField(const wxString& text, int x, int y)
{
    wxCoord width = 0;
    wxCoord height = 0;
    m_dc.GetTextExtent(text, &width, &height);
    m_dc.DrawText(text, x, y);
    return wxRect(x, y, width, height);
}

wxRect CStatusStrip::ShowStatus(const std::string& text)
{
    SetTextColour(*wxBLACK);
    m_dc.SetTextBackground(ToColour(kStripGrey));
    m_dc.SetBackgroundMode(wxBRUSHSTYLE_SOLID);
    return DrawField(StateFieldText(text), kStateColumn * m_cx, 0);
}

wxRect CStatusStrip::ShowLink(const std::string& text, bool highlighted)
{
    SetTextColour(ToColour(highlighted ? kLinkHighlight : kLinkColour));
    m_dc.SetBackgroundMode(text.empty() ? wxBRUSHSTYLE_SOLID : wxBRUSHSTYLE_TRANSPARENT);
    m_dc.SetTextBackground(ToColour(kStripGrey));
    return DrawField(StateFieldText(text), kStateColumn * m_cx, m_cy);
}

wxRect CStatusStrip::DrawScorePanel(int playerNo, const CBoardCell& cell, int score)
{
    m_dc.SetTextBackground(ToColour(cell.colour));
    SetTextColour(*wxBLACK);
    m_dc.SetBackgroundMode(wxBRUSHSTYLE_SOLID);
    return DrawField(ScoreFieldText(score), PlayerFieldX(playerNo, m_cx), m_cy);
}

wxRect CStatusStrip::DrawNamePanel(int playerNo, const CBoardCell& cell, const std::string& name)
{
    m_dc.SetTextBackground(ToColour(cell.colour));
    SetTextColour(*wxBLACK);
    m_dc.SetBackgroundMode(wxBRUSHSTYLE_SOLID);
    return DrawField(NameFieldText(name), PlayerFieldX(playerNo, m_cx), 1);
}

StripLayout CStatusStrip::ComputeLayout(const wxSize& client, int cx, int cy,
                                        const BoardBounds& bounds)
{
    (void)cx;  // the width of a character does not enter the board's layout
    StripLayout layout;
    layout.nBoardTop = 2 * cy + 5;

    const int w = client.x;
    const int a = client.y - layout.nBoardTop;
    const int columns = bounds.right + 1;
    const int rows = bounds.bottom + 1;
    if (columns <= 0 || rows <= 0)
        return layout;

    // Height-limited when the client is at least as wide, relative to the
    // height left, as the board; w / 0 is +inf (height branch, cell 0) and
    // 0 / 0 is NaN (width branch, cell 0).
    const double clientRatio = static_cast<double>(w) / static_cast<double>(a);
    const double boardRatio = static_cast<double>(columns) / static_cast<double>(rows);
    if (clientRatio >= boardRatio)
        layout.nCellSize = a / rows;
    else
        layout.nCellSize = w / columns;
    if (layout.nCellSize < 0)
        layout.nCellSize = 0;
    return layout;
}

bool CStatusStrip::HitTestLink(int x, int y, int cx, int cy)
{
    return kStateColumn * cx < x && x < (kStateColumn + kStateWidth) * cx && cy < y && y < 2 * cy;
}

int CStatusStrip::PlayerFieldX(int playerNo, int cx)
{
    if (playerNo < 1 || playerNo > 4)
        return 0;
    return (2 + 10 * (playerNo - 1)) * cx;
}

wxString CStatusStrip::StateFieldText(const std::string& text)
{
    const wxString t = wxString::FromUTF8(text);
    return " " + t + Filler(kStateWidth - 1, t.length());
}

wxString CStatusStrip::NameFieldText(const std::string& name)
{
    const wxString t = wxString::FromUTF8(name);
    return " " + t + Filler(9, t.length());
}

wxString CStatusStrip::ScoreFieldText(int score)
{
    const wxString digits = wxString::Format("%d", score);
    return Filler(9, digits.length()) + digits + " ";
}
