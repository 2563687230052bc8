// The control schemes: lookups with their quirks, the gesture rule and the
// assignment of schemes to players through a list.
#include "Direction.h"
#include "KeyMap.h"
#include "VirtualKeys.h"
#include "StringTable.h"

#include <gtest/gtest.h>
#include <wx/choice.h>
#include <wx/frame.h>

#include <cstdint>
#include <set>
#include <vector>

namespace {

// A list that remembers what it was given and can refuse chosen adds.
class FakeList : public wxItemContainer {
public:
    std::set<int> refusedAdds;  // 0-based numbers of Append calls to refuse

    unsigned int GetCount() const override { return static_cast<unsigned>(m_items.size()); }
    wxString GetString(unsigned int n) const override { return m_items[n].text; }
    void SetString(unsigned int n, const wxString& s) override { m_items[n].text = s; }
    void SetSelection(int n) override { m_selection = n; }
    int GetSelection() const override { return m_selection; }

    // The client data of each item as an integer, in list order. The schemes put their index into
    // that pointer, so {2, 3, 4} means schemes 2, 3 and 4 are listed.
    std::vector<std::intptr_t> Data() const
    {
        std::vector<std::intptr_t> data;
        for (const Item& item : m_items)
            data.push_back(reinterpret_cast<std::intptr_t>(item.data));
        return data;
    }

protected:
    // The adds end up here through wxItemContainer. Only the first string is stored, so the list
    // suits callers that add one item per call. Data passed along with the insert is dropped; an
    // item's data stays null until DoSetItemClientData sets it.
    int DoInsertItems(const wxArrayStringsAdapter& items, unsigned int pos, void**,
                      wxClientDataType) override
    {
        // The counter moves on for a refused add too, so the numbers in refusedAdds count
        // attempts, not items. With {1} the first add succeeds, the second gives wxNOT_FOUND and
        // stores nothing, and the third succeeds.
        if (refusedAdds.count(m_adds++))
            return wxNOT_FOUND;
        m_items.insert(m_items.begin() + pos, Item{items[0], nullptr});
        return static_cast<int>(pos);
    }
    void DoSetItemClientData(unsigned int n, void* data) override { m_items[n].data = data; }
    void* DoGetItemClientData(unsigned int n) const override { return m_items[n].data; }
    void DoClear() override { m_items.clear(); }
    void DoDeleteOneItem(unsigned int pos) override { m_items.erase(m_items.begin() + pos); }

private:
    struct Item {
        wxString text;
        void* data;
    };
    std::vector<Item> m_items;
    // Holds whatever was last set. Clearing or deleting items does not touch it, nor the count of
    // adds below.
    int m_selection = wxNOT_FOUND;
    int m_adds = 0;
};

// The owner of each of the map's schemes in table order, 0 for a free one. Comparing the whole
// vector also catches a change to a scheme the test did not mean to touch. Gamepads are kept in
// Pads() and are not included.
std::vector<int> Owners(const CKeyMap& map)
{
    std::vector<int> owners;
    for (const CKeyBinding& binding : map.Bindings())
        owners.push_back(binding.m_nPlayer);
    return owners;
}

// One lookup and its expected answer. Where answers is false, player and direction are not
// compared, so their zeros in the table are only fillers.
struct LookupCase {
    const char* what;
    std::vector<int> owners;  // owner of schemes 0..4
    // A plain int, so that a case can pass a kind outside the known ones, such as -1.
    int kind;
    int code;
    bool answers;
    int player;
    int direction;
};

class KeyMapLookup : public testing::TestWithParam<LookupCase> {};

TEST_P(KeyMapLookup, AnswersWithOwnerAndDirection)
{
    const LookupCase& c = GetParam();
    SCOPED_TRACE(c.what);
    CKeyMap map;
    for (std::size_t i = 0; i < c.owners.size(); ++i)
        map.Bindings()[i].m_nPlayer = c.owners[i];
    // No case expects -7 as a player or a direction, so any write to the outputs shows up, even a
    // write of 0, when the lookup gives no answer.
    int player = -7;
    int direction = -7;
    EXPECT_EQ(map.Lookup(c.kind, c.code, player, direction), c.answers);
    EXPECT_EQ(player, c.answers ? c.player : -7) << "outputs are written only on an answer";
    EXPECT_EQ(direction, c.answers ? c.direction : -7);
}

// The owners a new CKeyMap starts with: player 1 has the arrows and the other four schemes are
// free. In the second table player 2 also has scheme 2, the mouse's.
const std::vector<int> kStart = {1, 0, 0, 0, 0};
const std::vector<int> kMouseTo2 = {1, 0, 2, 0, 0};

// Codes 37 to 40 are the arrows' virtual keys and also the characters % & ' and (, which is why
// both kinds steer player 1. The directions are 0 left, 1 right, 2 up and 3 down. The mouse scheme
// shares the letters of scheme 1, so the order decides: with owners {1, 3, 2, 0, 0} the letter x
// answers for player 3, not 2. Tests are named by index, as the texts contain spaces, which gtest
// does not allow in names.
INSTANTIATE_TEST_SUITE_P(
    KeyMap, KeyMapLookup,
    testing::Values(
        LookupCase{"arrow left", kStart, INPUT_VKEY, 37, true, 1, 0},
        LookupCase{"arrow up", kStart, INPUT_VKEY, 38, true, 1, 2},
        LookupCase{"arrow right", kStart, INPUT_VKEY, 39, true, 1, 1},
        LookupCase{"arrow down", kStart, INPUT_VKEY, 40, true, 1, 3},
        LookupCase{"percent sign acts as left", kStart, INPUT_CHAR, '%', true, 1, 0},
        LookupCase{"ampersand acts as up", kStart, INPUT_CHAR, '&', true, 1, 2},
        LookupCase{"apostrophe acts as right", kStart, INPUT_CHAR, '\'', true, 1, 1},
        LookupCase{"parenthesis acts as down", kStart, INPUT_CHAR, '(', true, 1, 3},
        LookupCase{"free letter scheme", kStart, INPUT_CHAR, 'x', false, 0, 0},
        LookupCase{"free number scheme", kStart, INPUT_CHAR, '4', false, 0, 0},
        LookupCase{"free n scheme", kStart, INPUT_CHAR, 'n', false, 0, 0},
        LookupCase{"free mouse scheme", kStart, INPUT_MOUSE, 3, false, 0, 0},
        LookupCase{"mouse never answers through keys", kStart, INPUT_MOUSE, 38, false, 0, 0},
        LookupCase{"negative kind", kStart, -1, 37, false, 0, 0},
        LookupCase{"kind above mouse", kStart, 3, 37, false, 0, 0},
        LookupCase{"upper case X", {1, 2, 0, 0, 0}, INPUT_CHAR, 'X', false, 0, 0},
        LookupCase{"owned x scheme", {1, 2, 0, 0, 0}, INPUT_CHAR, 'x', true, 2, 0},
        LookupCase{"owned number scheme", {1, 0, 0, 4, 0}, INPUT_CHAR, '8', true, 4, 2},
        LookupCase{"comma turns right", {0, 0, 0, 0, 3}, INPUT_CHAR, ',', true, 3, 1},
        LookupCase{"mouse codes as keys: x", kMouseTo2, INPUT_CHAR, 'x', true, 2, 0},
        LookupCase{"mouse codes as keys: v", kMouseTo2, INPUT_CHAR, 'v', true, 2, 1},
        LookupCase{"mouse codes as keys: d", kMouseTo2, INPUT_CHAR, 'd', true, 2, 2},
        LookupCase{"mouse codes as keys: c", kMouseTo2, INPUT_CHAR, 'c', true, 2, 3},
        LookupCase{"earlier scheme wins", {1, 3, 2, 0, 0}, INPUT_CHAR, 'x', true, 3, 0},
        LookupCase{"gesture is the direction", kMouseTo2, INPUT_MOUSE, 0, true, 2, 0},
        LookupCase{"gesture down", kMouseTo2, INPUT_MOUSE, 3, true, 2, 3},
        LookupCase{"negative owner is free", {-1, 0, 0, 0, 0}, INPUT_VKEY, 37, false, 0, 0}),
    [](const testing::TestParamInfo<LookupCase>& test) { return std::to_string(test.index); });

// The texts are strings 129 to 133, one per scheme in table order. Later tests rely on this when
// they expect 131 for scheme 2 and 132 for scheme 3.
TEST(KeyMapTable, DescriptionsComeFromTheStringTableInOrder)
{
    CKeyMap map;
    // Fatal on failure, since the lines below index the schemes by number.
    ASSERT_EQ(map.Bindings().size(), 5u);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(map.Bindings()[i].m_strDescription, res::LoadString(129 + i));
    EXPECT_EQ(Owners(map), kStart);
    EXPECT_EQ(map.Bindings()[2].m_nInput, INPUT_MOUSE);
}

// A last point, a new point, the gesture's code and the last point expected afterwards.
struct GestureCase {
    int lastX, lastY, x, y;
    int code;
    int newLastX, newLastY;
};

// The two distances are compared: from 10,10 to 11,4 is 1 right and 6 up, so the code is 2, up.
// Equal distances count as vertical, and no movement at all is such a tie that gives 3, down. The
// new point 0,0 is special: from 10,10 it would be a tie going up, yet it gives 1 and leaves the
// last point alone.
TEST(KeyMapGesture, LongerAxisWinsTiesGoVertical)
{
    const GestureCase cases[] = {
        {10, 10, 15, 12, 1, 15, 12},                               // 5 right, 2 down
        {10, 10, 5, 12, 0, 5, 12},                                 // 5 left, 2 down
        {10, 10, 15, 15, 3, 15, 15},                               // tie down
        {10, 10, 15, 5, 2, 15, 5},                                 // tie up
        {10, 10, 11, 4, 2, 11, 4},   {10, 10, 10, 10, 3, 10, 10},  // no movement
        {10, 10, 0, 0, 1, 10, 10},  // client origin: right, point kept
        {0, 0, 0, 5, 3, 0, 5},       {0, 0, 5, 0, 1, 5, 0},
    };
    for (const GestureCase& c : cases) {
        // Copies, because the function moves the last point through its reference parameters and
        // the cases are const.
        int lastX = c.lastX;
        int lastY = c.lastY;
        EXPECT_EQ(MouseGestureCode(c.x, c.y, lastX, lastY), c.code)
            << c.lastX << "," << c.lastY << " -> " << c.x << "," << c.y;
        EXPECT_EQ(lastX, c.newLastX);
        EXPECT_EQ(lastY, c.newLastY);
    }
}

TEST(KeyMapSchemes, FillListsFreeAndOwnSchemesAndSelectsOwn)
{
    CKeyMap map;
    // Schemes 0 and 1 now belong to players 1 and 2, so player 3 can be offered only 2, 3 and 4.
    map.Bindings()[1].m_nPlayer = 2;
    {
        FakeList list;
        EXPECT_EQ(map.FillSchemeCombo(list, 3), 3);
        EXPECT_EQ(list.Data(), (std::vector<std::intptr_t>{2, 3, 4}));
        EXPECT_EQ(list.GetString(0).utf8_string(), res::LoadString(131));
        EXPECT_EQ(list.GetSelection(), 0) << "none owned: the first listed";
        // The selected position is turned into a scheme through the item's data: position 0 holds
        // 2, so player 3 gets scheme 2.
        map.AssignSelectedScheme(list, 3);
        EXPECT_EQ(Owners(map), (std::vector<int>{1, 2, 3, 0, 0}));
    }
    {
        FakeList list;
        // The map carries on from the block above, where player 3 took scheme 2. Moving player 2
        // from scheme 1 to 3 makes the owners {1, 0, 3, 2, 0}.
        map.Bindings()[1].m_nPlayer = 0;
        map.Bindings()[3].m_nPlayer = 2;
        map.FillSchemeCombo(list, 2);
        EXPECT_EQ(list.Data(), (std::vector<std::intptr_t>{1, 3, 4}));
        EXPECT_EQ(list.GetSelection(), 1) << "the player's own scheme";
        // Position 2 holds scheme 4. Taking it must also release scheme 3, or player 2 would own
        // two schemes.
        list.SetSelection(2);
        map.AssignSelectedScheme(list, 2);
        EXPECT_EQ(Owners(map), (std::vector<int>{1, 0, 3, 0, 2})) << "scheme 3 is free again";
    }
}

TEST(KeyMapSchemes, AssignSelectedKeepsOwnAndIgnoresNoSelection)
{
    CKeyMap map;
    FakeList list;
    map.FillSchemeCombo(list, 1);
    EXPECT_EQ(list.GetCount(), 5u);
    EXPECT_EQ(list.GetSelection(), 0);
    map.AssignSelectedScheme(list, 1);
    EXPECT_EQ(Owners(map), kStart) << "re-selecting the own scheme keeps it";

    // Without a selection there is no scheme to take; the call still returns true and the owners
    // stay as they were.
    list.SetSelection(wxNOT_FOUND);
    EXPECT_TRUE(map.AssignSelectedScheme(list, 1));
    EXPECT_EQ(Owners(map), kStart);
}

// Scheme 0 is player 1's and is not offered, so the adds are schemes 1, 2, 3 and 4, and add number
// 1 is scheme 2. The items after the refused one must still carry their own scheme: position 1
// holds 3. The returned count leaves the refused add out.
TEST(KeyMapSchemes, RefusedAddLeavesThatSchemeOut)
{
    CKeyMap map;
    FakeList list;
    list.refusedAdds = {1};  // the second scheme offered to player 2 (index 2)
    map.Bindings()[2].m_nPlayer = 2;
    EXPECT_EQ(map.FillSchemeCombo(list, 2), 3);
    EXPECT_EQ(list.Data(), (std::vector<std::intptr_t>{1, 3, 4}));
    EXPECT_EQ(list.GetSelection(), 0) << "own scheme not listed: the first item";
}

// With no scheme left, neither way of assigning may take one from its owner.
TEST(KeyMapSchemes, EveryTakenSchemeGivesAnEmptyList)
{
    CKeyMap map;
    for (int i = 0; i < 5; ++i)
        map.Bindings()[i].m_nPlayer = i == 0 ? 1 : 2;
    FakeList list;
    EXPECT_EQ(map.FillSchemeCombo(list, 3), 0);
    EXPECT_EQ(list.GetCount(), 0u);
    EXPECT_EQ(list.GetSelection(), wxNOT_FOUND);
    map.AssignSelectedScheme(list, 3);
    map.AssignFreeScheme(3);
    EXPECT_EQ(Owners(map), (std::vector<int>{1, 2, 2, 2, 2}));
}

// The search goes from scheme 0 upwards and treats the mouse's scheme like the others. A player
// who already owns a scheme keeps it, so the second call for player 3 changes nothing.
TEST(KeyMapSchemes, AssignFreeGivesFirstFreeOnce)
{
    CKeyMap map;
    map.Bindings()[1].m_nPlayer = 2;
    EXPECT_TRUE(map.AssignFreeScheme(3));
    EXPECT_EQ(Owners(map), (std::vector<int>{1, 2, 3, 0, 0})) << "the mouse scheme";
    map.AssignFreeScheme(3);
    EXPECT_EQ(Owners(map), (std::vector<int>{1, 2, 3, 0, 0}));
    map.AssignFreeScheme(4);
    EXPECT_EQ(Owners(map), (std::vector<int>{1, 2, 3, 4, 0}));
}

// The same steps against wxChoice, whose own handling of items and client data takes the fake's
// place. The list is schemes 2, 3 and 4, so position 1 shows string 132 and position 2 assigns
// scheme 4.
TEST(KeyMapSchemes, WorksWithARealChoiceControl)
{
    CKeyMap map;
    map.Bindings()[1].m_nPlayer = 2;
    wxFrame* frame = new wxFrame(nullptr, wxID_ANY, "t");
    wxChoice* choice = new wxChoice(frame, wxID_ANY);
    map.FillSchemeCombo(*choice, 3);
    ASSERT_EQ(choice->GetCount(), 3u);
    EXPECT_EQ(choice->GetSelection(), 0);
    EXPECT_EQ(choice->GetString(1).utf8_string(), res::LoadString(132));
    choice->SetSelection(2);
    map.AssignSelectedScheme(*choice, 3);
    EXPECT_EQ(Owners(map), (std::vector<int>{1, 2, 0, 0, 3}));
    // The frame owns the choice and destroys it too, so the choice needs no delete.
    frame->Destroy();
}

// A gamepad's scheme answers for its own slot's directions only, and no key
// or gesture answers through it; a pad is never given away as a free scheme.
TEST(KeyMapSchemes, AGamepadSteersOnlyThroughItsOwnScheme)
{
    CKeyMap map;
    map.Pads()[1].m_nPlayer = 3;  // slot 2
    int player = 0;
    int direction = -1;
    EXPECT_TRUE(map.Lookup(INPUT_PAD, PadCode(2, DirUp), player, direction));
    EXPECT_EQ(player, 3);
    EXPECT_EQ(direction, DirUp);
    EXPECT_FALSE(map.Lookup(INPUT_PAD, PadCode(1, DirUp), player, direction)) << "slot 1 is free";
    EXPECT_FALSE(map.Lookup(INPUT_CHAR, PadCode(2, DirLeft), player, direction));
    EXPECT_FALSE(map.Lookup(INPUT_PAD, VK_UP, player, direction)) << "player 1's arrows";

    // Listed after the five when plugged in, or when the player holds it.
    FakeList some;
    // Slots count from 1 while Pads() counts from 0. Slot 2 belongs to player 3, so player 1 is
    // offered slot 4 alone.
    map.SetPadPresent(4, true);
    map.FillSchemeCombo(some, 1);
    ASSERT_EQ(some.GetCount(), 6u) << "the five, then the pad of slot 4";
    EXPECT_EQ(some.GetString(5), "Gamepad 4");
    FakeList list;
    map.FillSchemeCombo(list, 3);
    EXPECT_EQ(list.GetString(list.GetSelection()), "Gamepad 2");
    // Player 1 holds scheme 0, so the first item is scheme 1; taking it must release the pad as it
    // would release a key scheme.
    list.SetSelection(0);
    map.AssignSelectedScheme(list, 3);
    EXPECT_EQ(map.Pads()[1].m_nPlayer, 0) << "the pad is free again";

    // Player 1 already has scheme 0, and players 2 to 4 get schemes 1 to 3.
    CKeyMap full;
    for (int each = 1; each <= 4; ++each)
        full.AssignFreeScheme(each);
    for (const CKeyBinding& pad : full.Pads())
        EXPECT_EQ(pad.m_nPlayer, 0);
}

}  // namespace
