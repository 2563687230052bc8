/*
 * Keeps the off-screen bitmap, a DC made on demand and a merged list of changed areas. Fit comes
 * before DC, and a reference from DC lasts only until Fit remakes the bitmap or Bitmap ends the
 * DC.
 */
#include "BackBuffer.h"

bool CBackBuffer::Fit(const wxSize& size)
{
    if (size.x <= 0 || size.y <= 0)
        return false;
    if (!m_bitmap.IsOk() || m_bitmap.GetSize() != size) {
        ReleaseDC();
        m_bitmap = wxBitmap(size, 24);
        m_bStale = true;
    }
    return m_bitmap.IsOk();
}

wxMemoryDC& CBackBuffer::DC(const wxFont& font)
{
    if (!m_pDC) {
        m_pDC = std::make_unique<wxMemoryDC>(m_bitmap);
        m_pFills = std::make_unique<CCairoFills>(*m_pDC);
        // A new DC has no font selected; forgetting the old one makes the check below select and
        // measure again.
        m_font = wxFont();
    }
    if (!font.IsSameAs(m_font)) {
        m_font = font;
        m_charA = wxSize();
        if (m_font.IsOk()) {
            m_pDC->SetFont(m_font);
            wxCoord cx = 0;
            wxCoord cy = 0;
            m_pDC->GetTextExtent("A", &cx, &cy);
            m_charA = wxSize(cx, cy);
        }
    }
    return *m_pDC;
}

const wxBitmap& CBackBuffer::Bitmap() const
{
    ReleaseDC();
    return m_bitmap;
}

void CBackBuffer::AddChange(const wxRect& changed)
{
    wxRect merged = changed;
    for (auto it = m_changes.begin(); it != m_changes.end();) {
        if (wxRect(*it).Inflate(1, 1).Intersects(merged)) {
            merged.Union(*it);
            m_changes.erase(it);
            // The grown rectangle may now touch areas already passed, so the search starts over.
            it = m_changes.begin();
        } else {
            ++it;
        }
    }
    m_changes.push_back(merged);
}
