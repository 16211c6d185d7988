/*
 * Stateless helpers that trim object and path names, convert between inches and pixels through one
 * density lookup, and turn GUID text into a Guid.
 */
#include "toolbox/GameUtils.h"

#include "engine/core/Log.h"
#include "platform/DeviceInfo.h"

namespace Frostrun {

namespace {

float CurrentDpi() {
    float dpi = Platform::DeviceInfo::Current().Dpi();
    if (dpi > 0.0f) return dpi;
    Engine::Log::Warning("Cannot determine DPI for current device");
    return GameUtils::FALLBACK_DPI;
}

} // namespace

std::string GameUtils::GetGameObjectBaseNameFromClone(std::string_view goName) {
    // Without a "(" the find gives npos and substr keeps the whole name.
    return std::string(goName.substr(0, goName.find('(')));
}

std::string GameUtils::RemoveDirectoryPath(std::string_view goName) {
    size_t slash = goName.rfind('/');
    // "a/b" gives "b", and a trailing slash gives an empty string.
    return std::string(slash == std::string_view::npos ? goName : goName.substr(slash + 1));
}

float GameUtils::InchesToPixels(float inches) { return CurrentDpi() * inches; }

float GameUtils::PixelsToInches(float pixels) { return pixels / CurrentDpi(); }

bool GameUtils::ValidGuid(const char* guidStr, Guid& guid) {
    // Cleared first, so both failing returns leave the zero GUID.
    guid = Guid();
    if (!guidStr) {
        Engine::Log::Error("ValidGuid received a null GUID text");
        return false;
    }
    std::optional<Guid> parsed = Guid::Parse(guidStr);
    if (!parsed) return false;
    guid = *parsed;
    return true;
}

} // namespace Frostrun
