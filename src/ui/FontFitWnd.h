// The game window's base: owns the window font and sizes it to the client area.
//
// CGameWnd derives from this class. Its UpdateLayout calls
// FitFont("Courier New", 12, 70), then MeasureCharA() for cx and cy, and hands
// those to ComputeStripLayout (StatusStrip.h). The drawing functions of the
// strip take Font() and "A" as measured once on the back buffer's DC.
#pragma once

#include <wx/dc.h>
#include <wx/font.h>
#include <wx/gdicmn.h>
#include <wx/window.h>

#include <string>

// Weight, character set, precision, quality and pitch codes as the font
// description stores them.
constexpr int FW_NORMAL = 400;
constexpr int FW_BOLD = 700;
constexpr int EASTEUROPE_CHARSET = 238;
constexpr int OUT_STROKE_PRECIS = 3;
constexpr int CLIP_STROKE_PRECIS = 2;
constexpr int DRAFT_QUALITY = 1;
constexpr int FIXED_PITCH = 0x01;
constexpr int FF_MODERN = 0x30;

// A logical font description. A negative height is the character height in
// pixels, a positive one the cell height in pixels, 0 the default height.
struct LogFont {
    int lfHeight = 0;
    int lfWidth = 0;
    int lfEscapement = 0;
    int lfOrientation = 0;
    int lfWeight = FW_NORMAL;
    int lfItalic = 0;
    int lfUnderline = 0;
    int lfStrikeOut = 0;
    int lfCharSet = 0;
    int lfOutPrecision = 0;
    int lfClipPrecision = 0;
    int lfQuality = 0;
    int lfPitchAndFamily = 0;
    std::string lfFaceName;

    bool operator==(const LogFont&) const = default;
};

class CFontFitWnd : public wxWindow {
public:
    CFontFitWnd() = default;
    CFontFitWnd(wxWindow* parent, wxWindowID id = wxID_ANY, const wxPoint& pos = wxDefaultPosition,
                const wxSize& size = wxDefaultSize, long style = 0);
    ~CFontFitWnd() override;

    // Sets the face and searches the largest height, from character height 40
    // down, with which `lines` lines of `columns` characters fit the client area.
    void FitFont(const std::string& face, int lines, int columns);
    // Creates the font for m_nFontHeight; keeps it when it fits, else tries the
    // next height (ending with cell height 39).
    void TryFontHeight(int lines, int columns);
    // Fills m_logFont for m_nFontHeight: bold, fixed pitch, Central European.
    void FillLogFont();

    // Width and height of "A" in the window font, as measured when it was
    // chosen; 0 x 0 before the first fitting.
    wxSize MeasureCharA() const { return m_charA; }
    const wxFont& Font() const { return m_font; }
    int FontHeight() const { return m_nFontHeight; }
    const LogFont& GetLogFont() const { return m_logFont; }

    // The wx font for a description at `ppi` pixels per inch (0: the screen's).
    static wxFont CreateFontFromLogFont(const LogFont& lf, double ppi = 0);
    // Width and height of "A" in `font`, measured in a memory DC as the back
    // buffer draws; 0 x 0 for an invalid font.
    static wxSize MeasureCharA(const wxFont& font);
    // The same on a DC of the caller's (its font is left set to `font`).
    static wxSize MeasureCharA(wxDC& dc, const wxFont& font);
    // Pixels per inch of the screen, vertically; 96 when it does not say.
    static double ScreenPpi();

protected:
    LogFont m_logFont;
    int m_nFontHeight = 0;
    wxFont m_font;
    wxSize m_charA;        // "A" measured in m_font
    double m_fontPpi = 0;  // the screen resolution m_font was made for
};
