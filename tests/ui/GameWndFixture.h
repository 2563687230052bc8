// The window's suites' common ground: a game window filling a shown frame of
// 800 x 600, laid out, with a new game, and the key events they send it.
#pragma once

#include "GameServices.h"
#include "GameWnd.h"

#include <gtest/gtest.h>
#include <wx/frame.h>

class CGameWndFixture : public testing::Test {
protected:
    // Builds the window with `services`; a suite's SetUp calls it through
    // ASSERT_NO_FATAL_FAILURE, as the window may fail to be created.
    void OpenWindow(const GameServices& services = {});
    // Destroys the frame with the window and lets wx delete them.
    void TearDown() override;

    // A key as KEY_DOWN delivers it; true when the window let it go on.
    bool KeyDown(int wxKey, bool alt = false);
    // A character as CHAR delivers it.
    void Char(int code, bool alt = false);

    wxFrame* m_frame = nullptr;
    CGameWnd* m_wnd = nullptr;
};
