// The control schemes people steer with, and which player owns each.
#pragma once

#include "KeyLayout.h"

#include <string>
#include <vector>

class wxItemContainer;

enum InputKind : int {
    INPUT_CHAR = 0,   // character codes of CHAR events
    INPUT_VKEY = 1,   // key codes of KEY_DOWN events (VirtualKeys.h)
    INPUT_MOUSE = 2,  // a mouse gesture code (MouseGestureCode)
    INPUT_PAD = 3,    // a gamepad's direction (PadCode)
};

// The gamepads, in slots 1..kPadSlots, are schemes of their own after the
// five; a pad's direction comes as PadCode(slot, direction).
constexpr int kPadSlots = 4;
constexpr int PadCode(int slot, int direction) { return 1000 + slot * 8 + direction; }

class CKeyBinding {
public:
    CKeyBinding() = default;
    CKeyBinding(int input, int up, int down, int left, int right, std::string description,
                int player)
        : m_nInput(input),
          m_nKeyUp(up),
          m_nKeyDown(down),
          m_nKeyLeft(left),
          m_nKeyRight(right),
          m_strDescription(std::move(description)),
          m_nPlayer(player)
    {}

    int m_nInput = INPUT_CHAR;
    int m_nKeyUp = 0;
    int m_nKeyDown = 0;
    int m_nKeyLeft = 0;
    int m_nKeyRight = 0;
    std::string m_strDescription;  // UTF-8, from the string table
    int m_nPlayer = 0;             // owner 1..4; 0 free
};

class CKeyMap {
public:
    CKeyMap();

    // The owner of the first owned binding that takes `code` of `kind`, and
    // the direction it means. Key kinds (char, vkey) compare the code with
    // every owned binding's four keys whatever its own kind; a mouse code
    // answers only through a mouse binding and is the direction itself.
    // The outputs are written only when it answers.
    bool Lookup(int kind, int code, int& player, int& direction) const;

    // Lists, in table order and then the gamepads plugged in, the schemes
    // free or owned by `player`, each with its index as client data, and
    // selects the player's own (else item 0). Returns the number of items
    // added.
    int FillSchemeCombo(wxItemContainer& list, int player) const;
    // Gives `player` the scheme selected in `list` and frees the one held
    // before. Nothing changes when nothing is selected.
    bool AssignSelectedScheme(const wxItemContainer& list, int player);
    // Gives `player` the first free scheme of the five unless the player
    // owns one already (a gamepad may not be there).
    bool AssignFreeScheme(int player);

    // The keys of the five schemes (KeyRemap.h), and giving them new ones:
    // a layout that is not usable gives the first table's keys, and false.
    // The descriptions follow the keys.
    KeyLayout Layout() const;
    bool SetLayout(const KeyLayout& layout);

    const std::vector<CKeyBinding>& Bindings() const { return m_bindings; }
    std::vector<CKeyBinding>& Bindings() { return m_bindings; }
    // Whether the pad of `slot` (1..kPadSlots) is plugged in: only then is
    // its scheme offered to a player who does not hold it.
    void SetPadPresent(int slot, bool present);
    bool IsPadPresent(int slot) const;
    // The gamepads' schemes, slot 1 first.
    const std::vector<CKeyBinding>& Pads() const { return m_pads; }
    std::vector<CKeyBinding>& Pads() { return m_pads; }

private:
    // The binding of combined index `index` (below the two lists' sizes):
    // the five, then the pads.
    CKeyBinding& At(std::size_t index);
    const CKeyBinding& At(std::size_t index) const;

    std::vector<CKeyBinding> m_bindings;
    std::vector<CKeyBinding> m_pads;
    std::vector<bool> m_padPresent = std::vector<bool>(kPadSlots, false);
};

// The gesture code of a drag to (x, y) from the remembered point `last`,
// which then becomes (x, y). The client point (0, 0) gives 1 (right) and
// leaves `last` alone; otherwise the longer axis wins, a tie going to the
// vertical one, so a move message without movement gives 3 (down).
int MouseGestureCode(int x, int y, int& lastX, int& lastY);
