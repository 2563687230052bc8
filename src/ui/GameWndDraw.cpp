// The game window's picture: a back buffer covering what the window draws
// (the board and the strip) where it can be seen. A full repaint rebuilds it
// from the game; the game's drawing calls change a few cells or a text field
// in it, through one DC kept on the buffer, and refresh just those parts of
// the window (a tick's all at its end). Whatever else of the window is
// uncovered is rebuilt from the game too.
#include "BoardPainter.h"
#include "GameWnd.h"
#include "StatusStrip.h"

#include <wx/dcclient.h>
#include <wx/dcmemory.h>
#include <wx/display.h>

#include <algorithm>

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

wxSize CGameWnd::PictureSize()
{
    const wxSize client = GetClientSize();
    // Right of and below the board's outlines and the strip's last field
    // there is only the background.
    const BoardBounds bounds = Board().Bounds();
    const int cx = MeasureCharA().x;
    const int drawnWidth =
        std::max((bounds.right + 2) * m_nCellSize, (kStateColumn + kStateWidth + 2) * cx);
    const int drawnHeight = m_nBoardTop + (bounds.bottom + 2) * m_nCellSize;
    // A window larger than the screens is seen only up to their far edges.
    wxRect screens;
    for (unsigned i = 0; i < wxDisplay::GetCount(); ++i)
        screens.Union(wxDisplay(i).GetGeometry());
    const wxPoint farEdge = ScreenToClient(screens.GetBottomRight()) + wxPoint(1, 1);
    return wxSize(std::min({client.x, drawnWidth, farEdge.x}),
                  std::min({client.y, drawnHeight, farEdge.y}));
}

bool CGameWnd::EnsureBuffer()
{
    const wxSize size = PictureSize();
    if (size.x <= 0 || size.y <= 0)
        return false;
    if (!m_buffer.IsOk() || m_buffer.GetSize() != size) {
        ReleaseBufferDC();
        m_buffer = wxBitmap(size, 24);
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
    painter.PaintAll(*this, Font(), m_buffer.GetSize());
}

template <class Draw>
void CGameWnd::DrawOnBuffer(Draw draw)
{
    // A stale picture is rebuilt from the game at the next paint, which
    // shows this change too.
    if (!m_buffer.IsOk() || m_bPictureStale)
        return;
    AddChange(draw(BufferDC()));
}

void CGameWnd::AddChange(const wxRect& changed)
{
    if (changed.IsEmpty())
        return;
    if (!m_bInTick) {
        RefreshPart(changed);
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
        RefreshPart(changed);
    m_changes.clear();
}

void CGameWnd::RefreshPart(const wxRect& changed)
{
    m_refreshed.Union(changed);
    RefreshRect(changed, false);
}

void CGameWnd::OnPaint(wxPaintEvent&)
{
    wxPaintDC dc(this);
    const wxRegion update = GetUpdateRegion();
    // What the game did not ask to repaint was uncovered, shown or exposed
    // anew: the picture is rebuilt from the game, as a full repaint does.
    // (GTK reports only the box around everything to repaint, so the
    // game's areas count as their box too.)
    wxRegion uncovered(update);
    uncovered.Subtract(m_refreshed.GetBox());
    m_refreshed.Clear();
    if (!uncovered.IsEmpty())
        m_bPictureStale = true;

    // The picture's size (screens and window position included) is worked
    // out again only when the picture is rebuilt: a resize or an uncovered
    // area makes it stale, and a tick's repaint needs neither.
    if (m_bPictureStale || !m_buffer.IsOk()) {
        if (!EnsureBuffer())
            return;
        PaintPicture(BufferDC());
        m_bPictureStale = false;
    }
    // Only the asked-for parts are copied; beyond the picture is background.
    wxMemoryDC& source = BufferDC();
    const wxRect picture(m_buffer.GetSize());
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.SetBrush(wxBrush(wxColour(GetRValue(kBackgroundGrey), GetGValue(kBackgroundGrey),
                                 GetBValue(kBackgroundGrey))));
    for (wxRegionIterator part(update); part; ++part) {
        const wxRect asked = part.GetRect();
        const wxRect copied = asked.Intersect(picture);
        if (!copied.IsEmpty())
            dc.Blit(copied.GetPosition(), copied.GetSize(), &source, copied.GetPosition());
        wxRegion beyond(asked);
        beyond.Subtract(picture);
        for (wxRegionIterator rest(beyond); rest; ++rest)
            dc.DrawRectangle(rest.GetRect());
    }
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
    DrawOnBuffer([&](wxDC& dc) {
        return CBoardPainter(dc, m_nCellSize, m_nBoardTop, Texture()).EraseCell(x, y);
    });
}

void CGameWnd::DrawFood(int x, int y)
{
    DrawOnBuffer(
        [&](wxDC& dc) { return CBoardPainter(dc, m_nCellSize, m_nBoardTop).DrawFood(x, y); });
}

void CGameWnd::DrawScorePanel(int player, const CBoardCell& cell, int score)
{
    DrawOnBuffer([&](wxDC& dc) {
        return CStatusStrip(dc, Font(), m_stripCharA).DrawScorePanel(player, cell, score);
    });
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
