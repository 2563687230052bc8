// The functions of SDL2 the gamepads use, taken from the library when the
// gamepads start, once the window is up: until then the game does not load
// SDL, nor the audio, video and codec libraries SDL is linked with. The
// header gives each function's type.
#pragma once

#include "SharedLibrary.h"

#include <SDL.h>

#include <memory>
#include <string>

struct CSdlLibrary {
    // The table of `soname`, loaded on the first call; null when the library
    // or a function below is missing.
    static const CSdlLibrary* Get(const std::string& soname);
    static std::unique_ptr<const CSdlLibrary> Load(const std::string& soname);

    decltype(&::SDL_SetHint) SDL_SetHint = nullptr;
    decltype(&::SDL_InitSubSystem) SDL_InitSubSystem = nullptr;
    decltype(&::SDL_QuitSubSystem) SDL_QuitSubSystem = nullptr;
    decltype(&::SDL_WasInit) SDL_WasInit = nullptr;
    decltype(&::SDL_Quit) SDL_Quit = nullptr;
    decltype(&::SDL_GetError) SDL_GetError = nullptr;
    decltype(&::SDL_PumpEvents) SDL_PumpEvents = nullptr;
    decltype(&::SDL_PeepEvents) SDL_PeepEvents = nullptr;
    decltype(&::SDL_NumJoysticks) SDL_NumJoysticks = nullptr;
    decltype(&::SDL_IsGameController) SDL_IsGameController = nullptr;
    decltype(&::SDL_JoystickGetDeviceInstanceID) SDL_JoystickGetDeviceInstanceID = nullptr;
    decltype(&::SDL_JoystickInstanceID) SDL_JoystickInstanceID = nullptr;
    decltype(&::SDL_GameControllerOpen) SDL_GameControllerOpen = nullptr;
    decltype(&::SDL_GameControllerClose) SDL_GameControllerClose = nullptr;
    decltype(&::SDL_GameControllerGetJoystick) SDL_GameControllerGetJoystick = nullptr;
    decltype(&::SDL_GameControllerGetAxis) SDL_GameControllerGetAxis = nullptr;

    std::unique_ptr<CSharedLibrary> m_pLibrary;  // the functions above come from it
};
