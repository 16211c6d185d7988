#include "platform/DesktopWindow.h"

#include <SDL.h>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "platform/DeviceInfo.h"

namespace Frostrun::Platform {

DesktopWindow::~DesktopWindow() { Close(); }

bool DesktopWindow::Open(int width, int height, const std::string& title, std::string& error) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        error = std::string("cannot start video: ") + SDL_GetError();
        return false;
    }
    mWindow = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                               SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!mWindow) {
        error = std::string("cannot open the window: ") + SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        return false;
    }
    mRenderer = SDL_CreateRenderer(mWindow, -1, SDL_RENDERER_PRESENTVSYNC);
    if (!mRenderer) mRenderer = SDL_CreateRenderer(mWindow, -1, SDL_RENDERER_SOFTWARE);

    float ddpi = 0;
    if (SDL_GetDisplayDPI(SDL_GetWindowDisplayIndex(mWindow), &ddpi, nullptr, nullptr) != 0) ddpi = 0;
    int pw = width, ph = height;
    SDL_GetWindowSizeInPixels(mWindow, &pw, &ph);
    DeviceInfo::Current().SetScreen(pw, ph, ddpi);
    return true;
}

void DesktopWindow::Close() {
    if (mRenderer) SDL_DestroyRenderer(mRenderer);
    if (mWindow) {
        SDL_DestroyWindow(mWindow);
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    }
    mRenderer = nullptr;
    mWindow = nullptr;
}

void DesktopWindow::PollEvents(Engine::Runtime& runtime) {
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        switch (event.type) {
        case SDL_QUIT:
        case SDL_APP_TERMINATING: runtime.RequestQuit(); break;
        case SDL_APP_WILLENTERBACKGROUND:
            if (!mbSuspended) { mbSuspended = true; runtime.Suspend(); }
            break;
        case SDL_APP_DIDENTERFOREGROUND:
            if (mbSuspended) { mbSuspended = false; runtime.Resume(); }
            break;
        case SDL_WINDOWEVENT:
            if (event.window.event == SDL_WINDOWEVENT_MINIMIZED && !mbSuspended) {
                mbSuspended = true;
                runtime.Suspend();
            } else if (event.window.event == SDL_WINDOWEVENT_RESTORED && mbSuspended) {
                mbSuspended = false;
                runtime.Resume();
            } else if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
                int pw = event.window.data1, ph = event.window.data2;
                SDL_GetWindowSizeInPixels(mWindow, &pw, &ph);
                DeviceInfo::Current().SetScreen(pw, ph, DeviceInfo::Current().Dpi());
            }
            break;
        default: break;
        }
    }
}

void DesktopWindow::Present() {
    if (!mRenderer) return;
    SDL_SetRenderDrawColor(mRenderer, 214, 232, 245, 255); // morning snow
    SDL_RenderClear(mRenderer);
    SDL_RenderPresent(mRenderer);
}

} // namespace Frostrun::Platform
