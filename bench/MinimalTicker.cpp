// The yardstick for the game's CPU use: the least a wxWidgets game can do
// every 60 ms. A frame with a child window that keeps a back buffer; each
// tick draws one 20 x 20 cell into the buffer and refreshes it, and the
// paint copies the buffer to the screen. Prints the CPU seconds of 10 s of
// ticks in the form of gui_tick_bench.
#include "CpuTime.h"
#include <wx/app.h>
#include <wx/dcclient.h>
#include <wx/dcmemory.h>
#include <wx/frame.h>
#include <wx/timer.h>

#include <cstdio>
#include <memory>

namespace {

class CTickerWnd : public wxWindow {
public:
    explicit CTickerWnd(wxWindow* parent)
    {
        SetBackgroundStyle(wxBG_STYLE_PAINT);
        Create(parent, wxID_ANY);
        // Set once, as the game does, so that no DC looks them up in the theme.
        SetFont(GetFont());
        SetForegroundColour(GetForegroundColour());
        SetBackgroundColour(GetBackgroundColour());
        Bind(wxEVT_PAINT, &CTickerWnd::OnPaint, this);
    }

    void Tick()
    {
        if (!m_pDC)
            return;
        const wxRect cell(20 * (m_nTicks++ % 40), 100, 20, 20);
        m_pDC->SetBrush(m_nTicks % 2 ? *wxRED_BRUSH : *wxGREEN_BRUSH);
        m_pDC->DrawRectangle(cell);
        RefreshRect(cell, false);
    }

private:
    void OnPaint(wxPaintEvent&)
    {
        wxPaintDC dc(this);
        if (!m_pDC) {
            m_buffer = wxBitmap(GetClientSize(), 24);
            m_pDC = std::make_unique<wxMemoryDC>(m_buffer);
            m_pDC->SetBackground(*wxWHITE_BRUSH);
            m_pDC->Clear();
        }
        dc.DrawBitmap(m_buffer, 0, 0);
    }

    wxBitmap m_buffer;
    std::unique_ptr<wxMemoryDC> m_pDC;
    int m_nTicks = 0;
};

class CTickerApp : public wxApp {
public:
    bool OnInit() override
    {
        m_frame = new wxFrame(nullptr, wxID_ANY, "minimal_ticker");
        m_frame->SetFont(m_frame->GetFont());
        m_frame->SetForegroundColour(m_frame->GetForegroundColour());
        m_frame->SetBackgroundColour(m_frame->GetBackgroundColour());
        m_wnd = new CTickerWnd(m_frame);
        m_frame->SetClientSize(1000, 700);
        m_frame->Show();
        m_tick.Bind(wxEVT_TIMER, [this](wxTimerEvent&) { m_wnd->Tick(); });
        m_start.Bind(wxEVT_TIMER, [this](wxTimerEvent&) {
            m_cpu = CpuSeconds();
            m_tick.Start(60);
            m_end.StartOnce(10000);
        });
        m_end.Bind(wxEVT_TIMER, [this](wxTimerEvent&) {
            std::printf("cpu_seconds_10s %.3f (minimal ticker)\n", CpuSeconds() - m_cpu);
            m_tick.Stop();
            m_frame->Close();
        });
        m_start.StartOnce(1000);
        return true;
    }

private:
    wxFrame* m_frame = nullptr;
    CTickerWnd* m_wnd = nullptr;
    wxTimer m_tick;
    wxTimer m_start;
    wxTimer m_end;
    double m_cpu = 0;
};

}  // namespace

wxIMPLEMENT_APP(CTickerApp);
