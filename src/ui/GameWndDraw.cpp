// The game window's picture: a back buffer covering what the window draws
// (the board and the strip) where it can be seen. A full repaint rebuilds it
// from the game; the game's drawing calls change a few cells or a text field
// in it, through one DC kept on the buffer, and refresh just those parts of
// the window (a tick's all at its end). Whatever else of the window is
// uncovered is rebuilt from the game too.
#include "BoardPainter.h"
#include "GameWnd.h"
#include "StatusStrip.h"
#include "StringTable.h"

#include <wx/dcclient.h>
#include <wx/dcmemory.h>
#include <wx/display.h>
#include <wx/region.h>

#include <algorithm>

namespace {

// The most of the picture one copy to the screen takes.
constexpr int kMostBytesPerCopy = 128 * 1024;

}  // namespace

int CGameWnd::UpdateLayout()
{
    FitFont("Courier New", 12, 70);
    const wxSize a = MeasureCharA();
    const StripLayout layout =
        CStatusStrip::ComputeLayout(GetClientSize(), a.x, a.y, ShownGame().Board().Bounds());
    if (layout.nCellSize != m_nCellSize || layout.nBoardTop != m_nBoardTop)
        m_buffer.MarkStale();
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
    const BoardBounds bounds = ShownGame().Board().Bounds();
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

void CGameWnd::InvalidatePicture()
{
    m_buffer.MarkStale();
    m_buffer.DropChanges();
    Refresh(false);
}

CTextureSource* CGameWnd::Texture()
{
    if (!m_pTexture)
        m_pTexture = std::make_unique<CTextureSource>();
    return m_pTexture.get();
}

void CGameWnd::PaintPicture()
{
    wxMemoryDC& dc = m_buffer.DC(Font());
    // The names first: the painter shows the game as it is.
    m_pPlay->PreparePicture();
    const std::string label = m_pPlay->Label();
    CBoardPainter painter(dc, m_nCellSize, m_nBoardTop, Texture(), &m_buffer.Fills());
    painter.PaintAll(ShownGame(), Font(), m_buffer.Size(), StatusText(),
                     label.empty() ? LinkText() : std::string());
    // A play's label (a replay's speed, a network game's links) takes the
    // link field. The field is cleared first: the game's own link is drawn
    // there.
    if (!label.empty()) {
        CStatusStrip strip(dc, Font(), m_buffer.CharA());
        strip.ShowLink(std::string(), false);
        strip.ShowLink(label, false);
    }
}

template <class Draw>
void CGameWnd::DrawOnBuffer(Draw draw)
{
    // A stale picture is rebuilt from the game at the next paint, which
    // shows this change too.
    if (m_buffer.IsStale())
        return;
    AddChange(draw(m_buffer.DC(Font())));
}

void CGameWnd::AddChange(const wxRect& changed)
{
    if (changed.IsEmpty())
        return;
    if (!m_bInTick) {
        RefreshPart(changed);
        return;
    }
    m_buffer.AddChange(changed);
}

void CGameWnd::RefreshChanges()
{
    for (const wxRect& changed : m_buffer.Changes())
        RefreshPart(changed);
    m_buffer.DropChanges();
}

void CGameWnd::RefreshPart(const wxRect& changed)
{
    m_rcRefreshed.Union(changed);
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
    uncovered.Subtract(m_rcRefreshed);
    m_rcRefreshed = wxRect();
    if (!uncovered.IsEmpty())
        m_buffer.MarkStale();

    // The picture's size (screens and window position included) is worked
    // out again only when the picture is rebuilt: a resize or an uncovered
    // area makes it stale, and a tick's repaint needs neither.
    if (m_buffer.IsStale()) {
        if (!m_buffer.Fit(PictureSize()))
            return;
        PaintPicture();
        m_buffer.MarkFresh();
    }
    // Only the asked-for parts are copied; beyond the picture is background.
    wxMemoryDC& source = m_buffer.DC(Font());
    const wxRect picture(m_buffer.Size());
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.SetBrush(wxBrush(wxColour(GetRValue(kBackgroundGrey), GetGValue(kBackgroundGrey),
                                 GetBValue(kBackgroundGrey))));
    for (wxRegionIterator part(update); part; ++part) {
        const wxRect asked = part.GetRect();
        const wxRect copied = asked.Intersect(picture);
        // In bands: cairo sends each copy to the X server through a shared
        // memory pool that grows to the largest copy and keeps that size,
        // 2.5 MB for a whole picture at once.
        const int bandRows = std::max(1, kMostBytesPerCopy / std::max(1, copied.width * 4));
        for (int top = copied.y; top < copied.y + copied.height; top += bandRows) {
            const wxRect band(copied.x, top, copied.width,
                              std::min(bandRows, copied.y + copied.height - top));
            dc.Blit(band.GetPosition(), band.GetSize(), &source, band.GetPosition());
        }
        wxRegion beyond(asked);
        beyond.Subtract(picture);
        for (wxRegionIterator rest(beyond); rest; ++rest)
            dc.DrawRectangle(rest.GetRect());
    }
    if (m_nCountdown > 0)
        PaintCountdown(dc);
}

void CGameWnd::PaintCountdown(wxDC& dc)
{
    // The number large in the middle of the board, on the screen only: the
    // picture of the game below it stays as it is.
    const BoardBounds bounds = ShownGame().Board().Bounds();
    const wxRect board(bounds.left * m_nCellSize, m_nBoardTop + bounds.top * m_nCellSize,
                       (bounds.right - bounds.left + 1) * m_nCellSize,
                       (bounds.bottom - bounds.top + 1) * m_nCellSize);
    wxFont font = Font().IsOk() ? Font() : *wxNORMAL_FONT;
    font.SetPixelSize(wxSize(0, std::max(8, board.height / 2)));
    dc.SetFont(font);
    const wxString text = wxString::Format("%d", m_nCountdown);
    const wxSize extent = dc.GetTextExtent(text);
    const wxPoint at(board.x + (board.width - extent.x) / 2,
                     board.y + (board.height - extent.y) / 2);
    dc.SetTextForeground(*wxBLACK);
    for (const wxPoint shift : {wxPoint(-3, 0), wxPoint(3, 0), wxPoint(0, -3), wxPoint(0, 3)})
        dc.DrawText(text, at + shift);
    dc.SetTextForeground(*wxWHITE);
    dc.DrawText(text, at);
}

void CGameWnd::OnSize(wxSizeEvent& event)
{
    InvalidatePicture();
    event.Skip();
}

void CGameWnd::DrawHead(int x, int y, const CBoardCell& cell)
{
    DrawOnBuffer([&](wxDC& dc) {
        return CBoardPainter(dc, m_nCellSize, m_nBoardTop, Texture(), &m_buffer.Fills())
            .DrawHead(ShownGame().Board(), x, y, cell);
    });
}

void CGameWnd::EraseCell(int x, int y)
{
    DrawOnBuffer([&](wxDC& dc) {
        return CBoardPainter(dc, m_nCellSize, m_nBoardTop, Texture(), &m_buffer.Fills())
            .EraseCell(x, y);
    });
}

void CGameWnd::DrawFood(int x, int y)
{
    DrawOnBuffer([&](wxDC& dc) {
        return CBoardPainter(dc, m_nCellSize, m_nBoardTop, nullptr, &m_buffer.Fills())
            .DrawFood(x, y);
    });
}

void CGameWnd::DrawScorePanel(int player, const CBoardCell& cell, int score)
{
    DrawOnBuffer([&](wxDC& dc) {
        return CStatusStrip(dc, Font(), m_buffer.CharA()).DrawScorePanel(player, cell, score);
    });
}

void CGameWnd::ShowStatus(const std::string& text)
{
    m_pPlay->KeepStatusText(text);
    DrawOnBuffer(
        [&](wxDC& dc) { return CStatusStrip(dc, Font(), m_buffer.CharA()).ShowStatus(text); });
}

void CGameWnd::ShowLink(const std::string& text, bool highlighted)
{
    // A play with a label of its own offers no link: the field shows the
    // label, each new one on a wiped field (a label is drawn transparently,
    // as a link is).
    const std::string label = m_pPlay->Label();
    if (!label.empty()) {
        DrawOnBuffer([&](wxDC& dc) {
            CStatusStrip strip(dc, Font(), m_buffer.CharA());
            wxRect changed = strip.ShowLink(std::string(), false);
            changed.Union(strip.ShowLink(label, false));
            return changed;
        });
        return;
    }
    DrawOnBuffer([&](wxDC& dc) {
        return CStatusStrip(dc, Font(), m_buffer.CharA()).ShowLink(text, highlighted);
    });
}

void CGameWnd::ShowGameLink()
{
    // Wiped first: a link is drawn transparently.
    ShowLink(std::string(), false);
    ShowLink(LinkText(), false);
}
