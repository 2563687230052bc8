// The functions of libcurl the HTTP client uses, taken from the library at
// the first request: until then the game does not load it, nor its TLS,
// LDAP, SSH and HTTP/2 libraries. The header gives each function's type.
#pragma once

#include "SharedLibrary.h"

#include <curl/curl.h>

#include <memory>
#include <string>

struct CCurlLibrary {
    // The table of `soname`, loaded (and libcurl's global state set up) on
    // the first call; null when the library or a function below is missing.
    static const CCurlLibrary* Get(const std::string& soname);
    static std::unique_ptr<const CCurlLibrary> Load(const std::string& soname);

    decltype(&::curl_global_init) curl_global_init = nullptr;
    decltype(&::curl_easy_init) curl_easy_init = nullptr;
    decltype(&::curl_easy_cleanup) curl_easy_cleanup = nullptr;
    decltype(&::curl_easy_setopt) curl_easy_setopt = nullptr;
    decltype(&::curl_easy_perform) curl_easy_perform = nullptr;
    decltype(&::curl_easy_getinfo) curl_easy_getinfo = nullptr;
    decltype(&::curl_slist_append) curl_slist_append = nullptr;
    decltype(&::curl_slist_free_all) curl_slist_free_all = nullptr;

    std::unique_ptr<CSharedLibrary> m_pLibrary;  // the functions above come from it
};
