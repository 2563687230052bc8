// The game window's web commands (the score entry, the home page, the two
// tables) and its cursor modes.
#include "GameWnd.h"

#include "HandCursor.h"
#include "StringTable.h"
#include "TopScoreEntry.h"
#include "WebPages.h"

#include <wx/app.h>
#include <wx/cursor.h>
#include <wx/evtloop.h>
#include <wx/msgdlg.h>
#include <wx/utils.h>

#include <functional>
#include <iostream>
#include <memory>
#include <mutex>
#include <thread>

namespace {

wxCursor StockCursorOf(int mode)
{
    switch (mode) {
    case CURSOR_GAME: return wxCursor(wxCURSOR_CROSS);  // stays visible while a drag steers
    case CURSOR_BUSY: return wxCursor(wxCURSOR_ARROWWAIT);
    default: return wxCursor(wxCURSOR_ARROW);
    }
}

}  // namespace

void CGameWnd::SetCursorMode(int mode)
{
    if (mode == CURSOR_HAND) {
        if (m_nCursorMode != CURSOR_HAND) {
            if (const wxCursor* hand = HandCursor())
                SetCursor(*hand);
            m_nCursorMode = CURSOR_HAND;
        }
        return;
    }
    if (mode != CURSOR_ARROW && mode != CURSOR_GAME && mode != CURSOR_BUSY)
        return;
    if (m_nCursorMode == mode)
        return;
    SetCursor(StockCursorOf(mode));
    m_nCursorMode = mode;
}

void CGameWnd::OnSetCursor(wxSetCursorEvent& event)
{
    // The arrow is the window's default; every other mode keeps the cursor
    // the program chose.
    if (m_nCursorMode == CURSOR_ARROW)
        event.Skip();
    else
        event.SetCursor(GetCursor());
}

void CGameWnd::ShowBusyCursor() { SetCursorMode(CURSOR_BUSY); }

void CGameWnd::ShowArrowCursor() { SetCursorMode(CURSOR_ARROW); }

void CGameWnd::ShowMessage(int id)
{
    wxMessageBox(wxString::FromUTF8(res::LoadString(id)), wxTheApp->GetAppName(),
                 wxOK | wxICON_NONE, wxGetTopLevelParent(this));
}

HttpReply CGameWnd::Fetch(IHttpClient& client, const std::string& url)
{
    return RunWaiting([&client, url] { return client.Get(url); });
}

HttpReply CGameWnd::Upload(IHttpClient& client, const std::string& url, const std::string& body)
{
    HttpReply reply =
        RunWaiting([&client, url, body] { return client.Post(url, body, kReplayContentType); });
    if (reply.nStatus != 200)
        std::cerr << "glidex: the table did not take the game's replay (status " << reply.nStatus
                  << ")\n";
    return reply;
}

HttpReply CGameWnd::RunWaiting(std::function<HttpReply()> request)
{
    // The worker's end reaches this thread as an event; by then the loop
    // below may be gone, hence the shared state.
    struct WaitState {
        std::mutex mutex;
        wxEventLoopBase* loop = nullptr;
        bool done = false;
    };
    auto state = std::make_shared<WaitState>();

    wxWindowDisabler noInput;
    m_bFetching = true;
    wxGUIEventLoop loop;
    state->loop = &loop;
    HttpReply reply;
    std::thread worker([&request, &reply, state] {
        reply = request();
        wxTheApp->CallAfter([state] {
            std::lock_guard<std::mutex> lock(state->mutex);
            state->done = true;
            // Only the loop below dispatches this event, so it is running.
            if (state->loop != nullptr)
                state->loop->ScheduleExit();
        });
    });
    for (;;) {
        {
            std::lock_guard<std::mutex> lock(state->mutex);
            if (state->done)
                break;
        }
        loop.Run();
    }
    {
        std::lock_guard<std::mutex> lock(state->mutex);
        state->loop = nullptr;
    }
    worker.join();
    m_bFetching = false;
    return reply;
}

void CGameWnd::OnTopScoreEntry(wxCommandEvent&) { SendTopScore(m_game, *this); }

void CGameWnd::OnHomePage(wxCommandEvent&)
{
    OpenWebPage(WebPage::Home, m_game.m_settings.nPlaygroundSize, *this);
}

void CGameWnd::OnTopScoreAll(wxCommandEvent&)
{
    OpenWebPage(WebPage::TableAll, m_game.m_settings.nPlaygroundSize, *this);
}

void CGameWnd::OnTopScoreToday(wxCommandEvent&)
{
    OpenWebPage(WebPage::TableToday, m_game.m_settings.nPlaygroundSize, *this);
}
