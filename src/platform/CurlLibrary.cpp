#include "CurlLibrary.h"

const CCurlLibrary* CCurlLibrary::Get(const std::string& soname)
{
    return LoadedLibrary<CCurlLibrary>(soname);
}

std::unique_ptr<const CCurlLibrary> CCurlLibrary::Load(const std::string& soname)
{
    auto table = std::make_unique<CCurlLibrary>();
    table->m_pLibrary = std::make_unique<CSharedLibrary>(soname);
    if (!table->m_pLibrary->IsLoaded())
        return nullptr;
    CCurlLibrary& t = *table;
    const CSharedLibrary& library = *t.m_pLibrary;
    // Each function under its own name; one missing, and the whole library is.
#define GLIDEX_RESOLVE(fn) library.Resolve(#fn, t.fn)
    const bool complete = GLIDEX_RESOLVE(curl_global_init) && GLIDEX_RESOLVE(curl_easy_init) &&
                          GLIDEX_RESOLVE(curl_easy_cleanup) && GLIDEX_RESOLVE(curl_easy_setopt) &&
                          GLIDEX_RESOLVE(curl_easy_perform) && GLIDEX_RESOLVE(curl_easy_getinfo) &&
                          GLIDEX_RESOLVE(curl_slist_append) && GLIDEX_RESOLVE(curl_slist_free_all);
#undef GLIDEX_RESOLVE
    // Once per library, before any handle: LoadedLibrary calls this once,
    // under its lock.
    if (!complete || t.curl_global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK)
        return nullptr;
    return table;
}
