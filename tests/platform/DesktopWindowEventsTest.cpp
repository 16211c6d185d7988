// Window events reach the game's suspend and resume. Skipped without a video driver.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "platform/DesktopWindow.h"

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#define FROSTRUN_IGNORE_GL_LEAKS 1 // Mesa keeps driver state for the life of the process
#endif

namespace {

void PushWindowEvent(Uint8 which) {
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    event.window.event = which;
    SDL_PushEvent(&event);
}

} // namespace

TEST(DesktopWindowEvents, FocusLossAndMinimiseSuspendOnceAndComingBackResumes) {
#ifdef FROSTRUN_IGNORE_GL_LEAKS
    __lsan_disable();
#endif
    Engine::Log::SetPrintToStderr(false);
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    Frostrun::Platform::DesktopWindow window;
    std::string error;
    if (!window.Open(320, 200, "events test", error, true)) {
        Engine::Log::SetPrintToStderr(true);
#ifdef FROSTRUN_IGNORE_GL_LEAKS
        __lsan_enable();
#endif
        GTEST_SKIP() << "no window here: " << error;
    }
    {
        Engine::Runtime runtime;
        window.PollEvents(runtime); // drain what the window sent at opening
        ASSERT_FALSE(runtime.IsSuspended());

        PushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
        PushWindowEvent(SDL_WINDOWEVENT_MINIMIZED); // the same trip to the background
        window.PollEvents(runtime);
        EXPECT_TRUE(runtime.IsSuspended());

        PushWindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
        window.PollEvents(runtime);
        EXPECT_FALSE(runtime.IsSuspended());

        PushWindowEvent(SDL_WINDOWEVENT_MINIMIZED);
        window.PollEvents(runtime);
        EXPECT_TRUE(runtime.IsSuspended());
        PushWindowEvent(SDL_WINDOWEVENT_RESTORED);
        window.PollEvents(runtime);
        EXPECT_FALSE(runtime.IsSuspended());
    }
    window.Close();
    Engine::Log::SetPrintToStderr(true);
#ifdef FROSTRUN_IGNORE_GL_LEAKS
    __lsan_enable();
#endif
}
