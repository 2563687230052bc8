// The game's settings, player profiles and online addresses in the user's
// file $XDG_CONFIG_HOME/glidex/glidex.conf (~/.config/glidex/glidex.conf):
//
//   NumberOfUsers=2          the four settings, signed 32-bit numbers
//   SnakeSpeed=400
//   PlaygroundSize=1
//   SnakeSound=1
//   [PlayerNr1]              one group per player slot 1..4, UTF-8 texts
//   Name=...                 Name, RealName, EMail, DateOfBirth, Country, City
//   [Online]                 TopScoreAddress, HomePageAddress, ContactEMail
//   [Options]                TurnQueue, Countdown, PauseKeys: 0 or 1
//   [Keys]                   Scheme1..Scheme5: "up,down,left,right" key codes
//   [Network]                BroadcastAddress: an IPv4 address (the LAN search)
//   [Window]                 X, Y, Width, Height, Maximized, FullScreen
//
// What could not be read keeps its value, what could not be written is not
// written. The player hears of it once per run (TakeNotices): of the first
// save that failed, and of a damaged file, which is set aside as
// glidex.conf.bad at the first read that finds it.
#pragma once

#include "ConfigFile.h"
#include "GameStore.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class CSettingsFile : public IGameStore {
public:
    CSettingsFile();  // the user's file
    explicit CSettingsFile(std::string path);

    // $XDG_CONFIG_HOME/glidex/glidex.conf, or ~/.config/glidex/glidex.conf
    // when that variable is unset, empty or not an absolute path.
    static std::string DefaultPath();

    const std::string& Path() const { return m_file.Path(); }

    void LoadSettings(GameSettings& settings) override;
    void SaveSettings(const GameSettings& settings) override;
    void LoadProfile(int player, CPlayerProfile& info) override;
    void SaveProfile(int player, const CPlayerProfile& info) override;
    void LoadOnlineSettings(OnlineSettings& online) override;
    void LoadOptions(GameOptions& options) override;
    void SaveOptions(const GameOptions& options) override;
    void LoadKeys(KeyLayout& layout) override;
    void SaveKeys(const KeyLayout& layout) override;
    void LoadBroadcastAddress(std::string& address) override;
    void LoadPlacement(WindowPlacement& placement) override;
    void SavePlacement(const WindowPlacement& placement) override;
    std::vector<std::string> TakeNotices() override;

private:
    // Reads the file; the first damaged read of a run sets it aside.
    std::shared_ptr<const wxFileConfig> Read();
    // Updates the file; the first failure of a run is noted for the player.
    bool Update(const char* szWhat, const std::function<bool(wxFileConfig&)>& change);

    CConfigFile m_file;
    // The four settings as last loaded or saved: a save writes only those
    // that changed since, so that another copy's changes stay.
    std::optional<GameSettings> m_known;
    std::vector<std::string> m_notices;
    bool m_bDamageHandled = false;
    bool m_bSaveFailureNoted = false;
};
