// Menu command ids, the tick timer's id and the game window's cursor modes.
#pragma once

// The menu's command numbers are 32775 and up and 57664/57665; wx ids must
// stay below 32767, so each is used lowered by kCommandIdShift.
constexpr int kCommandIdShift = 0x7000;

enum CommandId : int {
    ID_GAME_START = 32775 - kCommandIdShift,
    ID_PLAYERS_SETTINGS = 32798 - kCommandIdShift,
    ID_GAME_SETTINGS = 32799 - kCommandIdShift,
    ID_GAME_PAUSE = 32800 - kCommandIdShift,
    ID_TOPSCORE_ENTRY = 32801 - kCommandIdShift,
    ID_HOMEPAGE = 32802 - kCommandIdShift,
    ID_TOPSCORE_ALL = 32803 - kCommandIdShift,
    ID_TOPSCORE_TODAY = 32804 - kCommandIdShift,
    ID_HOW_TO_PLAY = 32805 - kCommandIdShift,
    // The program's own commands, after the others.
    ID_GAME_REPLAY = 32810 - kCommandIdShift,
    ID_GAME_OPTIONS = 32811 - kCommandIdShift,
    ID_VIEW_FULLSCREEN = 32812 - kCommandIdShift,
    ID_SOUND_SWITCH = 32813 - kCommandIdShift,
    ID_HELP_WINDOW = 32814 - kCommandIdShift,
    ID_BEST_SCORES = 32815 - kCommandIdShift,
    ID_NET_GAME = 32816 - kCommandIdShift,
    ID_APP_ABOUT = 57664 - kCommandIdShift,
    ID_APP_EXIT = 57665 - kCommandIdShift,
};

// The id of the game window inside the frame (0xE900, lowered the same way).
constexpr int AFX_IDW_PANE_FIRST = 0xE900 - kCommandIdShift;

constexpr int ID_TICK_TIMER = 275;
constexpr int ID_COUNTDOWN_TIMER = 276;
constexpr int ID_RECORD_TIMER = 277;
constexpr int ID_NET_TIMER = 278;
constexpr int ID_HOLD_TIMER = 279;

enum CursorMode : int {
    CURSOR_HAND = 0,   // over the status link while no game runs
    CURSOR_ARROW = 1,  // elsewhere, and any mouse move during a game
    CURSOR_GAME = 2,   // a game starts or resumes
    CURSOR_BUSY = 3,   // during a web action
};
