// The desktop game window (SDL2): window events become the game's quit,
// suspend and resume. Until the renderer arrives it clears to the snow colour.
#pragma once

#include <string>

struct SDL_Window;
struct SDL_Renderer;

namespace Engine { class Runtime; }

namespace Frostrun::Platform {

class DesktopWindow {
public:
    DesktopWindow() = default;
    ~DesktopWindow();
    DesktopWindow(const DesktopWindow&) = delete;
    DesktopWindow& operator=(const DesktopWindow&) = delete;

    // False (with `error` set) when there is no display or SDL video cannot start.
    bool Open(int width, int height, const std::string& title, std::string& error);
    void Close();
    bool IsOpen() const { return mWindow != nullptr; }

    // Window and application events: close → quit, minimise / background →
    // suspend, restore / foreground → resume.
    void PollEvents(Engine::Runtime& runtime);
    void Present();

private:
    SDL_Window* mWindow = nullptr;     // null: not open
    SDL_Renderer* mRenderer = nullptr; // null: present does nothing
    bool mbSuspended = false;
};

} // namespace Frostrun::Platform
