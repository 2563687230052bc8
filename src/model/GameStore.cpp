#include "GameStore.h"

namespace {
IGameStore* g_store = nullptr;
}

void SetGameStore(IGameStore* store) { g_store = store; }
IGameStore* GetGameStore() { return g_store; }

void LoadPlayerProfile(int player, CPlayerInfo& info)
{
    if (!g_store)
        return;
    info.name.clear();
    info.realName.clear();
    info.eMail.clear();
    info.dateOfBirth.clear();
    info.country.clear();
    info.city.clear();
    g_store->LoadProfile(player, info);
}

void SavePlayerProfile(int player, const CPlayerInfo& info)
{
    if (g_store)
        g_store->SaveProfile(player, info);
}
