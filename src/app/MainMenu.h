// The main frame's menu bar: the game menu and the help menu.
#pragma once

class wxMenuBar;

// A new menu bar with every command, its text and its initial state: Pause
// checked, the score entry disabled (the game window's enablers take over
// when a menu first opens).
wxMenuBar* CreateMainMenu();
