#include "KeyMap.h"

#include "Direction.h"
#include "KeyRemap.h"
#include "StringTable.h"
#include "VirtualKeys.h"

#include <cstdint>
#include <cstdlib>
#include <iterator>
#include <wx/ctrlsub.h>

CKeyMap::CKeyMap()
{
    // The five schemes of the first table, the arrows player 1's; their keys
    // are DefaultKeyLayout's.
    static constexpr int kInputs[] = {INPUT_VKEY, INPUT_CHAR, INPUT_MOUSE, INPUT_CHAR, INPUT_CHAR};
    static_assert(std::size(kInputs) == kKeySchemes);
    m_bindings.reserve(kKeySchemes);
    for (int input : kInputs)
        m_bindings.emplace_back(input, 0, 0, 0, 0, std::string(), 0);
    m_bindings[0].m_nPlayer = 1;
    SetLayout(DefaultKeyLayout());
    for (int slot = 1; slot <= kPadSlots; ++slot)
        m_pads.emplace_back(INPUT_PAD, PadCode(slot, DirUp), PadCode(slot, DirDown),
                            PadCode(slot, DirLeft), PadCode(slot, DirRight),
                            res::FormatString(res::IDS_SCHEME_PAD, slot), 0);
}

KeyLayout CKeyMap::Layout() const
{
    KeyLayout layout{};
    for (std::size_t index = 0; index < kKeySchemes && index < m_bindings.size(); ++index) {
        if (!IsRemappable(index))
            continue;
        const CKeyBinding& binding = m_bindings[index];
        layout[index] = {binding.m_nKeyUp, binding.m_nKeyDown, binding.m_nKeyLeft,
                         binding.m_nKeyRight};
    }
    return layout;
}

bool CKeyMap::SetLayout(const KeyLayout& layout)
{
    const bool usable = IsUsableLayout(layout);
    const KeyLayout& keys = usable ? layout : DefaultKeyLayout();
    for (std::size_t index = 0; index < kKeySchemes && index < m_bindings.size(); ++index) {
        CKeyBinding& binding = m_bindings[index];
        const SchemeKeys& own = keys[IsRemappable(index) ? index : kMouseKeysScheme];
        binding.m_nKeyUp = own.nUp;
        binding.m_nKeyDown = own.nDown;
        binding.m_nKeyLeft = own.nLeft;
        binding.m_nKeyRight = own.nRight;
        binding.m_strDescription = SchemeDescription(keys, index);
    }
    return usable;
}

void CKeyMap::SetPadPresent(int slot, bool present)
{
    if (slot >= 1 && slot <= kPadSlots)
        m_padPresent[static_cast<std::size_t>(slot - 1)] = present;
}

bool CKeyMap::IsPadPresent(int slot) const
{
    return slot >= 1 && slot <= kPadSlots && m_padPresent[static_cast<std::size_t>(slot - 1)];
}

const CKeyBinding& CKeyMap::At(std::size_t index) const
{
    return index < m_bindings.size() ? m_bindings[index] : m_pads[index - m_bindings.size()];
}

CKeyBinding& CKeyMap::At(std::size_t index)
{
    return index < m_bindings.size() ? m_bindings[index] : m_pads[index - m_bindings.size()];
}

bool CKeyMap::Lookup(int kind, int code, int& player, int& direction) const
{
    if (kind < INPUT_CHAR || kind > INPUT_PAD)
        return false;
    // A pad answers through its own scheme only, and no key through a pad's.
    for (const CKeyBinding& binding : kind == INPUT_PAD ? m_pads : m_bindings) {
        if (binding.m_nPlayer <= 0)
            continue;
        int found;
        if (kind == INPUT_MOUSE) {
            if (binding.m_nInput != INPUT_MOUSE)
                continue;
            found = code;
        } else if (code == binding.m_nKeyLeft) {
            found = DirLeft;
        } else if (code == binding.m_nKeyRight) {
            found = DirRight;
        } else if (code == binding.m_nKeyUp) {
            found = DirUp;
        } else if (code == binding.m_nKeyDown) {
            found = DirDown;
        } else {
            continue;
        }
        player = binding.m_nPlayer;
        direction = found;
        return true;
    }
    return false;
}

int CKeyMap::FillSchemeCombo(wxItemContainer& list, int player) const
{
    int added = 0;
    bool selected = false;
    for (std::size_t index = 0; index < m_bindings.size() + m_pads.size(); ++index) {
        const CKeyBinding& binding = At(index);
        if (binding.m_nPlayer != 0 && binding.m_nPlayer != player)
            continue;
        const bool isPad = index >= m_bindings.size();
        if (isPad && !m_padPresent[index - m_bindings.size()] && binding.m_nPlayer != player)
            continue;
        const int item = list.Append(wxString::FromUTF8(binding.m_strDescription));
        if (item < 0)
            continue;
        ++added;
        // The list keeps a pointer per item; the binding's index is stored as one.
        list.SetClientData(item, reinterpret_cast<void*>(  // NOLINT(performance-no-int-to-ptr)
                                     static_cast<std::intptr_t>(index)));
        if (binding.m_nPlayer == player) {
            list.SetSelection(item);
            selected = true;
        }
    }
    if (!selected && list.GetCount() > 0)
        list.SetSelection(0);
    return added;
}

bool CKeyMap::AssignSelectedScheme(const wxItemContainer& list, int player)
{
    const int item = list.GetSelection();
    if (item < 0)
        return true;
    const auto chosen = reinterpret_cast<std::intptr_t>(list.GetClientData(item));
    for (std::size_t index = 0; index < m_bindings.size() + m_pads.size(); ++index) {
        CKeyBinding& binding = At(index);
        if (binding.m_nPlayer == player)
            binding.m_nPlayer = 0;
        if (static_cast<std::intptr_t>(index) == chosen)
            binding.m_nPlayer = player;
    }
    return true;
}

bool CKeyMap::AssignFreeScheme(int player)
{
    for (const CKeyBinding& binding : m_bindings)
        if (binding.m_nPlayer == player)
            return true;
    for (const CKeyBinding& binding : m_pads)
        if (binding.m_nPlayer == player)
            return true;
    for (CKeyBinding& binding : m_bindings) {
        if (binding.m_nPlayer == 0) {
            binding.m_nPlayer = player;
            break;
        }
    }
    return true;
}

int MouseGestureCode(int x, int y, int& lastX, int& lastY)
{
    if (x == 0 && y == 0)
        return DirRight;
    const int dx = lastX - x;
    const int dy = lastY - y;
    int code;
    if (std::abs(dx) > std::abs(dy))
        code = dx <= 0 ? DirRight : DirLeft;
    else
        code = dy <= 0 ? DirDown : DirUp;
    lastX = x;
    lastY = y;
    return code;
}
