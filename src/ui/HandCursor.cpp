#include "HandCursor.h"

#include <wx/cursor.h>

#include <memory>

const wxCursor* HandCursor()
{
    // Made at most once, on first use: a display without the cursor is not
    // asked again.
    static const std::unique_ptr<wxCursor> hand = [] {
        auto cursor = std::make_unique<wxCursor>(wxCURSOR_HAND);
        return cursor->IsOk() ? std::move(cursor) : nullptr;
    }();
    return hand.get();
}
