// The frame's smallest size while the user drags an edge or a corner, and
// where a stored frame rectangle comes back on the screens there are now.
#pragma once

// The edge or corner being dragged.
enum SizingSide : int {
    WMSZ_LEFT = 1,
    WMSZ_RIGHT = 2,
    WMSZ_TOP = 3,
    WMSZ_TOPLEFT = 4,
    WMSZ_TOPRIGHT = 5,
    WMSZ_BOTTOM = 6,
    WMSZ_BOTTOMLEFT = 7,
    WMSZ_BOTTOMRIGHT = 8,
};

constexpr int kMinFrameWidth = 533;
constexpr int kMinFrameHeight = 400;

struct SizingRect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    bool operator==(const SizingRect&) const = default;
};

// Grows a proposed frame rectangle narrower or lower than the minimum to it,
// moving the edge that is dragged: the right edge for the three right-hand
// sides, else the left; the bottom edge for left, right and the three bottom
// sides, else the top. Any other side value moves the left and top edges.
void EnforceMinimumSize(int side, SizingRect& rect, int minWidth, int minHeight);

// The frame rectangle for a stored one: kept where its middle lies on one of
// `screens`; otherwise (its monitor is gone) the same size, no larger than
// `primary`, in the middle of `primary`.
SizingRect PlaceOnScreens(const SizingRect& stored, const SizingRect* screens, int count,
                          const SizingRect& primary);
