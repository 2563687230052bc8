// A player's snake: head and tail positions over a chain of board cells.
#pragma once

#include "Board.h"
#include "PlayerInfo.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

enum Strategy : int {
    ColumnsFirst = 0,
    RowsFirst = 1,
};

// Scratch space of the opponent's flood count: a copy of the board's blocked
// grid in which visited cells are marked too, and the search's own stack.
struct CFloodScratch {
    struct Frame {
        int index;
        int nextDirection;
    };
    std::vector<std::uint8_t> seen;
    std::vector<Frame> stack;
};

class CCueOutput;

// What a snake reaches beyond its board: the program's MIDI output for its
// cues. It may be missing: then the cue is not heard.
struct SnakeServices {
    CCueOutput* pCueOutput = nullptr;
};

class CSnake {
public:
    CSnake(int nStrategy, CBoard& onBoard, const SnakeServices* pWith = nullptr)
        : board(onBoard), pServices(pWith), strategy(nStrategy)
    {}
    CSnake(const CSnake&) = delete;
    CSnake& operator=(const CSnake&) = delete;

    bool GetTail(int& x, int& y, CBoardCell& cell) const;
    bool Place(int x, int y, const CBoardCell& cell);
    bool MoveTail();
    bool GetHead(int& x, int& y, CBoardCell& cell) const;
    bool MoveHead(int direction);
    int ChooseDirection(int foodX, int foodY, int playgroundSize);

    bool TryOccupy(int x, int y, const CBoardCell& cell);
    bool IsFreeInside(int x, int y) const { return board.IsFreeInside(x, y); }
    // A direction change asked by a player's input; refuses a turn straight back.
    bool Turn(int direction);
    // Whether the head knows the way it came: a snake never placed does not,
    // and then a turn goes whichever way it asks.
    bool HasDirection() const;
    // Plays sound cue `kind` (SoundCue) when soundOn is nonzero.
    void PlayCue(int kind, int soundOn);

    CPlayerInfo playerInfo;
    CBoard& board;
    const SnakeServices* pServices;  // or null: no sound
    CFloodScratch visited;
    // A snake never placed sits on the frame's corner, a wall position that
    // always reads as free, so a turn asked for it takes the message path.
    int headX = 0;
    int headY = 0;
    int tailX = 0;
    int tailY = 0;
    int strategy;
    int midiDevice = -1;
    std::uint8_t midiChannel = 0;
    std::uint8_t midiVelocity = 0;
    int midiNote = 0;
    int midiProgram = 0;
};

// The computer opponent's decision and its bounded flood count.
int ChooseOpponentDirection(CSnake& snake, int foodX, int foodY, int playgroundSize);
int FloodCount(CSnake& snake, int x, int y, int limit);
int SpaceThreshold(int playgroundSize);
