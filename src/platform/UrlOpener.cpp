/*
 * Hands addresses to SDL, or records each one first and then passes it to the opener it was given,
 * whose answer it returns.
 */
#include "platform/UrlOpener.h"

#include <SDL.h>

#include <string>

#include "engine/core/Log.h"

namespace Frostrun::Platform {

bool SdlUrlOpener::OpenUrl(std::string_view url) {
    // SDL needs a null-terminated string, which a string_view does not promise.
    const std::string address(url);
    if (SDL_OpenURL(address.c_str()) == 0) return true;
    Engine::Log::Warning("Cannot open address: " + address + " (" + SDL_GetError() + ")");
    return false;
}

bool RecordedUrlOpener::OpenUrl(std::string_view url) {
    mAsked.emplace_back(url);
    if (!mSystem) {
        Engine::Log::Info("Open address (recorded, not opened): " + std::string(url));
        return true;
    }
    return mSystem->OpenUrl(url);
}

} // namespace Frostrun::Platform
