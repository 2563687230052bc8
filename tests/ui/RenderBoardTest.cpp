// The board's picture on pixels: outlines, texture area, segment shapes,
// heads, food, and cells erased back to the texture.
#include "BoardPainter.h"
#include "RenderCanvas.h"
#include "Texture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr COLORREF kGround = RGB(255, 0, 0);  // what the canvas shows where nothing was drawn

COLORREF TexturePixel(int x, int y)
{
    static const wxImage texture = BoardTexture().ConvertToImage();
    const int tx = x % texture.GetWidth();
    const int ty = y % texture.GetHeight();
    return RGB(texture.GetRed(tx, ty), texture.GetGreen(tx, ty), texture.GetBlue(tx, ty));
}

CBoard StandardBoard()
{
    CBoard board;
    board.SetBounds(1, 35, 0, 22);
    return board;
}

TEST(RenderBoard, StandardBoardOutlinesTextureAndWallRing)
{
    // S = 20, B0 = 37: the board spans columns 20..720 and rows 37..497.
    CBoard board = StandardBoard();
    CRenderCanvas canvas(760, 520);
    canvas.Draw([&](wxDC& dc) { CBoardPainter(dc, 20, 37).PaintBoard(board, wxSize(760, 520)); });

    const COLORREF grey = kBackgroundGrey;
    struct Probe {
        int x, y;
        COLORREF expected;
        const char* what;
    };
    const Probe probes[] = {
        {20, 37, kBlack, "outer top left"},
        {720, 37, kBlack, "outer top right"},
        {720, 497, kBlack, "outer bottom right"},
        {20, 497, kBlack, "outer bottom left"},
        {400, 37, kBlack, "outer top edge"},
        {720, 300, kBlack, "outer right edge"},
        {400, 497, kBlack, "outer bottom edge"},
        {20, 300, kBlack, "outer left edge"},
        {19, 37, grey, "left of outer"},
        {20, 36, grey, "above outer"},
        {721, 497, grey, "right of outer"},
        {720, 498, grey, "below outer"},
        {39, 56, kBlack, "inner top left"},
        {701, 56, kBlack, "inner top right"},
        {701, 478, kBlack, "inner bottom right"},
        {39, 478, kBlack, "inner bottom left"},
        {38, 56, grey, "wall left of inner"},
        {702, 478, grey, "wall right of inner"},
        {39, 55, grey, "wall above inner"},
        {39, 479, grey, "wall below inner"},
        {700, 300, grey, "grey column before inner right"},
        {300, 477, grey, "grey row before inner bottom"},
        {0, 0, grey, "strip"},
        {759, 519, grey, "client corner"},
        {10, 300, grey, "empty column 0"},
    };
    for (const Probe& p : probes)
        EXPECT_EQ(canvas.Pixel(p.x, p.y), p.expected) << p.what << " at " << p.x << "," << p.y;

    // The texture covers exactly columns 40..699 and rows 57..476, on the
    // grid of the client origin.
    for (int x : {40, 199, 200, 201, 450, 699})
        for (int y : {57, 199, 200, 476})
            EXPECT_EQ(canvas.Pixel(x, y), TexturePixel(x, y)) << x << "," << y;
}

TEST(RenderBoard, ShadeIsOnePlainSubtraction)
{
    const struct {
        COLORREF body, shade;
    } cases[] = {
        {RGB(100, 200, 255), RGB(60, 160, 215)}, {RGB(190, 80, 100), RGB(150, 40, 60)},
        {RGB(255, 255, 100), RGB(215, 215, 60)}, {RGB(155, 255, 255), RGB(115, 215, 215)},
        {RGB(10, 100, 100), 0x3C3BE2},  // a channel under 40 borrows from the next
    };
    for (const auto& c : cases)
        EXPECT_EQ(ShadeOf(c.body), c.shade) << std::hex << c.body;
}

// What a probe of a segment should show.
enum Look { Body, Line, Shade, Untouched };

struct ShapeCase {
    const char* name;
    int entryDir, exitDir;
    std::vector<std::vector<int>> probes;  // {dx, dy, Look}, relative to the cell's corner
};

TEST(RenderBoard, SegmentShapesWithS20)
{
    // h = 10, t = 6, u = 13. Shades: lower band rows 13..19, left band
    // columns 0..5. Lines omit their end point.
    const std::vector<ShapeCase> cases = {
        {"LeftRight",
         DirLeft,
         DirRight,
         {{0, 10, Line},
          {19, 10, Line},
          {20, 10, Untouched},
          {10, 9, Body},
          {10, 12, Body},
          {0, 13, Shade},
          {19, 19, Shade},
          {5, 12, Body},
          {20, 19, Untouched},
          {10, 20, Untouched}}},
        {"Right then Right is straight",
         DirRight,
         DirRight,
         {{0, 10, Line}, {19, 10, Line}, {0, 13, Shade}}},
        {"Left then Left is straight",
         DirLeft,
         DirLeft,
         {{0, 10, Line}, {19, 10, Line}, {0, 13, Shade}}},
        {"TopBottom",
         DirUp,
         DirUp,
         {{10, 0, Line},
          {10, 19, Line},
          {10, 20, Untouched},
          {0, 0, Shade},
          {5, 19, Shade},
          {6, 0, Body},
          {9, 5, Body},
          {11, 5, Body},
          {19, 19, Body}}},
        {"TopBottom moving down",
         DirDown,
         DirDown,
         {{10, 0, Line}, {10, 19, Line}, {5, 10, Shade}}},
        {"LeftTop",
         DirRight,
         DirUp,
         {{0, 10, Line},
          {9, 10, Line},
          {10, 10, Line},
          {10, 1, Line},
          {10, 0, Body},
          {11, 10, Body},
          {10, 11, Body},
          {0, 13, Shade},
          {19, 19, Shade},
          {0, 0, Body}}},
        {"LeftTop from below",
         DirDown,
         DirLeft,
         {{10, 1, Line}, {10, 0, Body}, {0, 10, Line}, {19, 13, Shade}}},
        {"LeftBottom",
         DirRight,
         DirDown,
         {{0, 10, Line},
          {9, 10, Line},
          {10, 10, Line},
          {10, 19, Line},
          {11, 10, Body},
          {0, 13, Shade},
          {5, 19, Shade},
          {6, 13, Body},
          {19, 19, Body},
          {0, 0, Body}}},
        {"LeftBottom from above",
         DirUp,
         DirLeft,
         {{10, 19, Line}, {0, 10, Line}, {5, 13, Shade}, {6, 19, Body}}},
        {"RightTop",
         DirLeft,
         DirUp,
         {{20, 10, Line},
          {19, 10, Line},
          {11, 10, Line},
          {10, 10, Line},
          {10, 1, Line},
          {10, 0, Body},
          {9, 10, Body},
          {0, 13, Shade},
          {19, 19, Shade},
          {0, 0, Shade},
          {5, 12, Shade},
          {6, 12, Body},
          {20, 11, Untouched},
          {21, 10, Untouched}}},
        {"RightTop from above",
         DirDown,
         DirRight,
         {{20, 10, Line}, {10, 1, Line}, {0, 0, Shade}, {19, 13, Shade}}},
        {"RightBottom",
         DirLeft,
         DirDown,
         {{20, 10, Line},
          {11, 10, Line},
          {10, 10, Line},
          {10, 19, Line},
          {9, 10, Body},
          {0, 0, Shade},
          {5, 19, Shade},
          {6, 19, Body},
          {19, 19, Body},
          {10, 20, Untouched}}},
        {"RightBottom from below",
         DirUp,
         DirRight,
         {{20, 10, Line}, {10, 19, Line}, {0, 19, Shade}}},
        // A snake's first cell has no entry yet and reads as entered moving left.
        {"None then Right",
         DirNone,
         DirRight,
         {{0, 10, Line}, {19, 10, Line}, {20, 10, Untouched}}},
        {"None then Left", DirNone, DirLeft, {{0, 10, Line}, {19, 10, Line}}},
        {"None then Up",
         DirNone,
         DirUp,
         {{20, 10, Line}, {10, 1, Line}, {10, 0, Body}, {0, 0, Shade}}},
        {"None then Down",
         DirNone,
         DirDown,
         {{20, 10, Line}, {10, 19, Line}, {0, 0, Shade}, {19, 19, Body}}},
    };

    const COLORREF body = RGB(100, 200, 255);
    const int px = 40, py = 37 + 40;  // cell (2, 2) with B0 = 37
    for (const ShapeCase& c : cases) {
        CRenderCanvas canvas(100, 140);
        const wxRect changed = canvas.Draw([&](wxDC& dc) {
            return CBoardPainter(dc, 20, 37)
                .DrawCell(2, 2, CBoardCell(c.entryDir, c.exitDir, body));
        });
        EXPECT_EQ(changed, wxRect(px, py, 21, 20)) << c.name;
        for (const auto& probe : c.probes) {
            const COLORREF expected[] = {body, kBlack, ShadeOf(body), kGround};
            EXPECT_EQ(canvas.Pixel(px + probe[0], py + probe[1]), expected[probe[2]])
                << c.name << " at +" << probe[0] << ",+" << probe[1];
        }
    }
}

TEST(RenderBoard, CellsWithoutShapeShowOnlyTheirColour)
{
    const COLORREF body = RGB(190, 80, 100);
    const int pairs[][2] = {{DirRight, DirLeft}, {DirUp, DirDown}, {DirDown, DirUp},
                            {DirNone, DirNone},  {7, DirLeft},     {DirLeft, 9}};
    for (const auto& pair : pairs) {
        CRenderCanvas canvas(60, 60);
        canvas.Draw([&](wxDC& dc) {
            return CBoardPainter(dc, 20, 10).DrawCell(1, 1, CBoardCell(pair[0], pair[1], body));
        });
        for (int y = 30; y < 50; ++y)
            for (int x = 20; x < 40; ++x)
                ASSERT_EQ(canvas.Pixel(x, y), body)
                    << pair[0] << "," << pair[1] << " at " << x << "," << y;
        EXPECT_EQ(canvas.Pixel(40, 40), kGround);
    }
}

TEST(RenderBoard, HeadRedrawsTheCellBehindAsACorner)
{
    // A snake moving right turns up: the head (5, 5) came in moving up, the
    // cell behind it (5, 6) entered moving right and now leaves upward.
    CBoard board = StandardBoard();
    const COLORREF body = RGB(255, 255, 100);
    board.PutCell(4, 6, CBoardCell(DirRight, DirRight, body));
    board.PutCell(5, 6, CBoardCell(DirRight, DirUp, body));
    board.PutCell(5, 5, CBoardCell(DirUp, DirUp, body));

    CRenderCanvas canvas(200, 220);
    CBoardCell head;
    ASSERT_TRUE(board.GetCell(5, 5, &head));
    const wxRect changed = canvas.Draw(
        [&](wxDC& dc) { return CBoardPainter(dc, 20, 10).DrawHead(board, 5, 5, head); });

    const int px = 100, headTop = 110, behindTop = 130;
    EXPECT_EQ(changed, wxRect(px, headTop, 21, 40));
    EXPECT_EQ(canvas.Pixel(px + 10, headTop + 0), kBlack);  // head: straight vertical piece
    EXPECT_EQ(canvas.Pixel(px + 10, headTop + 19), kBlack);
    EXPECT_EQ(canvas.Pixel(px + 10, behindTop + 1), kBlack);  // behind: LeftTop corner
    EXPECT_EQ(canvas.Pixel(px + 10, behindTop + 0), body);
    EXPECT_EQ(canvas.Pixel(px + 0, behindTop + 10), kBlack);
    EXPECT_EQ(canvas.Pixel(px + 15, behindTop + 10), body);
    EXPECT_EQ(canvas.Pixel(px - 1, behindTop + 10), kGround);  // (4, 6) is not redrawn

    // A head with no entry yet, or with a free cell behind it, draws itself only.
    for (int entry : {DirNone, DirLeft}) {
        CRenderCanvas alone(200, 220);
        const CBoardCell cell(entry, DirLeft, body);
        const wxRect r = alone.Draw(
            [&](wxDC& dc) { return CBoardPainter(dc, 20, 10).DrawHead(board, 2, 2, cell); });
        EXPECT_EQ(r, wxRect(40, 50, 21, 20)) << entry;
        EXPECT_EQ(alone.Pixel(65, 55), kGround) << entry;
    }
}

TEST(RenderBoard, FoodDotIsCentredSquare)
{
    const struct {
        int S, first, last;  // dot columns and rows, relative to the cell
    } cases[] = {{20, 6, 13}, {15, 5, 9}, {18, 6, 11}, {2, 0, 1}};
    for (const auto& c : cases) {
        CRenderCanvas canvas(4 * c.S, 3 * c.S + 10);
        const wxRect r =
            canvas.Draw([&](wxDC& dc) { return CBoardPainter(dc, c.S, 10).DrawFood(1, 1); });
        const int px = c.S, py = 10 + c.S;
        EXPECT_EQ(r, wxRect(px, py, c.S, c.S));
        for (int d = 0; d < c.S; ++d) {
            const bool inDot = d >= c.first && d <= c.last;
            EXPECT_EQ(canvas.Pixel(px + d, py + c.first), inDot ? kFoodDot : kFoodGround)
                << c.S << " col " << d;
            EXPECT_EQ(canvas.Pixel(px + c.first, py + d), inDot ? kFoodDot : kFoodGround)
                << c.S << " row " << d;
        }
        EXPECT_EQ(canvas.Pixel(px + c.S, py), kGround);
        EXPECT_EQ(canvas.Pixel(px, py + c.S), kGround);
    }
}

TEST(RenderBoard, ZeroCellSizeDrawsNothingOnTheBoard)
{
    CBoard board = StandardBoard();
    board.PutCell(5, 5, CBoardCell(DirLeft, DirLeft, RGB(1, 2, 3)));
    CRenderCanvas canvas(50, 50);
    canvas.Draw([&](wxDC& dc) {
        CBoardPainter painter(dc, 0, 5);
        EXPECT_TRUE(painter.DrawCell(5, 5, CBoardCell(DirLeft, DirUp, RGB(1, 2, 3))).IsEmpty());
        EXPECT_TRUE(painter.DrawFood(3, 3).IsEmpty());
        EXPECT_TRUE(painter.EraseCell(3, 3).IsEmpty());
        return 0;
    });
    for (int y = 0; y < 50; ++y)
        for (int x = 0; x < 50; ++x)
            ASSERT_EQ(canvas.Pixel(x, y), kGround) << x << "," << y;
}

TEST(RenderBoard, ErasedCellEqualsFullRepaint)
{
    // Large board, S = 15: column 13 starts at x = 195 and so straddles the
    // texture's seam at 200; row 10 (B0 = 35) spans y = 185..199, cell
    // (13, 11) spans 200..214 as well.
    const int S = 15, B0 = 35;
    const wxSize client(1050, 700);
    const int cells[][2] = {{13, 10}, {13, 11}, {2, 1}, {67, 41}, {40, 20}};

    CBoard empty;
    empty.SetBounds(1, 68, 0, 42);
    CRenderCanvas expected(client.x, client.y);
    expected.Draw([&](wxDC& dc) { CBoardPainter(dc, S, B0).PaintBoard(empty, client); });

    CBoard board;
    board.SetBounds(1, 68, 0, 42);
    for (const auto& c : cells)
        board.PutCell(c[0], c[1], CBoardCell(DirUp, DirLeft, RGB(155, 255, 255)));
    CRenderCanvas erased(client.x, client.y);
    erased.Draw([&](wxDC& dc) {
        CBoardPainter painter(dc, S, B0);
        painter.PaintBoard(board, client);
        painter.DrawFood(30, 30);
        for (const auto& c : cells) {
            board.FreeCell(c[0], c[1]);
            EXPECT_EQ(painter.EraseCell(c[0], c[1]), wxRect(c[0] * S, B0 + c[1] * S, S, S));
        }
        painter.EraseCell(30, 30);
        return 0;
    });

    const wxImage& a = expected.Image();
    const wxImage& b = erased.Image();
    ASSERT_EQ(a.GetSize(), b.GetSize());
    EXPECT_EQ(0, memcmp(a.GetData(), b.GetData(), 3 * client.x * client.y));
}

}  // namespace
