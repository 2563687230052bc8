// The game window's picture: a back buffer the size of the client area. A
// full repaint rebuilds it from the game; the game's drawing calls change a
// few cells or a text field in it, through one DC kept on the buffer, and
// refresh just those parts of the window (a tick's all at its end).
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
        ReleaseBufferDC();
        m_buffer = wxBitmap(client, 24);
        m_bPictureStale = true;
    }
    return m_buffer.IsOk();
}

wxMemoryDC& CGameWnd::BufferDC()
{
    if (!m_pBufferDC) {
        m_pBufferDC = std::make_unique<wxMemoryDC>(m_buffer);
        m_stripFont = wxFont();
    }
    if (!Font().IsSameAs(m_stripFont)) {
        m_stripFont = Font();
        m_stripCharA = wxSize();
        if (m_stripFont.IsOk()) {
            m_pBufferDC->SetFont(m_stripFont);
            wxCoord cx = 0;
            wxCoord cy = 0;
            m_pBufferDC->GetTextExtent("A", &cx, &cy);
            m_stripCharA = wxSize(cx, cy);
        }
    }
    return *m_pBufferDC;
}

void CGameWnd::ReleaseBufferDC() const { m_pBufferDC.reset(); }

const wxBitmap& CGameWnd::BackBuffer() const
{
    ReleaseBufferDC();
    return m_buffer;
}

void CGameWnd::InvalidatePicture()
{
    m_bPictureStale = true;
    m_changes.clear();
    Refresh(false);
}

CTextureSource* CGameWnd::Texture()
{
    if (!m_pTexture)
        m_pTexture = std::make_unique<CTextureSource>();
    return m_pTexture.get();
}

void CGameWnd::PaintPicture(wxDC& dc)
{
    CBoardPainter painter(dc, m_nCellSize, m_nBoardTop, Texture());
    painter.PaintAll(*this, Font(), GetClientSize());
}

template <class Draw> void CGameWnd::DrawOnBuffer(Draw draw)
{
    // A stale picture is rebuilt from the game at the next paint, which
    // shows this change too.
    if (!EnsureBuffer() || m_bPictureStale)
        return;
    AddChange(draw(BufferDC()));
}

void CGameWnd::AddChange(const wxRect& changed)
{
    if (changed.IsEmpty())
        return;
    if (!m_bInTick) {
        RefreshRect(changed, false);
        return;
    }
    // Areas that overlap or touch become one.
    wxRect merged = changed;
    for (auto it = m_changes.begin(); it != m_changes.end();) {
        if (wxRect(*it).Inflate(1, 1).Intersects(merged)) {
            merged.Union(*it);
            m_changes.erase(it);
            it = m_changes.begin();
        } else {
            ++it;
        }
    }
    m_changes.push_back(merged);
}

void CGameWnd::RefreshChanges()
{
    for (const wxRect& changed : m_changes)
        RefreshRect(changed, false);
    m_changes.clear();
}

void CGameWnd::OnPaint(wxPaintEvent&)
{
    wxPaintDC dc(this);
    if (!EnsureBuffer())
        return;
    if (m_bPictureStale) {
        PaintPicture(BufferDC());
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
        return CBoardPainter(dc, m_nCellSize, m_nBoardTop, Texture()).DrawHead(Board(), x, y, cell);
    });
}

void CGameWnd::EraseCell(int x, int y)
{
    DrawOnBuffer(
        [&](wxDC& dc) { return CBoardPainter(dc, m_nCellSize, m_nBoardTop, Texture()).EraseCell(x, y); });
}

void CGameWnd::DrawFood(int x, int y)
{
    DrawOnBuffer(
        [&](wxDC& dc) { return CBoardPainter(dc, m_nCellSize, m_nBoardTop).DrawFood(x, y); });
}

void CGameWnd::DrawScorePanel(int player, const CBoardCell& cell, int score)
{
    DrawOnBuffer(
        [&](wxDC& dc) { return CStatusStrip(dc, Font(), m_stripCharA).DrawScorePanel(player, cell, score); });
}

void CGameWnd::ShowStatus(const std::string& text)
{
    DrawOnBuffer([&](wxDC& dc) { return CStatusStrip(dc, Font(), m_stripCharA).ShowStatus(text); });
}

void CGameWnd::ShowLink(const std::string& text, bool highlighted)
{
    DrawOnBuffer([&](wxDC& dc) {
        return CStatusStrip(dc, Font(), m_stripCharA).ShowLink(text, highlighted);
    });
}
