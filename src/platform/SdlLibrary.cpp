/*
 * Loads SDL at run time into a table of function pointers, which Load hands out only when the
 * library opened and every listed function was found.
 */
#include "SdlLibrary.h"

const CSdlLibrary* CSdlLibrary::Get(const std::string& soname)
{
    return LoadedLibrary<CSdlLibrary>(soname);
}

std::unique_ptr<const CSdlLibrary> CSdlLibrary::Load(const std::string& soname)
{
    auto table = std::make_unique<CSdlLibrary>();
    table->m_pLibrary = std::make_unique<CSharedLibrary>(soname);
    if (!table->m_pLibrary->IsLoaded())
        return nullptr;
    // The table owns the library object, so the two stay together for as long as the pointers are
    // in use.
    CSdlLibrary& t = *table;
    const CSharedLibrary& library = *t.m_pLibrary;
    // Each function under its own name; one missing, and the whole library is.
#define GLIDEX_RESOLVE(fn) library.Resolve(#fn, t.fn)
    // The macro uses one name both as the symbol and as the field, so a further function needs a
    // field in the header and an entry here. The first one missing ends the chain.
    const bool complete =
        GLIDEX_RESOLVE(SDL_SetHint) && GLIDEX_RESOLVE(SDL_InitSubSystem) &&
        GLIDEX_RESOLVE(SDL_QuitSubSystem) && GLIDEX_RESOLVE(SDL_WasInit) &&
        GLIDEX_RESOLVE(SDL_Quit) && GLIDEX_RESOLVE(SDL_GetError) &&
        GLIDEX_RESOLVE(SDL_PumpEvents) && GLIDEX_RESOLVE(SDL_PeepEvents) &&
        GLIDEX_RESOLVE(SDL_NumJoysticks) && GLIDEX_RESOLVE(SDL_IsGameController) &&
        GLIDEX_RESOLVE(SDL_JoystickGetDeviceInstanceID) && GLIDEX_RESOLVE(SDL_JoystickInstanceID) &&
        GLIDEX_RESOLVE(SDL_GameControllerOpen) && GLIDEX_RESOLVE(SDL_GameControllerClose) &&
        GLIDEX_RESOLVE(SDL_GameControllerGetJoystick) && GLIDEX_RESOLVE(SDL_GameControllerGetAxis);
#undef GLIDEX_RESOLVE
    // The half-filled table is destroyed here, its library object with it.
    if (!complete)
        return nullptr;
    return table;
}
