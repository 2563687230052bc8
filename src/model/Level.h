// A maze: its walls, the openings of its frame that lead across the board
// (gates), the food a stage of it takes and the four snakes' start places.
//
// Its file is plain UTF-8 text: a header of "key: value" lines, an empty
// line, then the map, one character per cell, the frame included:
//
//   name: Kříž
//   food: 12
//   start1: 4 3 right
//   start2: 23 14 left
//   start3: 4 14 right
//   start4: 23 3 left
//
//   ############################
//   #..........................#
//   A..........................A
//   ...
//
// '#' is a wall, '.' a free cell, and a letter on the frame a gate: the same
// letter exactly twice, facing each other across the board (a snake that
// leaves through one comes in through the other). A start is the tail's
// column and row (from 0 at the map's top-left) and the way the snake lies
// and first moves; it lies kStartLength cells long.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

struct LevelStart {
    int x = 0;
    int y = 0;
    int direction = 0;  // DirLeft..DirDown
    bool operator==(const LevelStart&) const = default;
};

class CLevel {
public:
    static constexpr int kMinWidth = 12;
    static constexpr int kMaxWidth = 80;
    static constexpr int kMinHeight = 10;
    static constexpr int kMaxHeight = 50;
    static constexpr int kStartLength = 7;
    // The cells ahead of each start's head that must be free.
    static constexpr int kStartRoom = 3;

    std::string strName;
    int nWidth = 0;
    int nHeight = 0;
    int nFood = 0;
    std::array<LevelStart, 4> starts{};
    std::vector<char> cells;  // row by row: '#', '.', or a gate's letter

    // The place of (x, y) in cells; (x, y) lies on the map.
    std::size_t Index(int x, int y) const
    {
        return static_cast<std::size_t>(y) * static_cast<std::size_t>(nWidth) +
               static_cast<std::size_t>(x);
    }
    char At(int x, int y) const
    {
        return x < 0 || y < 0 || x >= nWidth || y >= nHeight ? '#' : cells[Index(x, y)];
    }
    bool IsWall(int x, int y) const { return At(x, y) == '#'; }
    // The cell a snake comes in at when it leaves the board at (x, y)
    // through a gate: the gate that faces it; false when (x, y) is no gate.
    bool Across(int x, int y, int& toX, int& toY) const;
};

// Reads and checks a maze file. False with a reason naming the line and the
// column ("line 7, column 12: ...") when the text is no playable maze.
bool ReadLevel(std::string_view text, CLevel& level, std::string& error);

// The largest maze file read: a full 80 x 50 map with a long header.
constexpr std::size_t kMaxLevelBytes = 16 * 1024;

// Reads the maze file at `path`; false with the reason, the path first.
bool LoadLevelFile(const std::string& path, CLevel& level, std::string& error);

// What `glidex --check-level FILE` prints: the maze's name, size and food,
// or why the file is no playable maze.
struct LevelCheck {
    bool bValid = false;
    std::string strText;
};
LevelCheck CheckLevelFile(const std::string& path);
