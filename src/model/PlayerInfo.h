// A player: the profile kept between runs (its texts) and the state of its
// snake in a game (kind of player, score, next move, alive flag).
#pragma once

#include "Direction.h"

#include <array>
#include <string>

enum PlayerType : int {
    PersonPlayer = 0,
    ComputerPlayer = 1,
};

// What the settings store keeps of a player.
struct CPlayerProfile {
    std::string name;
    std::string realName;
    std::string eMail;
    std::string dateOfBirth;
    std::string country;
    std::string city;
};

// How a player's snake stands in a game.
struct CPlayerState {
    // Stores d (0..3) unless the pending direction is its reverse; other codes are ignored.
    void SetDirection(int d)
    {
        if (d < DirLeft || d > DirDown)
            return;
        if (direction != Opposite(d))
            direction = d;
    }

    int score = 0;
    int direction = DirNone;
    int playerType = PersonPlayer;
    int alive = 0;
};

// A snake's player: its profile and its state.
class CPlayerInfo : public CPlayerProfile, public CPlayerState {};

// The six profile texts of a record, in their stored order, with the key
// each is stored under.
struct ProfileText {
    const char* szKey;
    std::string CPlayerProfile::*pText;
};
inline constexpr std::array<ProfileText, 6> kProfileTexts = {{
    {"Name", &CPlayerProfile::name},
    {"RealName", &CPlayerProfile::realName},
    {"EMail", &CPlayerProfile::eMail},
    {"DateOfBirth", &CPlayerProfile::dateOfBirth},
    {"Country", &CPlayerProfile::country},
    {"City", &CPlayerProfile::city},
}};
