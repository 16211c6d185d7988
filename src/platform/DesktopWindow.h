// The desktop game window (SDL2 + an OpenGL 3.3 core context) and the GL
// Renderer drawing into it: window events become the game's quit, suspend and
// resume; F11 toggles full screen, F12 saves a screenshot; keys, mouse, touch,
// text and game controllers go to Engine::Input::Current(). Used by GameApp; GL tests open it hidden.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

struct SDL_Window;
union SDL_Event;

namespace Engine {
class Renderer;
class Runtime;
class Scene;
} // namespace Engine

namespace Frostrun::Platform {

class DesktopWindow {
public:
    static constexpr int DEFAULT_WIDTH = 1280;
    static constexpr int DEFAULT_HEIGHT = 720;

    DesktopWindow();
    ~DesktopWindow();
    DesktopWindow(const DesktopWindow&) = delete;
    DesktopWindow& operator=(const DesktopWindow&) = delete;

    // Opens the window with its GL context (vsync on) and renderer. False (with `error`
    // set) when there is no display, SDL video cannot start or no GL 3.3 context can be made.
    // bHidden keeps it off screen (GL tests).
    bool Open(int width, int height, const std::string& title, std::string& error, bool bHidden = false);
    void Close();
    bool IsOpen() const { return mWindow != nullptr; }

    // Window and application events: close → quit, minimise / background →
    // suspend, restore / foreground → resume; F11 full screen, F12 screenshot.
    // Input events go to Engine::Input::Current() (none: they are dropped), and
    // system text input is on exactly while the UI has an input field selected.
    void PollEvents(Engine::Runtime& runtime);
    // Draws scene (null: the clear colour and the UI only) and shows the frame.
    void Present(const Engine::Scene* scene = nullptr);

    // The renderer of this window; null while closed. Owned by the window.
    Engine::Renderer* GetRenderer() const { return mRenderer.get(); }
    // Size in pixels of what is drawn (larger than the window size on high-DPI screens).
    void DrawableSize(int& width, int& height) const;
    // On by default; benchmarks turn it off to see the real frame time.
    void SetVsync(bool bOn);
    void SetFullscreen(bool bFullscreen);
    bool IsFullscreen() const { return mbFullscreen; }
    // F12 writes "screenshots/frostrun-<date>-<time>-<n>.png" under this folder (the data folder).
    void SetScreenshotFolder(std::string folder) { mScreenshotFolder = std::move(folder); }

    // "1280x720" → 1280, 720; false (width and height untouched) for anything else
    // or sizes outside 64..16384.
    static bool ParseWindowSize(std::string_view text, int& width, int& height);

private:
    struct Pad {
        int instanceId;
        void* controller; // SDL_GameController, open while listed
    };

    void TakeScreenshot();
    void RouteInput(const SDL_Event& event);
    void OpenPad(int deviceIndex);
    void ClosePad(int instanceId);

    SDL_Window* mWindow = nullptr;      // null: not open
    void* mContext = nullptr;           // SDL_GLContext; null: not open
    std::unique_ptr<Engine::Renderer> mRenderer; // null: not open
    std::string mScreenshotFolder;      // empty: F12 writes into the working folder
    int mScreenshotCount = 0;
    std::vector<Pad> mPads;             // open game controllers
    bool mbPadsStarted = false;         // the controller subsystem is running
    bool mbSuspended = false;
    bool mbFullscreen = false;
};

} // namespace Frostrun::Platform
