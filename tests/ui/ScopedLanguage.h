// The program's texts in one language for the length of a scope, from the
// catalogs the build made: "en" or "cs". Outside the scope the suites see
// the source texts again, whatever the desktop's language.
#pragma once

#include "Translate.h"

#include <clocale>
#include <cstdlib>
#include <optional>
#include <string>

#include <libintl.h>

class CScopedLanguage {
public:
    explicit CScopedLanguage(const char* language)
    {
        if (const char* before = std::getenv("LANGUAGE"))
            m_language = before;
        if (const char* before = std::setlocale(LC_MESSAGES, nullptr))
            m_strMessages = before;
        if (const char* before = bindtextdomain(res::kTextDomain, nullptr))
            m_strCatalogs = before;
        setenv("LANGUAGE", language, 1);
        bindtextdomain(res::kTextDomain, GLIDEX_BUILD_LOCALEDIR);
        bind_textdomain_codeset(res::kTextDomain, "UTF-8");
        // gettext follows LANGUAGE only outside the "C" locale; setting the
        // locale also makes it look the texts up anew.
        std::setlocale(LC_MESSAGES, "C.UTF-8");
    }
    ~CScopedLanguage()
    {
        if (m_language)
            setenv("LANGUAGE", m_language->c_str(), 1);
        else
            unsetenv("LANGUAGE");
        if (!m_strCatalogs.empty())
            bindtextdomain(res::kTextDomain, m_strCatalogs.c_str());
        std::setlocale(LC_MESSAGES, m_strMessages.c_str());
    }
    CScopedLanguage(const CScopedLanguage&) = delete;
    CScopedLanguage& operator=(const CScopedLanguage&) = delete;

private:
    std::optional<std::string> m_language;
    std::string m_strMessages;
    std::string m_strCatalogs;
};
