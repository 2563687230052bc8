// The game window's picture: a back buffer the size of the client area. A
// full repaint rebuilds it from the game; the game's drawing calls change a
// few cells or a text field in it and refresh just that part of the window.
#include "BoardPainter.h"
#include "GameWnd.h"
#include "StatusStrip.h"

#include <wx/dcclient.h>
#include <wx/dcmemory.h>

int CGameWnd::UpdateLayout()
{
    FitFont("Courier New", 12, 70);
    const wxSize a = MeasureCharA();
    const StripLayout layout =
        CStatusStrip::ComputeLayout(GetClientSize(), a.x, a.y, Board().Bounds());
    if (layout.nCellSize != m_nCellSize || layout.nBoardTop != m_nBoardTop)
        m_bPictureStale = true;
    m_nBoardTop = layout.nBoardTop;
    m_nCellSize = layout.nCellSize;
    return m_nCellSize;
}

bool CGameWnd::HitTestLink(int x, int y) const
{
    const wxSize a = MeasureCharA();
    return CStatusStrip::HitTestLink(x, y, a.x, a.y);
}

bool CGameWnd::EnsureBuffer()
{
    const wxSize client = GetClientSize();
    if (client.x <= 0 || client.y <= 0)
        return false;
    if (!m_buffer.IsOk() || m_buffer.GetSize() != client) {
        m_buffer = wxBitmap(client, 24);
        m_bPictureStale = true;
    }
    return m_buffer.IsOk();
}

void CGameWnd::InvalidatePicture()
{
    m_bPictureStale = true;
    Refresh(false);
}

void CGameWnd::PaintPicture(wxDC& dc)
{
    CBoardPainter painter(dc, m_nCellSize, m_nBoardTop);
    painter.PaintAll(*this, Font(), GetClientSize());
}

template <class Draw> void CGameWnd::DrawOnBuffer(Draw draw)
{
    // A stale picture is rebuilt from the game at the next paint, which
    // shows this change too.
    if (!EnsureBuffer() || m_bPictureStale)
        return;
    wxRect changed;
    if (m_pTickDC) {
        changed = draw(*m_pTickDC);
    } else {
        wxMemoryDC dc(m_buffer);
        changed = draw(dc);
    }
    if (!changed.IsEmpty())
        RefreshRect(changed, false);
}

void CGameWnd::OnPaint(wxPaintEvent&)
{
    wxPaintDC dc(this);
    if (!EnsureBuffer())
        return;
    if (m_bPictureStale) {
        wxMemoryDC memory(m_buffer);
        PaintPicture(memory);
        m_bPictureStale = false;
    }
    dc.DrawBitmap(m_buffer, 0, 0);
}

void CGameWnd::OnSize(wxSizeEvent& event)
{
    InvalidatePicture();
    event.Skip();
}

void CGameWnd::DrawHead(int x, int y, const CBoardCell& cell)
{
    DrawOnBuffer([&](wxDC& dc) {
        return CBoardPainter(dc, m_nCellSize, m_nBoardTop).DrawHead(Board(), x, y, cell);
    });
}

void CGameWnd::EraseCell(int x, int y)
{
    DrawOnBuffer(
        [&](wxDC& dc) { return CBoardPainter(dc, m_nCellSize, m_nBoardTop).EraseCell(x, y); });
}

void CGameWnd::DrawFood(int x, int y)
{
    DrawOnBuffer(
        [&](wxDC& dc) { return CBoardPainter(dc, m_nCellSize, m_nBoardTop).DrawFood(x, y); });
}

void CGameWnd::DrawScorePanel(int player, const CBoardCell& cell, int score)
{
    DrawOnBuffer(
        [&](wxDC& dc) { return CStatusStrip(dc, Font()).DrawScorePanel(player, cell, score); });
}

void CGameWnd::ShowStatus(const std::string& text)
{
    DrawOnBuffer([&](wxDC& dc) { return CStatusStrip(dc, Font()).ShowStatus(text); });
}

void CGameWnd::ShowLink(const std::string& text, bool highlighted)
{
    DrawOnBuffer([&](wxDC& dc) { return CStatusStrip(dc, Font()).ShowLink(text, highlighted); });
}
