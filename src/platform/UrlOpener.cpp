#include "platform/UrlOpener.h"

#include <SDL.h>

#include <string>

#include "engine/core/Log.h"

namespace Frostrun::Platform {

bool SdlUrlOpener::OpenUrl(std::string_view url) {
    const std::string address(url);
    if (SDL_OpenURL(address.c_str()) == 0) return true;
    Engine::Log::Warning("Cannot open address: " + address + " (" + SDL_GetError() + ")");
    return false;
}

} // namespace Frostrun::Platform
