// Opens a web or store address in the system (the browser, the store). The
// options screen and cross-promotion use it; SdlUrlOpener is the desktop one.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace Frostrun::Platform {

class UrlOpener {
public:
    virtual ~UrlOpener() = default;
    // False when the system refused; the reason is logged.
    virtual bool OpenUrl(std::string_view url) = 0;
};

// SDL_OpenURL: the desktop's default browser or handler. SDL starts the
// handler (xdg-open) by fork and exec with the address as one argument; no
// shell ever reads it.
class SdlUrlOpener : public UrlOpener {
public:
    bool OpenUrl(std::string_view url) override;
};

// Keeps every address the game asked for (automation checks them) and hands
// it to the system's opener; with none (headless runs) nothing opens and the
// ask counts as done.
class RecordedUrlOpener : public UrlOpener {
public:
    explicit RecordedUrlOpener(UrlOpener* system) : mSystem(system) {}
    bool OpenUrl(std::string_view url) override;
    const std::vector<std::string>& Asked() const { return mAsked; }

private:
    UrlOpener* mSystem; // null: record only
    std::vector<std::string> mAsked;
};

} // namespace Frostrun::Platform
