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

// The modal "out of direction!!!" message of Turn; the window shows a real
// message box, tests record the text.
using MessageBoxHandler = std::function<void(const std::string& text)>;

// What a snake reaches beyond its board: the program's MIDI output for its
// cues and the message box of Turn. Either may be missing: then the cue is
// not heard, the message not shown.
struct SnakeServices {
    CCueOutput* pCueOutput = nullptr;
    MessageBoxHandler showMessageBox;
};

class CSnakeBase {
public:
    CSnakeBase(CBoard& onBoard, int nStrategy, const SnakeServices* pWith = nullptr)
        : board(onBoard), pServices(pWith), strategy(nStrategy)
    {}
    virtual ~CSnakeBase() = default;
    CSnakeBase(const CSnakeBase&) = delete;
    CSnakeBase& operator=(const CSnakeBase&) = delete;

    virtual bool GetTail(int& x, int& y, CBoardCell& cell) const = 0;
    virtual bool Place(int x, int y, const CBoardCell& cell) = 0;
    virtual bool MoveTail() = 0;
    virtual bool GetHead(int& x, int& y, CBoardCell& cell) const = 0;
    virtual bool MoveHead(int direction) = 0;
    virtual int ChooseDirection(int foodX, int foodY, int playgroundSize) = 0;

    bool TryOccupy(int x, int y, const CBoardCell& cell);
    bool IsFreeInside(int x, int y) const { return board.IsFreeInside(x, y); }
    // A direction change asked by a player's input; refuses a turn straight back.
    bool Turn(int direction);
    // Plays sound cue `kind` (SoundCue) when soundOn is nonzero.
    void PlayCue(int kind, int soundOn);

    CPlayerInfo playerInfo;
    CBoard& board;
    const SnakeServices* pServices;  // or null: no sound, no message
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

class CSnake : public CSnakeBase {
public:
    CSnake(int nStrategy, CBoard& onBoard, const SnakeServices* pWith = nullptr)
        : CSnakeBase(onBoard, nStrategy, pWith)
    {}

    bool GetTail(int& x, int& y, CBoardCell& cell) const override;
    bool Place(int x, int y, const CBoardCell& cell) override;
    bool MoveTail() override;
    bool GetHead(int& x, int& y, CBoardCell& cell) const override;
    bool MoveHead(int direction) override;
    int ChooseDirection(int foodX, int foodY, int playgroundSize) override;
};

// The computer opponent's decision and its bounded flood count.
int ChooseOpponentDirection(CSnakeBase& snake, int foodX, int foodY, int playgroundSize);
int FloodCount(CSnakeBase& snake, int x, int y, int limit);
int SpaceThreshold(int playgroundSize);
