// The two-line strip above the board: the four player fields, the state text
// and the link; and the layout that sizes the strip and the board cells.
//
// The window's UpdateLayout calls FitFont, then ComputeLayout with its client
// size, the measured "A" and the board bounds, and keeps the result as
// m_nCellSize and m_nBoardTop. Its ShowStatus, ShowLink and DrawScorePanel
// build a CStatusStrip on the back buffer's memory DC with the window font,
// draw, and refresh the rectangle returned. HitTestLink takes the window's
// "A" measure (CFontFitWnd::MeasureCharA).
#pragma once

#include "Board.h"

#include <wx/colour.h>
#include <wx/dc.h>
#include <wx/font.h>
#include <wx/gdicmn.h>
#include <wx/string.h>

#include <string>

inline wxColour ToColour(COLORREF c) { return wxColour(GetRValue(c), GetGValue(c), GetBValue(c)); }

constexpr COLORREF kStripGrey = RGB(180, 180, 180);
constexpr COLORREF kLinkColour = RGB(80, 40, 110);
constexpr COLORREF kLinkHighlight = RGB(60, 50, 245);

// The columns of the strip, in characters.
constexpr int kStateColumn = 44;
constexpr int kStateWidth = 24;

struct StripLayout {
    int nCellSize = 0;  // side of a board cell in pixels
    int nBoardTop = 0;  // height of the strip, the pixel row of board row 0
};

class CStatusStrip {
public:
    // Selects `font` into `dc` and measures "A" in it.
    CStatusStrip(wxDC& dc, const wxFont& font);
    // Selects `font` into `dc` unless it is already there; `charA` is "A"
    // as measured in that font on that DC (a DC kept from one drawing to the
    // next measures it once).
    CStatusStrip(wxDC& dc, const wxFont& font, const wxSize& charA);

    // The state text at (44 cx, 0): black on grey, opaque.
    wxRect ShowStatus(const std::string& text);
    // The link at (44 cx, cy): a non-empty text is drawn transparently, an
    // empty one wipes the field with grey.
    wxRect ShowLink(const std::string& text, bool highlighted);
    // Player `playerNo`'s score under its name, on the snake's colour.
    wxRect DrawScorePanel(int playerNo, const CBoardCell& cell, int score);
    // Player `playerNo`'s name at the top of its field, on the snake's colour.
    wxRect DrawNamePanel(int playerNo, const CBoardCell& cell, const std::string& name);

    int CharWidth() const { return m_cx; }
    int CharHeight() const { return m_cy; }

    // Strip height 2 cy + 5 and the largest cell size with which the board,
    // walls and the empty column 0 included, fits below the strip. Cell size
    // 0 when nothing fits (an empty client area).
    static StripLayout ComputeLayout(const wxSize& client, int cx, int cy,
                                     const BoardBounds& bounds);
    // True strictly inside the link field: 44 cx < x < 68 cx and cy < y < 2 cy.
    static bool HitTestLink(int x, int y, int cx, int cy);
    // Left edge of player 1..4's fields; 0 for any other number.
    static int PlayerFieldX(int playerNo, int cx);

    // The padded texts the fields draw: a leading space and filler to 24
    // characters (state, link) or 10 (name); the score right-aligned in 9
    // characters and a space. A longer text is kept whole.
    static wxString StateFieldText(const std::string& text);
    static wxString NameFieldText(const std::string& name);
    static wxString ScoreFieldText(int score);

private:
    wxRect DrawField(const wxString& text, int x, int y);
    // A new text colour makes the DC prepare its font again: only on a change.
    void SetTextColour(const wxColour& colour);

    wxDC& m_dc;
    int m_cx = 0;
    int m_cy = 0;
};
