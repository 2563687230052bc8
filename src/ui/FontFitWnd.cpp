#include "FontFitWnd.h"

CFontFitWnd::CFontFitWnd(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size,
                         long style)
    : wxWindow(parent, id, pos, size, style)
{
}

CFontFitWnd::~CFontFitWnd() = default;

void CFontFitWnd::FitFont(const std::string& face, int lines, int columns)
{
    m_logFont.lfFaceName = face;
    m_nFontHeight = -40;
    TryFontHeight(lines, columns);
}

void CFontFitWnd::TryFontHeight(int, int)
{
    FillLogFont();
    m_font = CreateFontFromLogFont(m_logFont);
}

void CFontFitWnd::FillLogFont()
{
    m_logFont.lfHeight = m_nFontHeight;
}

wxSize CFontFitWnd::MeasureCharA() const { return MeasureCharA(m_font); }

wxFont CFontFitWnd::CreateFontFromLogFont(const LogFont&, double) { return wxFont(); }

wxSize CFontFitWnd::MeasureCharA(const wxFont&) { return wxSize(0, 0); }
