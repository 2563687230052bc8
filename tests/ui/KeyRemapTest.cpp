// Keys the player gives the schemes: which are refused and why, and what a
// new layout does to the lookups and to the schemes' descriptions.
#include "Direction.h"
#include "KeyMap.h"
#include "KeyRemap.h"
#include "StringTable.h"
#include "VirtualKeys.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <ostream>

namespace {

// A key offered for one direction of one scheme, with the expected verdict. takenBy is the index
// of the scheme that holds the key and is compared only for KEY_TAKEN; elsewhere its 0 is a
// filler.
struct CheckCase {
    const char* what;
    std::size_t scheme;
    int direction;
    int code;
    KeyVerdict verdict;
    std::size_t takenBy;
};

// The case's name in test names, which must not change from run to run.
void PrintTo(const CheckCase& c, std::ostream* os) { *os << c.what; }

class KeyRemapCheck : public testing::TestWithParam<CheckCase> {};

TEST_P(KeyRemapCheck, GivesTheVerdictOnTheFirstTable)
{
    const CheckCase& c = GetParam();
    SCOPED_TRACE(c.what);
    // No scheme has index 99, so a KEY_TAKEN verdict that leaves the output unwritten fails the
    // comparison.
    std::size_t takenBy = 99;
    EXPECT_EQ(CheckKey(DefaultKeyLayout(), c.scheme, c.direction, c.code, &takenBy), c.verdict);
    if (c.verdict == KEY_TAKEN) {
        EXPECT_EQ(takenBy, c.takenBy);
    }
}

// A direction may be given the key it already has, but a key of another direction is taken even
// within the same scheme: c for up in scheme 1 reports scheme 1 itself. Capitals are judged as
// their small letters, so J clashes with the j of scheme 4. Controls, surrogates and invisible or
// direction-changing characters are unusable, while visible letters beyond ASCII are free.
// 0x110000 is one past the last Unicode code point.
INSTANTIATE_TEST_SUITE_P(
    KeyRemap, KeyRemapCheck,
    testing::Values(CheckCase{"a free letter", 1, DirUp, 'w', KEY_FREE, 0},
                    CheckCase{"a free Czech letter", 4, DirLeft, 0x11B /* ě */, KEY_FREE, 0},
                    CheckCase{"the key it has already", 1, DirUp, 'd', KEY_FREE, 0},
                    CheckCase{"another scheme's letter", 1, DirUp, 'j', KEY_TAKEN, 4},
                    CheckCase{"another scheme's letter in capitals", 1, DirUp, 'J', KEY_TAKEN, 4},
                    CheckCase{"another direction of its own scheme", 1, DirUp, 'c', KEY_TAKEN, 1},
                    CheckCase{"the arrows' key", 3, DirUp, VK_UP, KEY_TAKEN, 0},
                    CheckCase{"a digit of the number keys", 0, DirLeft, '4', KEY_TAKEN, 3},
                    CheckCase{"the pause key P", 1, DirDown, 'p', KEY_COMMAND, 0},
                    CheckCase{"the pause key P in capitals", 1, DirDown, 'P', KEY_COMMAND, 0},
                    CheckCase{"Space", 1, DirDown, ' ', KEY_UNUSABLE, 0},
                    CheckCase{"Enter", 1, DirDown, '\r', KEY_UNUSABLE, 0},
                    CheckCase{"no key", 1, DirDown, 0, KEY_UNUSABLE, 0},
                    CheckCase{"beyond Unicode", 1, DirDown, 0x110000, KEY_UNUSABLE, 0},
                    CheckCase{"DEL", 1, DirDown, 0x7F, KEY_UNUSABLE, 0},
                    CheckCase{"a C1 control", 1, DirDown, 0x85, KEY_UNUSABLE, 0},
                    CheckCase{"a lone surrogate", 1, DirDown, 0xD83D, KEY_UNUSABLE, 0},
                    CheckCase{"a noncharacter", 1, DirDown, 0xFFFF, KEY_UNUSABLE, 0},
                    CheckCase{"a right-to-left override", 1, DirDown, 0x202E, KEY_UNUSABLE, 0},
                    CheckCase{"a right-to-left mark", 1, DirDown, 0x200F, KEY_UNUSABLE, 0},
                    CheckCase{"a zero-width space", 1, DirDown, 0x200B, KEY_UNUSABLE, 0},
                    CheckCase{"a first-strong isolate", 1, DirDown, 0x2068, KEY_UNUSABLE, 0},
                    CheckCase{"a Greek letter", 1, DirDown, 0x3B1 /* α */, KEY_FREE, 0}),
    [](const testing::TestParamInfo<CheckCase>& test) { return std::to_string(test.index); });

// The characters ( and % have the codes 40 and 37, the same as the down and left arrows. They give
// 0, which CheckKey refuses as no key.
TEST(KeyRemap, TypedCharactersAreKeptAsTheirKeys)
{
    EXPECT_EQ(CharacterKeyCode('W'), 'w') << "a letter is one key whatever its case";
    EXPECT_EQ(CharacterKeyCode(0x11B), 0x11B);
    EXPECT_EQ(CharacterKeyCode('('), 0) << "could not be told from the down arrow";
    EXPECT_EQ(CharacterKeyCode('%'), 0) << "could not be told from the left arrow";
}

// Each layout breaks one rule: x is already the left key of scheme 1, p is the pause command, and
// the empty braces set all four keys of scheme 1 to 0.
TEST(KeyRemap, TheFirstTableIsUsableAndAClashIsNot)
{
    EXPECT_TRUE(IsUsableLayout(DefaultKeyLayout()));
    KeyLayout clash = DefaultKeyLayout();
    clash[3].nUp = 'x';
    EXPECT_FALSE(IsUsableLayout(clash));
    KeyLayout command = DefaultKeyLayout();
    command[4].nRight = 'p';
    EXPECT_FALSE(IsUsableLayout(command));
    KeyLayout empty = DefaultKeyLayout();
    empty[1] = {};
    EXPECT_FALSE(IsUsableLayout(empty)) << "every remappable scheme needs its four keys";
}

// The lookups follow the new keys and no longer answer the old ones; the
// mouse's scheme keeps the keys of x c v d's place, as in the first table.
TEST(KeyRemap, LookupsUseTheNewKeysAndNotTheOld)
{
    // Player 1 has the arrows from the start, so three players can answer below. The mouse's
    // scheme stays free and cannot answer for its shared letters.
    CKeyMap map;
    map.Bindings()[1].m_nPlayer = 2;
    map.Bindings()[3].m_nPlayer = 3;
    KeyLayout layout = DefaultKeyLayout();
    // The braces run up, down, left, right.
    layout[1] = {'w', 's', 'a', 'e'};
    // This clashes with scheme 0 until its up key is changed below. The order of these lines does
    // not matter, as SetLayout judges the finished layout.
    layout[3] = {VK_UP, 'k', 'l', ';'};  // the arrows give up their up key
    layout[0].nUp = 'i';
    ASSERT_TRUE(map.SetLayout(layout));
    EXPECT_EQ(map.Layout(), layout);

    struct Press {
        int kind, code;
        bool answers;
        int player, direction;
    };
    // The up arrow now answers for player 3, not player 1, and is still looked up as a virtual
    // key. The old keys d, x and 8 must be silent, not merely answer for someone else.
    const Press presses[] = {
        {INPUT_CHAR, 'w', true, 2, DirUp},   {INPUT_CHAR, 'a', true, 2, DirLeft},
        {INPUT_CHAR, 'd', false, 0, 0},      {INPUT_CHAR, 'x', false, 0, 0},
        {INPUT_VKEY, VK_UP, true, 3, DirUp}, {INPUT_CHAR, 'i', true, 1, DirUp},
        {INPUT_CHAR, '8', false, 0, 0},      {INPUT_CHAR, ';', true, 3, DirRight},
    };
    for (const Press& press : presses) {
        SCOPED_TRACE(press.code);
        int player = 0;
        int direction = -1;
        EXPECT_EQ(map.Lookup(press.kind, press.code, player, direction), press.answers);
        if (press.answers) {
            EXPECT_EQ(player, press.player);
            EXPECT_EQ(direction, press.direction);
        }
    }
    // The layout set no keys for the mouse; it follows scheme 1, so its up and left keys become w
    // and a.
    const CKeyBinding& mouse = map.Bindings()[kMouseScheme];
    EXPECT_EQ(mouse.m_nKeyUp, 'w');
    EXPECT_EQ(mouse.m_nKeyLeft, 'a');
}

// The new left key of scheme 4 is x, which scheme 1 already uses for left. SetLayout reports this
// with false, and the map then has the first table, with no part of the refused layout in it.
TEST(KeyRemap, AnUnusableLayoutGivesTheFirstTable)
{
    CKeyMap map;
    KeyLayout clash = DefaultKeyLayout();
    clash[4].nLeft = 'x';
    EXPECT_FALSE(map.SetLayout(clash));
    EXPECT_EQ(map.Layout(), DefaultKeyLayout());
}

// A changed scheme's text is built from its keys in the order left, down, right, up, which differs
// from the order of the layout's braces. An arrow key is shown as an arrow sign, so VK_RIGHT
// appears as →, even among letters.
TEST(KeyRemap, DescriptionsShowTheCurrentKeys)
{
    CKeyMap map;
    KeyLayout layout = DefaultKeyLayout();
    layout[1] = {'w', 's', 'a', 0x11B};
    layout[0] = {'i', 'k', 'h', VK_RIGHT};
    ASSERT_TRUE(map.SetLayout(layout));
    EXPECT_EQ(map.Bindings()[1].m_strDescription,
              "Použití kláves: a->vlevo s->dolu ě->vpravo w->nahoru");
    EXPECT_EQ(map.Bindings()[0].m_strDescription,
              "Použití kláves: h->vlevo k->dolu →->vpravo i->nahoru");
    // The string ids follow the scheme indices from IDS_SCHEME_ARROWS on. The mouse's scheme,
    // index 2, keeps its text too, although its keys follow those of scheme 1.
    for (std::size_t unchanged : {2u, 3u, 4u})
        EXPECT_EQ(map.Bindings()[unchanged].m_strDescription,
                  res::LoadString(res::IDS_SCHEME_ARROWS + static_cast<int>(unchanged)))
            << "a scheme with the first table's keys keeps the first table's text";

    // Going back to the first keys must bring back the string table's text, not leave the built
    // one.
    map.SetLayout(DefaultKeyLayout());
    EXPECT_EQ(map.Bindings()[1].m_strDescription, res::LoadString(res::IDS_SCHEME_XCVD));
}

}  // namespace
