/*
 * Passes player profiles to and from the store; without a store the texts are not even emptied.
 */
#include "GameStore.h"

void LoadPlayerProfile(IGameStore* store, int player, CPlayerProfile& info)
{
    if (!store)
        return;
    for (const ProfileText& text : kProfileTexts)
        (info.*text.pText).clear();
    store->LoadProfile(player, info);
}

void SavePlayerProfile(IGameStore* store, int player, const CPlayerProfile& info)
{
    if (store)
        store->SaveProfile(player, info);
}
