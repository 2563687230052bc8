#include "SettingsNotices.h"

#include <cerrno>
#include <cstring>

namespace {

std::string Reason(int error)
{
    switch (error) {
    case EACCES:
    case EPERM: return "chybí oprávnění k zápisu";
    case EROFS: return "disk je jen pro čtení";
    case ENOSPC:
    case EDQUOT:
    case EFBIG: return "na disku není místo";
    case EISDIR: return "na jeho místě je složka";
    case ENOTDIR: return "v cestě k němu je soubor místo složky";
    case ELOOP: return "symbolické odkazy tvoří smyčku";
    default: return std::string("chyba systému: ") + std::strerror(error);
    }
}

}  // namespace

std::string SaveFailureNotice(const char* szWhat, const std::string& path,
                              const CConfigFile::Outcome& outcome)
{
    std::string why = outcome.bAtLock ? "zámek " + path + ".lock nelze otevřít, " : std::string();
    why += Reason(outcome.nError);
    return std::string("Nelze uložit ") + szWhat + " do souboru\n" + path + "\n(" + why +
           ").\n\nZměny platí jen do konce hry.";
}

std::string DamagedFileNotice(const std::string& path)
{
    return "Soubor nastavení\n" + path +
           "\nbyl poškozený nebo příliš velký. Platí z něj, co se dalo přečíst, jinak výchozí "
           "hodnoty; původní soubor je uschován jako\n" +
           path + ".bad";
}
