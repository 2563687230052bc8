/*
 * Puts a game window into a shown frame, lays it out once it has the client size, and hands it key
 * events through ProcessWindowEvent, which returns after the handlers have run.
 */
#include "GameWndFixture.h"

#include <wx/app.h>

void CGameWndFixture::OpenWindow(const GameServices& services)
{
    m_frame = new wxFrame(nullptr, wxID_ANY, "game", wxDefaultPosition, wxSize(800, 600));
    m_wnd = new CGameWnd(services);
    ASSERT_TRUE(m_wnd->Create(m_frame));
    m_wnd->NewGame();
    m_frame->Show();
    m_wnd->SetSize(m_frame->GetClientSize());
    m_wnd->UpdateLayout();
}

void CGameWndFixture::TearDown()
{
    if (m_frame)
        m_frame->Destroy();
    // Destroy only queues a top-level window for deletion; the idle pass does the deleting before
    // the next test starts.
    wxTheApp->ProcessIdle();
}

bool CGameWndFixture::KeyDown(int wxKey, bool alt)
{
    wxKeyEvent event(wxEVT_KEY_DOWN);
    event.m_keyCode = wxKey;
    event.SetAltDown(alt);
    event.SetEventObject(m_wnd);
    m_wnd->ProcessWindowEvent(event);
    return event.GetSkipped();
}

void CGameWndFixture::Char(int code, bool alt)
{
    wxKeyEvent event(wxEVT_CHAR);
    event.m_keyCode = code;
    event.m_uniChar = code;
    event.SetAltDown(alt);
    event.SetEventObject(m_wnd);
    m_wnd->ProcessWindowEvent(event);
}
