#include "SettingsNotices.h"

#include "StringTable.h"
#include "Translate.h"

#include <cerrno>
#include <cstring>
#include <vector>

namespace {

// `format` in the player's language, each "%s" taking the next of `values`.
std::string Fill(const char* format, const std::vector<std::string>& values)
{
    return res::FillPlaceholders(res::Translate(format), values);
}

std::string Reason(int error)
{
    switch (error) {
    case EACCES:
    case EPERM: return res::Translate(N_("chybí oprávnění k zápisu"));
    case EROFS: return res::Translate(N_("disk je jen pro čtení"));
    case ENOSPC:
    case EDQUOT:
    case EFBIG: return res::Translate(N_("na disku není místo"));
    case EISDIR: return res::Translate(N_("na jeho místě je složka"));
    case ENOTDIR: return res::Translate(N_("v cestě k němu je soubor místo složky"));
    case ELOOP: return res::Translate(N_("symbolické odkazy tvoří smyčku"));
    default: return Fill(N_("chyba systému: %s"), {std::strerror(error)});
    }
}

}  // namespace

std::string SaveFailureNotice(const char* szWhat, const std::string& path,
                              const CConfigFile::Outcome& outcome)
{
    std::string why =
        outcome.bAtLock ? Fill(N_("zámek %s nelze otevřít, "), {path + ".lock"}) : std::string();
    why += Reason(outcome.nError);
    return Fill(N_("Nelze uložit %s do souboru\n%s\n(%s).\n\nZměny platí jen do konce hry."),
                {res::Translate(szWhat), path, why});
}

std::string DamagedFileNotice(const std::string& path)
{
    return Fill(N_("Soubor nastavení\n%s\nbyl poškozený nebo příliš velký. Platí z něj, co se "
                   "dalo přečíst, jinak výchozí hodnoty; původní soubor je uschován jako\n%s"),
                {path, path + ".bad"});
}
