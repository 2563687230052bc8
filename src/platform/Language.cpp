#include "Language.h"

#include "Translate.h"

#include <clocale>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>

#include <libintl.h>

namespace {

// The value of the first of `names` that is set and not empty.
std::string FirstSet(std::initializer_list<const char*> names)
{
    for (const char* name : names)
        if (const char* value = std::getenv(name); value != nullptr && *value != '\0')
            return value;
    return {};
}

}  // namespace

std::string DesktopLanguage()
{
    // LANGUAGE may list several ("en_GB:en"); the first one leads.
    std::string language = FirstSet({"LANGUAGE"});
    language = language.substr(0, language.find(':'));
    if (language.empty())
        language = FirstSet({"LC_ALL", "LC_MESSAGES", "LANG"});
    language = language.substr(0, language.find_first_of(".@"));
    if (language == "C" || language == "POSIX")
        return {};
    return language;
}

std::string CatalogDir(const std::string& installedDir)
{
    std::error_code error;
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
    if (!error) {
        const std::filesystem::path beside = program.parent_path() / "locale";
        if (std::filesystem::is_directory(beside, error))
            return beside.string();
    }
    return installedDir;
}

void SetUpLanguage(const std::string& installedDir)
{
    std::setlocale(LC_ALL, "");
    // gettext follows LANGUAGE only outside the "C" locale, and a locale the
    // system lacks leaves "C": the messages then take the built-in UTF-8
    // one, which every language can be shown in, and the language asked for.
    const char* messages = std::setlocale(LC_MESSAGES, nullptr);
    const std::string language = DesktopLanguage();
    if (!language.empty() && messages != nullptr &&
        (std::strcmp(messages, "C") == 0 || std::strcmp(messages, "POSIX") == 0) &&
        std::setlocale(LC_MESSAGES, "C.UTF-8") != nullptr) {
        // The toolkit sets the locale again from the environment as it
        // starts: the environment says the same.
        if (std::getenv("LC_ALL") == nullptr)
            setenv("LC_MESSAGES", "C.UTF-8", 1);
        if (FirstSet({"LANGUAGE"}).empty())
            setenv("LANGUAGE", language.c_str(), 1);
    }
    bindtextdomain(res::kTextDomain, CatalogDir(installedDir).c_str());
    bind_textdomain_codeset(res::kTextDomain, "UTF-8");
}
