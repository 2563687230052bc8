// What the player is told, in Czech, when the settings file cannot be saved
// or was found damaged.
#pragma once

#include "ConfigFile.h"

#include <string>

// szWhat names what was being saved ("nastavení hry", ...).
std::string SaveFailureNotice(const char* szWhat, const std::string& path,
                              const CConfigFile::Outcome& outcome);
std::string DamagedFileNotice(const std::string& path);
