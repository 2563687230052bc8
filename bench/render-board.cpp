// Drawing costs: a full repaint of the large board into a 1920 x 1080 back
// buffer, and the drawing of one game tick. Needs a display: run it as
// tests/run-gui build/bench/render_bench.
#include "BoardPainter.h"
#include "FontFitWnd.h"
#include "GamePlay.h"
#include "StatusStrip.h"
#include "Texture.h"

#include <benchmark/benchmark.h>
#include <wx/app.h>
#include <wx/bitmap.h>
#include <wx/dcmemory.h>
#include <wx/init.h>

#include <cstdio>
#include <memory>
#include <vector>

namespace {

// A large-board game of four computer players, some way into it, laid out
// for a full-HD client area as the window's UpdateLayout would.
struct Scene {
    Scene()
    {
        game.m_settings.nNumberOfUsers = 4;
        game.m_settings.nPlaygroundSize = 2;
        game.NewGame();
        for (auto& snake : game.m_snakes)
            snake->playerInfo.playerType = ComputerPlayer;
        game.m_bRunning = true;
        for (int i = 0; i < 150 && game.m_bRunning; ++i)
            game.Tick();

        LogFont lf;
        lf.lfWeight = FW_BOLD;
        lf.lfPitchAndFamily = FF_MODERN | FIXED_PITCH;
        lf.lfFaceName = "Courier New";
        for (lf.lfHeight = -40; lf.lfHeight < 0; ++lf.lfHeight) {
            font = CFontFitWnd::CreateFontFromLogFont(lf);
            const wxSize a = CFontFitWnd::MeasureCharA(font);
            if (70 * a.x <= client.x && 12 * a.y <= client.y) {
                layout = CStatusStrip::ComputeLayout(client, a.x, a.y, board.Bounds());
                break;
            }
        }
        // Warm up: the texture is decoded and the buffer drawn once.
        CBoardPainter(dc, layout.nCellSize, layout.nBoardTop, &texture)
            .PaintAll(game, font, client);
        charA = CFontFitWnd::MeasureCharA(dc, font);
    }

    const wxSize client{1920, 1080};
    CRandom host;
    CBoard board;
    CGamePlay game{board, host, [] { return std::time_t{0}; }};
    wxFont font;
    StripLayout layout;
    wxBitmap buffer{client, 24};
    // As the window draws: one DC kept on the buffer, the texture selected
    // once, "A" measured once.
    wxMemoryDC dc{buffer};
    CTextureSource texture;
    wxSize charA;
};

// Made on first use; gone before wx shuts down, with its DCs.
std::unique_ptr<Scene> g_pScene;

Scene& TheScene()
{
    if (!g_pScene)
        g_pScene = std::make_unique<Scene>();
    return *g_pScene;
}

void BM_FullRepaintLargeBoard(benchmark::State& state)
{
    Scene& s = TheScene();
    for (auto _ : state) {
        CBoardPainter painter(s.dc, s.layout.nCellSize, s.layout.nBoardTop, &s.texture);
        painter.PaintAll(s.game, s.font, s.client);
    }
    state.counters["cell"] = s.layout.nCellSize;
}
BENCHMARK(BM_FullRepaintLargeBoard)->Unit(benchmark::kMillisecond);

// One tick of four moving snakes as the window draws it: per snake the tail
// cell erased and the head drawn with the cell behind it, on the DC the
// window keeps on its back buffer; with `scores` a score panel too.
void BM_TickDrawing(benchmark::State& state)
{
    Scene& s = TheScene();
    const bool scores = state.range(0) != 0;
    struct Mover {
        int headX, headY, tailX, tailY;
        CBoardCell head;
    };
    std::vector<Mover> movers;
    for (auto& snake : s.game.m_snakes) {
        Mover m{};
        CBoardCell tail;
        snake->GetHead(m.headX, m.headY, m.head);
        snake->GetTail(m.tailX, m.tailY, tail);
        movers.push_back(m);
    }
    for (auto _ : state) {
        for (const Mover& m : movers) {
            CBoardPainter painter(s.dc, s.layout.nCellSize, s.layout.nBoardTop, &s.texture);
            benchmark::DoNotOptimize(painter.EraseCell(m.tailX, m.tailY));
            benchmark::DoNotOptimize(painter.DrawHead(s.board, m.headX, m.headY, m.head));
        }
        if (scores) {
            CStatusStrip strip(s.dc, s.font, s.charA);
            benchmark::DoNotOptimize(strip.DrawScorePanel(1, movers[0].head, 1234));
        }
    }
}
BENCHMARK(BM_TickDrawing)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv)
{
    wxApp::SetInstance(new wxApp);
    if (!wxEntryStart(argc, argv)) {
        std::fprintf(stderr, "render_bench needs a display (run it under tests/run-gui)\n");
        return 1;
    }
    wxTheApp->CallOnInit();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    g_pScene.reset();
    wxEntryCleanup();
    return 0;
}
