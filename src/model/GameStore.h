// Where the game window keeps its settings and the player profiles between
// runs. The application hands its store to the window; without one nothing
// is read (the defaults stay) and nothing is written.
#pragma once

#include "GameOptions.h"
#include "KeyLayout.h"
#include "GameSettings.h"
#include "PlayerInfo.h"
#include "WindowPlacement.h"

#include <string>
#include <vector>

// The online addresses (the online side's own type).
struct OnlineSettings;

class IGameStore {
public:
    virtual ~IGameStore() = default;
    virtual void LoadSettings(GameSettings& settings) = 0;
    virtual void SaveSettings(const GameSettings& settings) = 0;
    // Player slots 1..4.
    virtual void LoadProfile(int player, CPlayerProfile& info) = 0;
    virtual void SaveProfile(int player, const CPlayerProfile& info) = 0;
    // The online addresses; those missing from the store are written back
    // with the values `online` holds.
    virtual void LoadOnlineSettings(OnlineSettings& online) = 0;
    // What the player should be told about the store since the last call
    // (a save that failed, a damaged file set aside), each text once.
    virtual std::vector<std::string> TakeNotices() { return {}; }
    // The program's own play options; a store without them keeps the defaults.
    virtual void LoadOptions(GameOptions&) {}
    virtual void SaveOptions(const GameOptions&) {}
    // The keys of the schemes: loading changes only the schemes the store
    // holds, saving stores every scheme that has keys.
    virtual void LoadKeys(KeyLayout&) {}
    virtual void SaveKeys(const KeyLayout&) {}
    // Where the search for network games on the local network asks; a store
    // without it keeps the address given.
    virtual void LoadBroadcastAddress(std::string&) {}
    // The main window's last placement; a store without it has none.
    virtual void LoadPlacement(WindowPlacement&) {}
    virtual void SavePlacement(const WindowPlacement&) {}
};

// A player's profile through `store`; without one, nothing happens. Loading
// empties the six texts first, so a profile that cannot be read leaves them
// empty.
void LoadPlayerProfile(IGameStore* store, int player, CPlayerProfile& info);
void SavePlayerProfile(IGameStore* store, int player, const CPlayerProfile& info);
