// Opens a web or store address in the system (the browser, the store). The
// options screen and cross-promotion use it; SdlUrlOpener is the desktop one.
#pragma once

#include <string_view>

namespace Frostrun::Platform {

class UrlOpener {
public:
    virtual ~UrlOpener() = default;
    // False when the system refused; the reason is logged.
    virtual bool OpenUrl(std::string_view url) = 0;
};

// SDL_OpenURL: the desktop's default browser or handler.
class SdlUrlOpener : public UrlOpener {
public:
    bool OpenUrl(std::string_view url) override;
};

} // namespace Frostrun::Platform
