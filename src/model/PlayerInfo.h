// A player's record: profile texts, kind of player, score, next move, alive flag.
#pragma once

#include "Direction.h"

#include <array>
#include <string>

enum PlayerType : int {
    PersonPlayer = 0,
    ComputerPlayer = 1,
};

class CPlayerInfo {
public:
    // Stores d (0..3) unless the pending direction is its reverse; other codes are ignored.
    void SetDirection(int d)
    {
        if (d < DirLeft || d > DirDown)
            return;
        if (direction != Opposite(d))
            direction = d;
    }

    std::string name;
    std::string realName;
    std::string eMail;
    std::string dateOfBirth;
    std::string country;
    std::string city;
    int score = 0;
    int direction = DirNone;
    int playerType = PersonPlayer;
    int alive = 0;
};

// The six profile texts of a record, in their stored order, with the key
// each is stored under.
struct ProfileText {
    const char* szKey;
    std::string CPlayerInfo::*pText;
};
inline constexpr std::array<ProfileText, 6> kProfileTexts = {{
    {"Name", &CPlayerInfo::name},
    {"RealName", &CPlayerInfo::realName},
    {"EMail", &CPlayerInfo::eMail},
    {"DateOfBirth", &CPlayerInfo::dateOfBirth},
    {"Country", &CPlayerInfo::country},
    {"City", &CPlayerInfo::city},
}};
