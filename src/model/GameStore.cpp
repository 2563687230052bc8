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
    for (const ProfileText& text : kProfileTexts)
        (info.*text.pText).clear();
    g_store->LoadProfile(player, info);
}

void SavePlayerProfile(int player, const CPlayerInfo& info)
{
    if (g_store)
        g_store->SaveProfile(player, info);
}
