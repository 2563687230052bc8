// The game window's picture off screen: a bitmap the size of what the window
// draws, the DC kept on it from one drawing to the next, and the areas a
// tick changed, to be copied to the screen together when it ends.
#pragma once

#include "CairoCanvas.h"

#include <memory>
#include <vector>

#include <wx/bitmap.h>
#include <wx/dcmemory.h>
#include <wx/font.h>

class CBackBuffer {
public:
    // Remakes the bitmap when it is not `size`; a new bitmap is stale. False
    // when there is no bitmap of that size (an empty size, say).
    bool Fit(const wxSize& size);
    bool IsOk() const { return m_bitmap.IsOk(); }
    wxSize Size() const { return m_bitmap.GetSize(); }

    // A stale picture is rebuilt whole before it is shown again.
    bool IsStale() const { return m_bStale || !m_bitmap.IsOk(); }
    void MarkStale() { m_bStale = true; }
    void MarkFresh() { m_bStale = false; }

    // The DC on the bitmap, made on first use, with `font` selected; the
    // font's "A" is measured on it once per font (CharA).
    wxMemoryDC& DC(const wxFont& font);
    wxSize CharA() const { return m_charA; }
    // The solid fills on the DC, made with it; only after DC().
    CCairoFills& Fills() { return *m_pFills; }
    // The picture as it stands. Ends the DC first: the bitmap keeps a
    // converted copy of its pixels for readers such as ConvertToImage, and
    // only selecting it into a new DC tells it that the pixels changed.
    const wxBitmap& Bitmap() const;

    // A tick's changed areas; those that overlap or touch become one.
    void AddChange(const wxRect& changed);
    // Kept until DropChanges, which keeps the room for the next tick's.
    const std::vector<wxRect>& Changes() const { return m_changes; }
    void DropChanges() { m_changes.clear(); }

private:
    void ReleaseDC() const
    {
        m_pFills.reset();
        m_pDC.reset();
    }

    wxBitmap m_bitmap;
    bool m_bStale = true;
    mutable std::unique_ptr<wxMemoryDC> m_pDC;      // on m_bitmap, or null
    mutable std::unique_ptr<CCairoFills> m_pFills;  // on m_pDC, or null
    wxFont m_font;                                  // the font m_charA was measured in
    wxSize m_charA;
    std::vector<wxRect> m_changes;
};
