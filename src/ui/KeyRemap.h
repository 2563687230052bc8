// Which keys a player may give the keyboard schemes (KeyLayout.h), and how
// a scheme's keys read in the player settings list and the help page.
//
// A key is a character code, as typed, or one of the four arrows' key
// codes (VirtualKeys.h). The mouse's scheme has the keys of "x c v d"'s
// place, as in the game's first table, and is not redefined on its own.
#pragma once

#include "KeyLayout.h"

#include <cstddef>
#include <string>

enum KeyVerdict : int {
    KEY_FREE = 0,      // the key may be given
    KEY_UNUSABLE = 1,  // not a key a scheme can have (Enter, Tab, a function key...)
    KEY_COMMAND = 2,   // a command's key (the pause keys)
    KEY_TAKEN = 3,     // another scheme, or another direction, has it
};

// The place of the mouse's scheme, and the place whose keys it shares.
constexpr std::size_t kMouseScheme = 2;
constexpr std::size_t kMouseKeysScheme = 1;

// The keys of the game's first table.
KeyLayout DefaultKeyLayout();
// Whether the scheme at `index` has keys a player may redefine.
bool IsRemappable(std::size_t index);

// The key of `direction` (Direction.h) in `keys`, and setting it.
int KeyOf(const SchemeKeys& keys, int direction);
void SetKeyOf(SchemeKeys& keys, int direction, int code);

// The code a typed character is kept as: an ASCII letter as its small
// letter, as the first table has them; 0 for a character whose code is an
// arrow's, as it could not be told from the arrow.
int CharacterKeyCode(int character);
// Whether a key can type `code`: a character that shows, not a control, a
// half of a UTF-16 pair, a noncharacter or an invisible format character.
bool IsKeyCharacter(int code);

// Whether `code` may become the key of `direction` in the scheme at
// `index`. KEY_TAKEN names the scheme that has it in *pTakenBy. Letters are
// compared without regard to case: they are one key.
KeyVerdict CheckKey(const KeyLayout& layout, std::size_t index, int direction, int code,
                    std::size_t* pTakenBy = nullptr);
// Whether every key of every scheme passes CheckKey.
bool IsUsableLayout(const KeyLayout& layout);

// A key as the player reads it: the arrows as arrows, a character as itself.
std::string KeyName(int code);
// The scheme's description: the first table's text while its keys are the
// first table's, otherwise its current keys in the same form.
std::string SchemeDescription(const KeyLayout& layout, std::size_t index);
