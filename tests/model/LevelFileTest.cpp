// Maze files: a good one reads with its walls, gates and starts; a broken
// one is refused with its line and column.
#include "Direction.h"
#include "Level.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

// A 28 x 14 maze: a block of wall in the middle, gate A across the
// seventh row, the four snakes in the corners.
struct MazeText {
    std::vector<std::string> header = {
        "name: Zkouška",      "food: 12",           "start1: 2 2 right",
        "start2: 25 11 left", "start3: 2 11 right", "start4: 25 2 left",
    };
    // Indexed as `map[y][x]`. The block of wall covers columns 12 to 15 in rows 5 to 8, and the
    // two ends of gate A lie at (0, 6) and (27, 6).
    std::vector<std::string> map = {
        "############################", "#..........................#",
        "#..........................#", "#..........................#",
        "#..........................#", "#...........####...........#",
        "A...........####...........A", "#...........####...........#",
        "#...........####...........#", "#..........................#",
        "#..........................#", "#..........................#",
        "#..........................#", "############################",
    };

    std::string Text() const
    {
        std::string text;
        for (const std::string& line : header)
            text += line + "\n";
        text += "\n";
        for (const std::string& line : map)
            text += line + "\n";
        return text;
    }
};

TEST(LevelFileTest, AGoodMazeReadsWithItsWallsGatesAndStarts)
{
    CLevel level;
    std::string error;
    ASSERT_TRUE(ReadLevel(MazeText().Text(), level, error)) << error;
    EXPECT_EQ(level.strName, "Zkouška");
    EXPECT_EQ(level.nFood, 12);
    EXPECT_EQ(level.nWidth, 28);
    EXPECT_EQ(level.nHeight, 14);
    // Starts are stored from 0, so index 1 is snake 2, the `start2` line of the header.
    EXPECT_EQ(level.starts[1], (LevelStart{25, 11, DirLeft}));
    // Column 12 is the first cell of the block and column 11 the last free one before it, so an
    // error of one column would show.
    EXPECT_TRUE(level.IsWall(12, 5));
    EXPECT_FALSE(level.IsWall(11, 5));
    EXPECT_TRUE(level.IsWall(-1, 3)) << "beyond the map is wall";
    int x = 0;
    int y = 0;
    // `Across` gives the partner's cell through `x` and `y`. It is asked from both ends, because
    // the gate must lead either way.
    ASSERT_TRUE(level.Across(0, 6, x, y));
    EXPECT_EQ(x, 27);
    EXPECT_EQ(y, 6);
    ASSERT_TRUE(level.Across(27, 6, x, y));
    EXPECT_EQ(x, 0);
    EXPECT_FALSE(level.Across(0, 5, x, y)) << "a wall is no gate";

    // Windows line ends, and gates across the top and bottom, read too.
    MazeText vertical;
    vertical.map[0][20] = 'B';
    vertical.map[13][20] = 'B';
    std::string crlf;
    // Each line feed becomes a carriage return and a line feed; the other bytes pass unchanged,
    // including those of the accented letter in the name.
    for (const char c : vertical.Text())
        crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
    ASSERT_TRUE(ReadLevel(crlf, level, error)) << error;
    // Gate B stands in column 20 of rows 0 and 13, so from the bottom row it leads to the same
    // column in the top row. Gate A is still there, so a maze may have both kinds.
    ASSERT_TRUE(level.Across(20, 13, x, y));
    EXPECT_EQ(x, 20);
    EXPECT_EQ(y, 0);
}

TEST(LevelFileTest, BrokenMazesAreRefusedWithTheirLineAndColumn)
{
    struct Broken {
        const char* what;
        // A plain function pointer is enough, since the lambdas in the table capture nothing and
        // get the maze to spoil as their argument.
        void (*change)(MazeText&);
        const char* error;
    };
    // The map's first row is line 8.
    const Broken cases[] = {
        {"no colon", [](MazeText& m) { m.header[1] = "food 12"; },
         "line 2, column 1: a header line is \"key: value\""},
        {"unknown key", [](MazeText& m) { m.header.push_back("speed: 3"); },
         "line 7, column 1: unknown key \"speed\""},
        {"key twice", [](MazeText& m) { m.header.push_back("food: 3"); },
         "line 7, column 1: \"food\" is given twice"},
        {"food zero", [](MazeText& m) { m.header[1] = "food: 0"; },
         "line 2, column 7: the food is a number from 1 to 999"},
        {"food not a number", [](MazeText& m) { m.header[1] = "food: many"; }, "line 2, column 7"},
        {"start without direction", [](MazeText& m) { m.header[2] = "start1: 2 2"; },
         "line 3, column 9: a start is"},
        {"start going sideways", [](MazeText& m) { m.header[2] = "start1: 2 2 north"; },
         "line 3, column 9"},
        {"missing start", [](MazeText& m) { m.header.pop_back(); },
         "line 7, column 1: the header lacks \"start4\""},
        {"no map", [](MazeText& m) { m.map.clear(); }, "line 8, column 1: no map after the header"},
        {"ragged row", [](MazeText& m) { m.map[3].pop_back(); },
         "line 11, column 28: the row is 27 cells wide, the first 28"},
        {"too small", [](MazeText& m) { m.map.resize(9); },
         "line 8, column 1: the map is 28 x 9 cells"},
        {"strange character", [](MazeText& m) { m.map[4][5] = 'x'; },
         "line 12, column 6: 'x' is no map character"},
        {"hole in the frame", [](MazeText& m) { m.map[0][7] = '.'; },
         "line 8, column 8: the frame is wall or gates"},
        {"gate inside", [](MazeText& m) { m.map[3][7] = 'C'; },
         "line 11, column 8: a gate lies on the frame, not in a corner"},
        {"gate in a corner", [](MazeText& m) { m.map[0][0] = 'C'; },
         "line 8, column 1: a gate lies on the frame"},
        {"gate alone", [](MazeText& m) { m.map[6][27] = '#'; },
         "line 14, column 1: gate 'A' needs exactly one partner"},
        {"gates not facing", [](MazeText& m) { m.map[6][27] = '#', m.map[9][27] = 'A'; },
         "line 17, column 28: gate 'A' does not face its partner"},
        {"gate onto a wall", [](MazeText& m) { m.map[6][1] = '#'; },
         "line 14, column 1: gate 'A' opens onto a wall"},
        {"snake on a wall", [](MazeText& m) { m.map[2][5] = '#'; },
         "line 3, column 9: snake 1 lies on a wall"},
        {"no room ahead", [](MazeText& m) { m.map[2][10] = '#'; },
         "line 3, column 9: snake 1 has no room ahead to start in"},
        {"snakes crossing", [](MazeText& m) { m.header[4] = "start3: 5 2 right"; },
         "line 5, column 9: snake 3 meets snake 1 at its start"},
        {"a cell walled off",
         [](MazeText& m) { m.map[7][1] = '#', m.map[8][2] = '#', m.map[9][1] = '#'; },
         "line 16, column 2: this free cell cannot be reached from the starts"},
    };
    for (const Broken& c : cases) {
        SCOPED_TRACE(c.what);
        // A new maze for each case, so one change does not carry over into the next.
        MazeText maze;
        c.change(maze);
        CLevel level;
        // A value that no maze in the table contains; if it is still there after the refusal, the
        // reader did not write a half-read level into the caller's object.
        level.nFood = 77;
        std::string error;
        EXPECT_FALSE(ReadLevel(maze.Text(), level, error));
        EXPECT_EQ(error.rfind(c.error, 0), 0U) << error;
        EXPECT_EQ(level.nFood, 77) << "a refused file changes nothing";
    }
}

TEST(LevelFileTest, AGateJoinsWhatAWallPartsAndRoomAheadMayBeShared)
{
    // A wall from top to bottom parts the board; gate A joins the halves.
    MazeText parted;
    // Column 14 becomes wall in all 14 rows, which leaves snakes 1 and 3 on the left and snakes 2
    // and 4 on the right.
    for (std::string& row : parted.map)
        row[14] = '#';
    CLevel level;
    std::string error;
    EXPECT_TRUE(ReadLevel(parted.Text(), level, error)) << error;
    // Closing both ends of the gate keeps the frame whole, so the parted board is the only thing
    // left to refuse.
    for (std::string& row : parted.map)
        std::replace(row.begin(), row.end(), 'A', '#');
    EXPECT_FALSE(ReadLevel(parted.Text(), level, error)) << "no gate, two halves";
    EXPECT_NE(error.find("cannot be reached"), std::string::npos) << error;

    // Snakes 1 and 4 lie in one row, face to face: their room ahead overlaps.
    MazeText shared;
    // Snake 4 moves from column 25 to column 18 of row 2 and goes left, towards snake 1 at column
    // 2 going right.
    shared.header[5] = "start4: 18 2 left";
    shared.header[2] = "start1: 2 2 right";
    EXPECT_TRUE(ReadLevel(shared.Text(), level, error)) << error;
}

TEST(LevelFileTest, TheCheckOfAFileTellsTheMazeOrWhyNot)
{
    // The folder of the sample mazes is a macro that the build has to define.
    const std::string data = GLIDEX_MODEL_TEST_DATA;
    const LevelCheck good = CheckLevelFile(data + "/good-maze.txt");
    EXPECT_TRUE(good.bValid);
    EXPECT_EQ(good.strText, "Zkouška: 28 x 14 cells, 12 food a stage");

    const LevelCheck broken = CheckLevelFile(data + "/broken-maze.txt");
    // The whole text is compared: the program's name, the path, then the reader's own message with
    // its line and column.
    EXPECT_FALSE(broken.bValid);
    EXPECT_EQ(broken.strText, "glidex: " + data +
                                  "/broken-maze.txt: line 14, column 1: gate 'A' needs exactly "
                                  "one partner");

    const LevelCheck missing = CheckLevelFile(data + "/no-such-maze.txt");
    EXPECT_FALSE(missing.bValid);
    EXPECT_EQ(missing.strText, "glidex: cannot read " + data + "/no-such-maze.txt");

    // A file larger than any maze is not read to its end.
    const std::filesystem::path large =
        std::filesystem::temp_directory_path() / ("glidex-large-maze-" + std::to_string(getpid()));
    // One byte over the limit is enough to be refused. The unnamed stream closes at the end of the
    // statement, so the full size is on disk before the check. The process number in the name
    // keeps test runs at the same time from sharing the file.
    std::ofstream(large) << std::string(kMaxLevelBytes + 1, '#');
    const LevelCheck tooLarge = CheckLevelFile(large.string());
    // Removed as soon as the check is done, so that no file is left behind whatever the
    // expectations below find.
    std::filesystem::remove(large);
    EXPECT_FALSE(tooLarge.bValid);
    EXPECT_NE(tooLarge.strText.find("larger than a maze can be"), std::string::npos)
        << tooLarge.strText;
}

}  // namespace
