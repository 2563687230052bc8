#include "FontFitWnd.h"

#include <wx/bitmap.h>
#include <wx/dcmemory.h>
#include <wx/dcscreen.h>
#include <wx/settings.h>

namespace {

constexpr int kFirstHeight = -40;  // character height 40 pixels
constexpr int kLastHeight = 40;    // the search stops before this cell height

}  // namespace

CFontFitWnd::CFontFitWnd(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size,
                         long style)
    : wxWindow(parent, id, pos, size, style)
{
}

CFontFitWnd::~CFontFitWnd() = default;

void CFontFitWnd::FitFont(const std::string& face, int lines, int columns)
{
    m_logFont.lfFaceName = face;
    m_nFontHeight = kFirstHeight;
    TryFontHeight(lines, columns);
}

void CFontFitWnd::TryFontHeight(int lines, int columns)
{
    // Each step creates the font for the current height; the search walks
    // upward from character height 40 (negative heights) through the default
    // height 0 to cell height 39, and stops at the first that fits.
    for (;;) {
        FillLogFont();
        m_font = CreateFontFromLogFont(m_logFont);
        SetFont(m_font);

        const wxSize client = GetClientSize();
        const wxSize a = MeasureCharA();
        if (client.y - lines * a.y >= 0 && client.x - columns * a.x >= 0)
            return;
        ++m_nFontHeight;
        if (m_nFontHeight >= kLastHeight)
            return;
    }
}

void CFontFitWnd::FillLogFont()
{
    m_logFont.lfHeight = m_nFontHeight;
    m_logFont.lfWidth = 0;
    m_logFont.lfEscapement = 0;
    m_logFont.lfOrientation = 0;
    m_logFont.lfWeight = FW_BOLD;
    m_logFont.lfItalic = 0;
    m_logFont.lfUnderline = 0;
    m_logFont.lfStrikeOut = 0;
    m_logFont.lfCharSet = EASTEUROPE_CHARSET;
    m_logFont.lfOutPrecision = OUT_STROKE_PRECIS;
    m_logFont.lfClipPrecision = CLIP_STROKE_PRECIS;
    m_logFont.lfQuality = DRAFT_QUALITY;
    m_logFont.lfPitchAndFamily = FF_MODERN | FIXED_PITCH;
}

wxSize CFontFitWnd::MeasureCharA() const { return MeasureCharA(m_font); }

wxFont CFontFitWnd::CreateFontFromLogFont(const LogFont& lf, double ppi)
{
    if (ppi <= 0)
        ppi = wxScreenDC().GetPPI().y;
    if (ppi <= 0)
        ppi = 96;

    // A negative height is the em size in pixels, a positive one the cell
    // (line) height; 0 takes the size of the system's normal font.
    wxFontInfo info;
    if (lf.lfHeight < 0)
        info = wxFontInfo(-lf.lfHeight * 72.0 / ppi);
    else if (lf.lfHeight > 0)
        info = wxFontInfo(wxSize(0, lf.lfHeight));
    else
        info = wxFontInfo(wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT).GetFractionalPointSize());

    const int family = lf.lfPitchAndFamily & 0xF0;
    info.Family(family == FF_MODERN ? wxFONTFAMILY_TELETYPE : wxFONTFAMILY_DEFAULT)
        .FaceName(wxString::FromUTF8(lf.lfFaceName))
        .Weight(lf.lfWeight)
        .Italic(lf.lfItalic != 0)
        .Underlined(lf.lfUnderline != 0)
        .Strikethrough(lf.lfStrikeOut != 0);
    return wxFont(info);
}

wxSize CFontFitWnd::MeasureCharA(const wxFont& font)
{
    if (!font.IsOk())
        return wxSize(0, 0);
    wxBitmap bitmap(1, 1);
    wxMemoryDC dc(bitmap);
    dc.SetFont(font);
    wxCoord cx = 0;
    wxCoord cy = 0;
    dc.GetTextExtent("A", &cx, &cy);
    return wxSize(cx, cy);
}
