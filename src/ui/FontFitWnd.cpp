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
{}

CFontFitWnd::~CFontFitWnd() = default;

void CFontFitWnd::FitFont(const std::string& face, int lines, int columns)
{
    m_logFont.lfFaceName = face;
    m_nFontHeight = kFirstHeight;
    TryFontHeight(lines, columns);
}

void CFontFitWnd::TryFontHeight(int lines, int columns)
{
    // The first height that fits, walking upward from m_nFontHeight: through
    // the character heights (negative) to -1, then the default height 0 and
    // the cell heights up to 39. The candidates are measured on one memory
    // DC; only the font chosen becomes the window's, since every SetFont
    // restyles the native widget.
    const LogFont previous = m_logFont;
    const wxFont previousFont = m_font;
    const double previousPpi = m_fontPpi;
    const wxSize client = GetClientSize();
    const double ppi = ScreenPpi();
    m_fontPpi = ppi;
    wxBitmap bitmap(1, 1);
    wxMemoryDC dc(bitmap);
    const auto tryHeight = [&](int height) {
        m_nFontHeight = height;
        FillLogFont();
        m_font = CreateFontFromLogFont(m_logFont, ppi);
        m_charA = MeasureCharA(dc, m_font);
        return client.y - lines * m_charA.y >= 0 && client.x - columns * m_charA.x >= 0;
    };

    bool found = false;
    if (m_nFontHeight < 0) {
        // "A" shrinks as the character height goes down towards 1 pixel, so
        // the character heights that fit are the ones from some height on:
        // halving the range finds the first of them in a few measurements.
        int low = m_nFontHeight;
        int high = -1;
        if (tryHeight(high)) {
            while (low < high) {
                const int middle = low + (high - low) / 2;
                if (tryHeight(middle))
                    high = middle;
                else
                    low = middle + 1;
            }
            if (m_nFontHeight != high)
                tryHeight(high);
            found = true;
        } else {
            m_nFontHeight = 0;
        }
    }
    // The default height and the cell heights, one by one.
    while (!found && !tryHeight(m_nFontHeight)) {
        ++m_nFontHeight;
        if (m_nFontHeight >= kLastHeight)
            break;
    }

    // The same description again keeps the font object the window already
    // has, which SetFont recognises without comparing the two fonts' metrics.
    if (m_logFont == previous && ppi == previousPpi && previousFont.IsOk())
        m_font = previousFont;
    SetFont(m_font);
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

wxFont CFontFitWnd::CreateFontFromLogFont(const LogFont& lf, double ppi)
{
    if (ppi <= 0)
        ppi = ScreenPpi();

    // A negative height is the em size in pixels, a positive one the cell
    // (line) height; 0 takes the size of the system's normal font.
    wxFontInfo info;
    if (lf.lfHeight < 0)
        info = wxFontInfo(-lf.lfHeight * 72.0 / ppi);
    else if (lf.lfHeight > 0)
        info = wxFontInfo(wxSize(0, lf.lfHeight));
    else
        info =
            wxFontInfo(wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT).GetFractionalPointSize());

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
    return MeasureCharA(dc, font);
}

wxSize CFontFitWnd::MeasureCharA(wxDC& dc, const wxFont& font)
{
    if (!font.IsOk())
        return wxSize(0, 0);
    dc.SetFont(font);
    wxCoord cx = 0;
    wxCoord cy = 0;
    dc.GetTextExtent("A", &cx, &cy);
    return wxSize(cx, cy);
}

double CFontFitWnd::ScreenPpi()
{
    const double ppi = wxScreenDC().GetPPI().y;
    return ppi > 0 ? ppi : 96.0;
}
