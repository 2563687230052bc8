// The frame's minimum size while an edge or corner is dragged.
#include "FrameSizing.h"

#include <gtest/gtest.h>

namespace {

struct SizingCase {
    const char* what;
    int side;
    SizingRect proposed;
    SizingRect expected;
};

TEST(FrameSizing, EnforcesTheMinimumOnTheDraggedSide)
{
    // A frame at (100, 50); 500 wide or 350 high is too small.
    const SizingCase cases[] = {
        {"right edge narrow", WMSZ_RIGHT, {100, 50, 600, 500}, {100, 50, 633, 500}},
        {"left edge narrow", WMSZ_LEFT, {100, 50, 600, 500}, {67, 50, 600, 500}},
        {"top right narrow", WMSZ_TOPRIGHT, {100, 50, 600, 500}, {100, 50, 633, 500}},
        {"bottom right narrow", WMSZ_BOTTOMRIGHT, {100, 50, 600, 500}, {100, 50, 633, 500}},
        {"top left narrow", WMSZ_TOPLEFT, {100, 50, 600, 500}, {67, 50, 600, 500}},
        {"bottom left narrow", WMSZ_BOTTOMLEFT, {100, 50, 600, 500}, {67, 50, 600, 500}},
        {"top edge low", WMSZ_TOP, {100, 50, 800, 400}, {100, 0, 800, 400}},
        {"bottom edge low", WMSZ_BOTTOM, {100, 50, 800, 400}, {100, 50, 800, 450}},
        {"top left low", WMSZ_TOPLEFT, {100, 50, 800, 400}, {100, 0, 800, 400}},
        {"top right low", WMSZ_TOPRIGHT, {100, 50, 800, 400}, {100, 0, 800, 400}},
        {"bottom left low", WMSZ_BOTTOMLEFT, {100, 50, 800, 400}, {100, 50, 800, 450}},
        {"bottom right low", WMSZ_BOTTOMRIGHT, {100, 50, 800, 400}, {100, 50, 800, 450}},
        {"left edge of a low frame", WMSZ_LEFT, {100, 50, 800, 400}, {100, 50, 800, 450}},
        {"right edge of a low frame", WMSZ_RIGHT, {100, 50, 800, 400}, {100, 50, 800, 450}},
        {"top edge of a narrow frame", WMSZ_TOP, {100, 50, 600, 500}, {67, 50, 600, 500}},
        {"bottom edge of a narrow frame", WMSZ_BOTTOM, {100, 50, 600, 500}, {67, 50, 600, 500}},
        {"both too small, bottom right", WMSZ_BOTTOMRIGHT, {0, 0, 10, 10}, {0, 0, 533, 400}},
        {"both too small, top left", WMSZ_TOPLEFT, {0, 0, 10, 10}, {-523, -390, 10, 10}},
        {"unknown side 0", 0, {0, 0, 10, 10}, {-523, -390, 10, 10}},
        {"unknown side 9", 9, {0, 0, 10, 10}, {-523, -390, 10, 10}},
        {"exactly the minimum", WMSZ_LEFT, {100, 50, 633, 450}, {100, 50, 633, 450}},
        {"larger", WMSZ_TOP, {100, 50, 900, 700}, {100, 50, 900, 700}},
    };
    for (const SizingCase& c : cases) {
        SizingRect rect = c.proposed;
        EnforceMinimumSize(c.side, rect, kMinFrameWidth, kMinFrameHeight);
        EXPECT_EQ(rect, c.expected) << c.what << ": got " << rect.left << "," << rect.top << ","
                                    << rect.right << "," << rect.bottom;
    }
}

// Two screens side by side: a frame stays where its middle is seen, and one
// whose monitor is gone comes back in the middle of the primary screen.
TEST(FrameSizing, AStoredFrameComesBackOnAScreenThatExists)
{
    const SizingRect screens[] = {{0, 0, 1920, 1080}, {1920, 0, 3200, 1024}};
    const SizingRect& primary = screens[0];
    const struct {
        const char* what;
        SizingRect stored;
        SizingRect expected;
    } cases[] = {
        {"on the primary", {100, 50, 900, 650}, {100, 50, 900, 650}},
        {"on the second", {2000, 100, 2800, 700}, {2000, 100, 2800, 700}},
        {"half off the edge, middle seen", {1500, 100, 2100, 700}, {1500, 100, 2100, 700}},
        {"on a monitor that is gone", {3400, 100, 4200, 700}, {560, 240, 1360, 840}},
        {"above every screen", {100, -900, 900, -300}, {560, 240, 1360, 840}},
        {"larger than the primary", {5000, 0, 8000, 2000}, {0, 0, 1920, 1080}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PlaceOnScreens(c.stored, screens, 2, primary), c.expected) << c.what;
}

}  // namespace
