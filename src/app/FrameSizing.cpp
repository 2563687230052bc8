#include "FrameSizing.h"

#include <algorithm>

void EnforceMinimumSize(int side, SizingRect& rect, int minWidth, int minHeight)
{
    const int width = rect.right - rect.left;
    const int height = rect.bottom - rect.top;
    if (width < minWidth) {
        if (side == WMSZ_RIGHT || side == WMSZ_TOPRIGHT || side == WMSZ_BOTTOMRIGHT)
            rect.right = rect.left + minWidth;
        else
            rect.left = rect.right - minWidth;
    }
    if (height < minHeight) {
        if (side == WMSZ_LEFT || side == WMSZ_RIGHT || side == WMSZ_BOTTOM ||
            side == WMSZ_BOTTOMLEFT || side == WMSZ_BOTTOMRIGHT)
            rect.bottom = rect.top + minHeight;
        else
            rect.top = rect.bottom - minHeight;
    }
}

SizingRect PlaceOnScreens(const SizingRect& stored, const SizingRect* screens, int count,
                          const SizingRect& primary)
{
    const int midX = stored.left + (stored.right - stored.left) / 2;
    const int midY = stored.top + (stored.bottom - stored.top) / 2;
    for (int i = 0; i < count; ++i) {
        const SizingRect& screen = screens[i];
        if (midX >= screen.left && midX < screen.right && midY >= screen.top &&
            midY < screen.bottom)
            return stored;
    }
    const int width = std::min(stored.right - stored.left, primary.right - primary.left);
    const int height = std::min(stored.bottom - stored.top, primary.bottom - primary.top);
    const int left = primary.left + (primary.right - primary.left - width) / 2;
    const int top = primary.top + (primary.bottom - primary.top - height) / 2;
    return {left, top, left + width, top + height};
}
