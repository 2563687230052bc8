/*
 * Turns the text of a maze file into a checked CLevel, or into a reason that names the place of
 * the first fault. CLevelReader splits the text into lines, reads the header, copies the map and
 * then checks gates, starts and reach, each step relying on what the earlier ones proved.
 * ReadLevel hands the result over only when every step succeeds. LoadLevelFile adds the reading of
 * the file and puts the path before the reason, and CheckLevelFile turns either outcome into a
 * line to print. Across finds the facing gate by arithmetic alone, which works because partners
 * must face each other.
 */
#include "Direction.h"
#include "Level.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <utility>

namespace {

// Always returns false, so a check can set the reason and give up in one return statement. Line
// and column count from 1.
bool Fail(std::string& error, int line, int column, const std::string& what)
{
    error = "line " + std::to_string(line) + ", column " + std::to_string(column) + ": " + what;
    return false;
}

// The lines are views into the text, which must outlive them. A '\r' before the line's end is
// dropped, so files with Windows line ends read the same. A final '\n' adds no empty line: "a\n"
// gives one line, "a\n\n" gives two.
std::vector<std::string_view> SplitLines(std::string_view text)
{
    std::vector<std::string_view> lines;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        lines.push_back(line);
        if (end == std::string_view::npos)
            break;
        text.remove_prefix(end + 1);
    }
    return lines;
}

std::string_view Trim(std::string_view text)
{
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t'))
        text.remove_suffix(1);
    return text;
}

// The whole text must be the number: "12x", "+5", an empty text and a value too large for an int
// all give nothing, as does a number outside least to most.
std::optional<int> Number(std::string_view text, int least, int most)
{
    int value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size() || value < least || value > most)
        return std::nullopt;
    return value;
}

std::optional<int> DirectionNamed(std::string_view name)
{
    static const std::pair<std::string_view, int> kNames[] = {
        {"left", DirLeft}, {"right", DirRight}, {"up", DirUp}, {"down", DirDown}};
    for (const auto& [text, direction] : kNames)
        if (name == text)
            return direction;
    return std::nullopt;
}

// "x y direction" of a start.
std::optional<LevelStart> StartFrom(std::string_view value)
{
    std::istringstream in{std::string(value)};
    std::string x;
    std::string y;
    std::string direction;
    std::string more;
    // All three words must be there and a fourth must not, so "4 3 right up" is refused.
    if (!(in >> x >> y >> direction) || (in >> more))
        return std::nullopt;
    // These limits are only those of the largest map. Whether the start lies on this map is known
    // once the map is read, and CheckStarts sees to it.
    const std::optional<int> nx = Number(x, 0, CLevel::kMaxWidth);
    const std::optional<int> ny = Number(y, 0, CLevel::kMaxHeight);
    const std::optional<int> nd = DirectionNamed(direction);
    if (!nx || !ny || !nd)
        return std::nullopt;
    return LevelStart{*nx, *ny, *nd};
}

bool IsGate(char c) { return c >= 'A' && c <= 'Z'; }

// Where a header key is kept, and the line it was given on.
struct HeaderLine {
    int nLine = 0;
    int nColumn = 0;  // of its value
};

// Reads one text, once: m_nNext moves forward through the lines, and map cells are appended to the
// level, so the level must start out empty.
class CLevelReader {
public:
    CLevelReader(std::string_view text, CLevel& level, std::string& error)
        : m_lines(SplitLines(text)), m_level(level), m_error(error)
    {}

    bool Read()
    {
        // The order matters, and the first failure ends the reading. CheckReach follows gates
        // without looking at the result of Across, which needs CheckGates, and begins at the first
        // start, which CheckStarts has shown to be a free cell.
        return ReadHeader() && ReadMap() && CheckGates() && CheckStarts() && CheckReach();
    }

private:
    bool ReadHeader()
    {
        // The header ends at the first line that is empty or holds only blanks, or at the end of
        // the text. Its keys may come in any order.
        for (; m_nNext < m_lines.size() && !Trim(m_lines[m_nNext]).empty(); ++m_nNext) {
            const std::string_view line = m_lines[m_nNext];
            const int number = static_cast<int>(m_nNext) + 1;
            const std::size_t colon = line.find(':');
            if (colon == std::string_view::npos)
                return Fail(m_error, number, 1, "a header line is \"key: value\"");
            const std::string key(Trim(line.substr(0, colon)));
            const std::string_view value = Trim(line.substr(colon + 1));
            const int column = static_cast<int>(line.size() - value.size()) + 1;
            if (m_given.count(key))
                return Fail(m_error, number, 1, "\"" + key + "\" is given twice");
            // Remembers where the value stands, so that CheckStarts can point at a start's header
            // line after the map has been read.
            m_given[key] = {number, column};
            if (key == "name") {
                if (value.empty() || value.size() > 60)
                    return Fail(m_error, number, column, "the name is 1 to 60 bytes long");
                m_level.strName = std::string(value);
            } else if (key == "food") {
                const std::optional<int> food = Number(value, 1, 999);
                if (!food)
                    return Fail(m_error, number, column, "the food is a number from 1 to 999");
                // The exact length keeps "start12" out, and the digit test leaves 1 to 4, so the
                // index below is 0 to 3.
                m_level.nFood = *food;
            } else if (key.size() == 6 && key.rfind("start", 0) == 0 && key[5] >= '1' &&
                       key[5] <= '4') {
                const std::optional<LevelStart> start = StartFrom(value);
                if (!start)
                    return Fail(m_error, number, column,
                                "a start is \"column row direction\" (left, right, up, down)");
                m_level.starts[static_cast<std::size_t>(key[5] - '1')] = *start;
            } else {
                return Fail(m_error, number, 1, "unknown key \"" + key + "\"");
            }
        }
        const int mapLine = static_cast<int>(m_nNext) + 2;
        for (const char* key : {"name", "food", "start1", "start2", "start3", "start4"})
            if (!m_given.count(key))
                return Fail(m_error, mapLine, 1, std::string("the header lacks \"") + key + "\"");
        // When the text ends without an empty line this steps past the end; ReadMap then finds no
        // lines and fails before it uses the index.
        ++m_nNext;  // the empty line
        return true;
    }

    bool ReadMap()
    {
        // Blank lines after the map are left out, so they do not count towards its height. A blank
        // line inside the map stays and fails the width check.
        std::size_t last = m_lines.size();
        while (last > m_nNext && Trim(m_lines[last - 1]).empty())
            --last;
        m_nFirstMapLine = static_cast<int>(m_nNext) + 1;
        if (last <= m_nNext)
            return Fail(m_error, m_nFirstMapLine, 1, "no map after the header");
        // The first row sets the width for all. Rows are not trimmed, so a blank at the end of a
        // row counts as a cell.
        const std::size_t width = m_lines[m_nNext].size();
        m_level.nWidth = static_cast<int>(width);
        m_level.nHeight = static_cast<int>(last - m_nNext);
        for (std::size_t row = m_nNext; row < last; ++row) {
            const std::string_view line = m_lines[row];
            const int number = static_cast<int>(row) + 1;
            // The column is the first one where the rows differ: for a first row of 28 cells, a
            // row of 27 gives column 28 and a row of 29 gives column 29. Equal widths are also
            // what makes Index find the right cell.
            if (line.size() != width)
                return Fail(m_error, number, static_cast<int>(std::min(line.size(), width)) + 1,
                            "the row is " + std::to_string(line.size()) +
                                " cells wide, the first " + std::to_string(width));
            m_level.cells.insert(m_level.cells.end(), line.begin(), line.end());
        }
        const CLevel& level = m_level;
        if (level.nWidth < CLevel::kMinWidth || level.nWidth > CLevel::kMaxWidth ||
            level.nHeight < CLevel::kMinHeight || level.nHeight > CLevel::kMaxHeight)
            return Fail(m_error, m_nFirstMapLine, 1,
                        "the map is " + std::to_string(level.nWidth) + " x " +
                            std::to_string(level.nHeight) + " cells; it is 12 to 80 wide and " +
                            "10 to 50 high");
        for (int y = 0; y < level.nHeight; ++y)
            for (int x = 0; x < level.nWidth; ++x) {
                const char c = level.At(x, y);
                const bool frame =
                    x == 0 || y == 0 || x == level.nWidth - 1 || y == level.nHeight - 1;
                const bool corner =
                    (x == 0 || x == level.nWidth - 1) && (y == 0 || y == level.nHeight - 1);
                if (c != '#' && c != '.' && !IsGate(c))
                    return FailAt(x, y, std::string("'") + c + "' is no map character");
                if (frame && c == '.')
                    return FailAt(x, y, "the frame is wall or gates");
                // A corner belongs to two sides, so a gate there would have no single side to face
                // and no cell straight inward from it.
                if (IsGate(c) && (!frame || corner))
                    return FailAt(x, y, "a gate lies on the frame, not in a corner");
            }
        return true;
    }

    bool CheckGates()
    {
        // The scan goes row by row, so of two partners the first kept is the left one or the upper
        // one. The test below therefore need not try the pair the other way round.
        std::map<char, std::vector<std::pair<int, int>>> gates;
        for (int y = 0; y < m_level.nHeight; ++y)
            for (int x = 0; x < m_level.nWidth; ++x)
                if (IsGate(m_level.At(x, y)))
                    gates[m_level.At(x, y)].emplace_back(x, y);
        for (const auto& [letter, places] : gates) {
            const auto [x, y] = places.front();
            // Catches a lone gate as well as a letter used three times or more, and points at the
            // first of them.
            if (places.size() != 2)
                return FailAt(x, y, std::string("gate '") + letter + "' needs exactly one partner");
            const auto [px, py] = places.back();
            // On a map 28 wide, gates at (0, 5) and (27, 5) face each other, while (0, 5) and (27,
            // 6) do not.
            const bool across = (x == 0 && px == m_level.nWidth - 1 && y == py) ||
                                (y == 0 && py == m_level.nHeight - 1 && x == px);
            if (!across)
                return FailAt(px, py,
                              std::string("gate '") + letter + "' does not face its partner");
            // Both ends must open onto a free cell, since a snake can come in through either one.
            for (const auto& [gx, gy] : places) {
                const auto [ix, iy] = Inward(gx, gy);
                if (m_level.At(ix, iy) != '.')
                    return FailAt(gx, gy, std::string("gate '") + letter + "' opens onto a wall");
            }
        }
        return true;
    }

    bool CheckStarts()
    {
        // For each cell, k where snake k lies, -k where it needs room ahead, and 0 where nothing
        // is claimed yet.
        std::vector<int> owner(m_level.cells.size(), 0);
        for (int k = 1; k <= 4; ++k) {
            const LevelStart& start = m_level.starts[static_cast<std::size_t>(k - 1)];
            const HeaderLine& given = m_given["start" + std::to_string(k)];
            int x = start.x;
            int y = start.y;
            // Walks from the tail through the 7 cells of the snake and the 3 ahead of it. "4 3
            // right" lies on columns 4 to 10 of row 3 and needs columns 11 to 13 free.
            for (int i = 0; i < CLevel::kStartLength + CLevel::kStartRoom; ++i) {
                if (i > 0)
                    Step(x, y, start.direction);
                // The frame is shut out here, so a start can neither lie on a gate nor have one in
                // its room. Testing this before Index also keeps the place within owner.
                const bool inside =
                    x > 0 && y > 0 && x < m_level.nWidth - 1 && y < m_level.nHeight - 1;
                if (!inside || m_level.At(x, y) != '.')
                    return Fail(m_error, given.nLine, given.nColumn,
                                i < CLevel::kStartLength
                                    ? "snake " + std::to_string(k) + " lies on a wall"
                                    : "snake " + std::to_string(k) +
                                          " has no room ahead to start in");
                int& cell = owner[m_level.Index(x, y)];
                // A snake's body may not touch another's body or room, and its room may not touch
                // another's body. Two rooms may overlap; the cell then keeps the first snake's
                // mark.
                if (cell != 0 && (i < CLevel::kStartLength || cell > 0))
                    return Fail(m_error, given.nLine, given.nColumn,
                                "snake " + std::to_string(k) + " meets snake " +
                                    std::to_string(std::abs(cell)) + " at its start");
                if (i < CLevel::kStartLength)
                    cell = k;
                else if (cell == 0)
                    cell = -k;
            }
        }
        return true;
    }

    // Fills outward from the first snake's tail, through gates as well. One starting place is
    // enough: the other snakes lie on free cells too, so an area cut off from the first is
    // reported.
    bool CheckReach()
    {
        const CLevel& level = m_level;
        std::vector<bool> seen(level.cells.size(), false);
        std::vector<std::pair<int, int>> stack;
        const LevelStart& first = level.starts[0];
        stack.emplace_back(first.x, first.y);
        // Cells are marked when they go on the stack, not when they come off, so each is stacked
        // at most once and the loop ends.
        seen[level.Index(first.x, first.y)] = true;
        while (!stack.empty()) {
            const auto [x, y] = stack.back();
            stack.pop_back();
            for (int direction = DirLeft; direction <= DirDown; ++direction) {
                int nx = x;
                int ny = y;
                Step(nx, ny, direction);
                // A gate is passed in one move: across to its partner, then one step further the
                // same way. On a map 28 wide, going left from (1, 5) through a gate at (0, 5)
                // leads to (27, 5) and on to (26, 5).
                if (IsGate(level.At(nx, ny))) {
                    int gx = 0;
                    int gy = 0;
                    level.Across(nx, ny, gx, gy);
                    nx = gx;
                    ny = gy;
                    Step(nx, ny, direction);
                }
                if (level.At(nx, ny) != '.')
                    continue;
                const std::size_t index = level.Index(nx, ny);
                if (!seen[index]) {
                    seen[index] = true;
                    stack.emplace_back(nx, ny);
                }
            }
        }
        for (int y = 0; y < level.nHeight; ++y)
            for (int x = 0; x < level.nWidth; ++x)
                if (level.At(x, y) == '.' && !seen[level.Index(x, y)])
                    return FailAt(x, y, "this free cell cannot be reached from the starts");
        return true;
    }

    // The cell inside the board next to the frame position (x, y).
    std::pair<int, int> Inward(int x, int y) const
    {
        // Meant for gates, which are never in corners, so at most one of these sides fits. What is
        // left after three tests is the bottom row.
        if (x == 0)
            return {1, y};
        if (x == m_level.nWidth - 1)
            return {x - 1, y};
        if (y == 0)
            return {x, 1};
        return {x, y - 1};
    }

    bool FailAt(int x, int y, const std::string& what)
    {
        return Fail(m_error, m_nFirstMapLine + y, x + 1, what);
    }

    std::vector<std::string_view> m_lines;
    CLevel& m_level;
    std::string& m_error;
    std::size_t m_nNext = 0;
    int m_nFirstMapLine = 0;
    std::map<std::string, HeaderLine> m_given;
};

}  // namespace

bool CLevel::Across(int x, int y, int& toX, int& toY) const
{
    const char gate = At(x, y);
    if (!IsGate(gate))
        return false;
    // The partner faces it: the same row on the other side, or the same column.
    const int px = x == 0 ? nWidth - 1 : x == nWidth - 1 ? 0 : x;
    // If x changed, the gate is on the left or right side and keeps its row. Otherwise it is on
    // the top or bottom row and changes to the other one.
    const int py = px != x ? y : y == 0 ? nHeight - 1 : 0;
    // Checked again here because a level may be asked before its gates have been; toX and toY are
    // then left as they were.
    if (At(px, py) != gate)
        return false;
    toX = px;
    toY = py;
    return true;
}

bool ReadLevel(std::string_view text, CLevel& level, std::string& error)
{
    // Reads into a level of its own, so a failed reading leaves the caller's level untouched and a
    // reused one keeps no old cells.
    CLevel read;
    if (!CLevelReader(text, read, error).Read())
        return false;
    level = std::move(read);
    return true;
}

bool LoadLevelFile(const std::string& path, CLevel& level, std::string& error)
{
    // Binary mode keeps the bytes as they are in the file, so the size limit counts real bytes;
    // SplitLines deals with '\r'.
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "cannot read " + path;
        return false;
    }
    // One byte more than a maze may have tells a file that is too large.
    std::string text(kMaxLevelBytes + 1, '\0');
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    // A file shorter than the buffer ends the read early, which is the usual case. gcount tells
    // how much came, and the rest of the zeros are cut off so they do not count as map text.
    text.resize(static_cast<std::size_t>(in.gcount()));
    if (text.size() > kMaxLevelBytes) {
        error = path + ": the file is larger than a maze can be";
        return false;
    }
    if (!ReadLevel(text, level, error)) {
        error = path + ": " + error;
        return false;
    }
    return true;
}

LevelCheck CheckLevelFile(const std::string& path)
{
    LevelCheck check;
    CLevel level;
    std::string error;
    // bValid stays false on this path, and the text carries the program's name, then the path and
    // the reason.
    if (!LoadLevelFile(path, level, error)) {
        check.strText = "glidex: " + error;
        return check;
    }
    check.bValid = true;
    check.strText = level.strName + ": " + std::to_string(level.nWidth) + " x " +
                    std::to_string(level.nHeight) + " cells, " + std::to_string(level.nFood) +
                    " food a stage";
    return check;
}
