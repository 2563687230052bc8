#include "NetLinkLabel.h"

#include "StatusStrip.h"
#include "Translate.h"

#include <wx/string.h>

#include <array>
#include <utility>

namespace {

std::string T(const char* czech) { return res::Translate(czech); }

// A remote slot's state, as the field shows it; null for one not named.
const char* StateText(NetLink link)
{
    switch (link) {
    case NetLink::Good: return N_("ok");
    case NetLink::Waiting: return N_("čeká");
    case NetLink::Dropped: return N_("pryč");
    case NetLink::Local:
    case NetLink::Computer: break;
    }
    return nullptr;
}

bool Fits(const std::string& label)
{
    return static_cast<int>(wxString::FromUTF8(label).length()) <= kStateWidth - 1;
}

}  // namespace

std::string NetLinkLabel(bool bRunning, bool bHost, const std::vector<NetSlotLink>& slots)
{
    std::string label = T(N_("Síť"));
    if (!bRunning)
        return label + (bHost ? T(N_(" – start ( F2 )")) : T(N_(" – čeká se na start")));
    label += ":";
    std::string each = label;
    for (const NetSlotLink& slot : slots)
        if (const char* state = StateText(slot.link))
            each += " " + std::to_string(slot.nSlot) + ":" + T(state);
    if (Fits(each))
        return each;

    // The slots out of step, by state; the others are in step.
    std::string gathered = label;
    for (const NetLink link : {NetLink::Waiting, NetLink::Dropped}) {
        std::string numbers;
        for (const NetSlotLink& slot : slots)
            if (slot.link == link)
                numbers += (numbers.empty() ? "" : ",") + std::to_string(slot.nSlot);
        if (!numbers.empty())
            gathered += " " + T(StateText(link)) + " " + numbers;
    }
    if (gathered == label)
        gathered += " " + T(StateText(NetLink::Good));
    return gathered;
}
