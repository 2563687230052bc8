#include "FontFitWnd.h"

#include <wx/bitmap.h>
#include <wx/dcmemory.h>
#include <wx/dcscreen.h>
#include <wx/settings.h>

#include <algorithm>
#include <cmath>

namespace {

constexpr int kFirstHeight = -40;  // character height 40 pixels
constexpr int kLastHeight = 40;    // the search stops before this cell height
// "A" of a monospaced face, in ems: where the search starts when no font has
// been measured yet.
constexpr double kCharAWidthPerEm = 0.6;
constexpr double kCharAHeightPerEm = 1.17;

// The character height (negative, from `first` to -1) at which `lines`
// lines of `columns` characters of "A", measuring `width` x `height` per
// pixel of height, just fill `client`.
int GuessCharacterHeight(const wxSize& client, int lines, int columns, double width, double height,
                         int first)
{
    const double em = std::min(client.y / (lines * height), client.x / (columns * width));
    // No lines, no columns or no "A" to measure by: any height fits.
    if (!(em < -first))
        return first;
    return std::clamp(-static_cast<int>(std::floor(em)), first, -1);
}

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
    const wxSize previousCharA = m_charA;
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
        // the character heights that fit are the ones from some height on.
        // Every measurement makes a font, so the search starts where the
        // proportions of "A" say the answer is, steps out from there in
        // doubling steps until it has a height that fits and one that does
        // not, and halves the range between them.
        const int first = m_nFontHeight;
        const double em = previous.lfHeight < 0 && previousCharA.y > 0 ? -previous.lfHeight : 0.0;
        const int guess = GuessCharacterHeight(
            client, lines, columns, em > 0 ? previousCharA.x / em : kCharAWidthPerEm,
            em > 0 ? previousCharA.y / em : kCharAHeightPerEm, first);
        int fits = 0;            // the first height known to fit, or 0
        int misses = first - 1;  // a height known not to fit, or below the range
        wxFont fitFont;
        wxSize fitCharA;
        const auto measure = [&](int height) {
            if (!tryHeight(height))
                return false;
            fits = height;
            fitFont = m_font;
            fitCharA = m_charA;
            return true;
        };
        int step = 1;
        if (measure(guess)) {
            while (fits > first) {
                const int larger = std::max(first, fits - step);
                if (!measure(larger)) {
                    misses = larger;
                    break;
                }
                step *= 2;
            }
        } else {
            misses = guess;
            while (misses < -1) {
                const int smaller = std::min(-1, misses + step);
                if (measure(smaller))
                    break;
                misses = smaller;
                step *= 2;
            }
        }
        if (fits < 0) {
            while (fits - misses > 1) {
                const int middle = misses + (fits - misses) / 2;
                if (!measure(middle))
                    misses = middle;
            }
            m_nFontHeight = fits;
            FillLogFont();
            m_font = fitFont;
            m_charA = fitCharA;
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
