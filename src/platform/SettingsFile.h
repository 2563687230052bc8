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
//
// Every failure is silent: what could not be read keeps its value, what
// could not be written is simply not written.
#pragma once

#include "ConfigFile.h"
#include "GameStore.h"

#include <string>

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
    void LoadProfile(int player, CPlayerInfo& info) override;
    void SaveProfile(int player, const CPlayerInfo& info) override;
    void LoadOnlineSettings(OnlineSettings& online) override;

private:
    CConfigFile m_file;
};
