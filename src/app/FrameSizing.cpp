#include "FrameSizing.h"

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
