// CPU time of the real game window running a 60 ms game of four computer
// players for 10 seconds: timer, ticks, opponent, drawing into the back
// buffer and the screen updates. Run it on a display (bench/gui-cpu does,
// under Xvfb).
#include "CpuTime.h"
#include "GameWnd.h"
#include "MainFrame.h"

#include <wx/app.h>
#include <wx/timer.h>

#include <cstdio>

namespace {

class CTickBenchApp : public wxApp {
public:
    bool OnInit() override
    {
        m_frame = new CMainFrame;
        m_frame->Create();
        CGameWnd& view = m_frame->View();
        view.Settings().nSnakeSpeed = 60;
        view.Settings().nNumberOfUsers = 4;
        view.Settings().nSnakeSound = 0;
        view.PlayerInfo(1).playerType = ComputerPlayer;
        m_frame->SetClientSize(1000, 700);
        m_frame->Show();
        // Let the window settle, then play for ten seconds.
        CallAfter([this] { m_start.StartOnce(1000); });
        m_start.Bind(wxEVT_TIMER, [this](wxTimerEvent&) { Begin(); });
        m_end.Bind(wxEVT_TIMER, [this](wxTimerEvent&) { End(); });
        return true;
    }

private:
    void Begin()
    {
        m_frame->View().OnGameStart();
        m_cpu = CpuSeconds();
        m_end.StartOnce(10000);
    }

    void End()
    {
        const double cpu = CpuSeconds() - m_cpu;
        CGameWnd& view = m_frame->View();
        int moves = 0;
        for (int player = 1; player <= 4; ++player)
            moves += view.Snake(player).playerInfo.score;
        std::printf("cpu_seconds_10s %.3f running %d paused %d scores %d\n", cpu,
                    int(view.IsRunning()), int(view.IsPaused()), moves);
        m_frame->Close();
    }

    CMainFrame* m_frame = nullptr;
    wxTimer m_start;
    wxTimer m_end;
    double m_cpu = 0;
};

}  // namespace

wxIMPLEMENT_APP(CTickBenchApp);
