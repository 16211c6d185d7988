/*
 * Owns the SDL window, its OpenGL 3.3 context, the renderer and the open game controllers, and
 * feeds SDL's events to the game. Open has to succeed first; Present then draws and shows a scene,
 * and PollEvents is meant to run every frame. PollEvents handles quitting, suspending, resizing
 * and the F11 and F12 presses itself and passes other input to RouteInput, which translates it for
 * the current Engine::Input. Suspend and resume share one flag, mbSuspended, so the runtime gets
 * them in turn. Close undoes Open and also clears up after an Open that failed halfway.
 */
#include "platform/DesktopWindow.h"

#include <SDL.h>

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <ctime>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/input/Input.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextureStore.h"
#include "platform/DeviceInfo.h"

namespace Frostrun::Platform {

DesktopWindow::DesktopWindow() = default;

DesktopWindow::~DesktopWindow() { Close(); }

// "1280x720" splits at the x into 1280 and 720. Both parts must be used up entirely: in
// "1280x720x2" the second number stops at the next x, so the text is refused. On false, width and
// height keep their old values.
bool DesktopWindow::ParseWindowSize(std::string_view text, int& width, int& height) {
    std::size_t x = text.find_first_of("xX");
    if (x == std::string_view::npos) return false;
    int w = 0, h = 0;
    std::string_view ws = text.substr(0, x), hs = text.substr(x + 1);
    auto [wEnd, wError] = std::from_chars(ws.data(), ws.data() + ws.size(), w);
    auto [hEnd, hError] = std::from_chars(hs.data(), hs.data() + hs.size(), h);
    if (wError != std::errc() || hError != std::errc() || wEnd != ws.data() + ws.size() ||
        hEnd != hs.data() + hs.size() || ws.empty() || hs.empty())
        return false;
    // Both bounds are inclusive, so 64x64 and 16384x16384 still pass.
    if (w < 64 || h < 64 || w > 16384 || h > 16384) return false;
    width = w;
    height = h;
    return true;
}

// Builds up in the order subsystem, window, context, renderer, since each needs the one before. A
// failure in these fills error and returns false with the earlier steps undone; missing vsync,
// display density or controller support does not stop the window from opening.
bool DesktopWindow::Open(int width, int height, const std::string& title, std::string& error, bool bHidden) {
    // Full screen losing focus minimises, so focus loss reaches suspend through the minimise event.
    SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "1");
    // The game pauses itself on suspend; SDL must not block the event loop while in the background.
    SDL_SetHint(SDL_HINT_ANDROID_BLOCK_ON_PAUSE, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        error = std::string("cannot start video: ") + SDL_GetError();
        return false;
    }
    // SDL reads these attributes when it creates the window and the context, so they must be set
    // before both.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);

    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (bHidden) flags |= SDL_WINDOW_HIDDEN;
    mWindow = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height, flags);
    if (!mWindow) {
        error = std::string("cannot open the window: ") + SDL_GetError();
        // Undone by hand, because Close quits the video subsystem only when there is a window.
        // Later failures can leave everything to Close.
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        return false;
    }
    mContext = SDL_GL_CreateContext(mWindow);
    if (!mContext) {
        error = std::string("cannot make an OpenGL 3.3 context: ") + SDL_GetError();
        Close();
        return false;
    }
    SDL_GL_MakeCurrent(mWindow, static_cast<SDL_GLContext>(mContext));
    // Vsync where the driver has it; Xvfb refuses harmlessly and the frame clock's cap holds the rate.
    if (SDL_GL_SetSwapInterval(1) != 0) Engine::Log::Info("Window: vsync not available");
    // The renderer comes after the context has been made current, as GL calls need one.
    mRenderer = Engine::Renderer::CreateGl();
    if (!mRenderer) {
        error = "cannot draw with this OpenGL context";
        Close();
        return false;
    }
    Engine::TextureStore::SetCurrent(&mRenderer->Textures());

    float ddpi = 0;
    // Writing the test as !(ddpi > 0) also catches a NaN, which ddpi <= 0 would let through.
    if (SDL_GetDisplayDPI(SDL_GetWindowDisplayIndex(mWindow), &ddpi, nullptr, nullptr) != 0 || !(ddpi > 0)) {
        // A desktop display that tells no density is taken as a plain monitor, not a phone.
        Engine::Log::Info("Window: the display reports no density, using a desktop monitor's");
        ddpi = DeviceInfo::NOMINAL_DPI;
    }
    // The window size is only a starting value. DrawableSize replaces it with real pixels, which
    // on a high-density display can be more: a 1280x720 window may have 2560x1440 of them.
    int pw = width, ph = height;
    DrawableSize(pw, ph);
    DeviceInfo::Current().SetScreen(pw, ph, ddpi);

    // SDL starts with text input on; it stays off until an input field is selected.
    SDL_StopTextInput();
    // Pads are optional: without them the keyboard still plays. Connected pads arrive as added events.
    mbPadsStarted = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
    if (!mbPadsStarted) Engine::Log::Warning(std::string("Input: game controllers are not available: ") + SDL_GetError());
    return true;
}

// Can run more than once and on a half-opened window: each handle is tested before it is released
// and cleared afterwards. Each ClosePad call removes the last entry, so the loop ends, and the
// controllers are closed before their subsystem quits.
void DesktopWindow::Close() {
    while (!mPads.empty()) ClosePad(mPads.back().instanceId);
    if (mbPadsStarted) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    mbPadsStarted = false;
    // The renderer frees GL objects, so it goes while its context is still current.
    mRenderer.reset();
    if (mContext) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(mContext));
    mContext = nullptr;
    // A window means that Open's video start still stands, so the two are undone together.
    if (mWindow) {
        SDL_DestroyWindow(mWindow);
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    }
    mWindow = nullptr;
    mbFullscreen = false;
}

// Without a window the arguments stay as they were, which is why callers fill in a fallback first.
void DesktopWindow::DrawableSize(int& width, int& height) const {
    if (mWindow) SDL_GL_GetDrawableSize(mWindow, &width, &height);
}

void DesktopWindow::SetVsync(bool bOn) {
    if (mContext && SDL_GL_SetSwapInterval(bOn ? 1 : 0) != 0) Engine::Log::Info("Window: vsync not available");
}

// Uses the desktop's own resolution instead of switching the display mode.
void DesktopWindow::SetFullscreen(bool bFullscreen) {
    if (!mWindow) return;
    if (SDL_SetWindowFullscreen(mWindow, bFullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
        Engine::Log::Warning(std::string("Window: full screen could not be changed: ") + SDL_GetError());
        return;
    }
    // Recorded only after SDL agreed, so that the next F11 toggles from the state the window is
    // really in.
    mbFullscreen = bFullscreen;
}

// Empties SDL's queue, then brings SDL's text input into line with what the UI wants. runtime is
// told about quitting, suspending and resuming; input goes to Engine::Input instead.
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
        case SDL_KEYDOWN:
            if (event.key.keysym.sym == SDLK_F11) {
                // Holding the key sends repeats; ignoring them makes one press toggle once.
                if (!event.key.repeat) SetFullscreen(!mbFullscreen);
            } else if (event.key.keysym.sym == SDLK_F12) {
                if (!event.key.repeat) TakeScreenshot();
            } else {
                RouteInput(event);
            }
            break;
        case SDL_WINDOWEVENT:
            // Minimising or losing focus suspends (a run pauses, settings are saved),
            // as a phone sending the game to the background would; whichever comes
            // first counts, and restoring or regaining focus resumes.
            if ((event.window.event == SDL_WINDOWEVENT_MINIMIZED || event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) &&
                !mbSuspended) {
                // Minimising usually brings both a minimise and a focus-loss event. The first sets
                // the flag and the second finds it set, so Suspend runs once.
                mbSuspended = true;
                runtime.Suspend();
            } else if ((event.window.event == SDL_WINDOWEVENT_RESTORED ||
                        event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) &&
                       mbSuspended && !(SDL_GetWindowFlags(mWindow) & SDL_WINDOW_MINIMIZED)) {
                // Focus that returns while the window is still minimised does not get here; the
                // game stays suspended until a later restore or focus event finds the window up.
                mbSuspended = false;
                runtime.Resume();
            } else if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
                // The event carries the size in window units, while the renderer and DeviceInfo
                // work in pixels, so DrawableSize overwrites both values. The density found in
                // Open is kept.
                int pw = event.window.data1, ph = event.window.data2;
                DrawableSize(pw, ph);
                DeviceInfo::Current().SetScreen(pw, ph, DeviceInfo::Current().Dpi());
            } else if (event.window.event == SDL_WINDOWEVENT_LEAVE) {
                // No other window event may be passed on, because RouteInput takes any it gets as
                // the mouse having left.
                RouteInput(event);
            }
            break;
        default: RouteInput(event); break;
        }
    }
    // Selection changes during the frame; following it here keeps the on-screen
    // keyboard / IME state at most one frame behind the UI.
    Engine::Input* input = Engine::Input::Current();
    // Comparing with SDL's own state means start and stop are called only on a change, not every
    // frame. Without a current Input, text input is switched off.
    bool bWantText = input && input->WantsTextInput();
    if (bWantText != (SDL_IsTextInputActive() == SDL_TRUE)) {
        if (bWantText) SDL_StartTextInput();
        else SDL_StopTextInput();
    }
}

// Hands one event to the current Input, or drops it when there is none. Mouse and finger positions
// are turned into drawable pixels on the way, so the UI sees one coordinate system whatever the
// display's scale.
void DesktopWindow::RouteInput(const SDL_Event& event) {
    Engine::Input* input = Engine::Input::Current();
    if (!input) return;
    int windowW = 0, windowH = 0, drawW = 0, drawH = 0;
    // Called only by the pointer cases, so keys and controller events do not query the sizes.
    // Mouse positions come in window units and need both sizes; finger positions come as fractions
    // from 0 to 1 and need just the drawable one.
    auto sizes = [&] {
        SDL_GetWindowSize(mWindow, &windowW, &windowH);
        DrawableSize(drawW, drawH);
    };
    switch (event.type) {
    case SDL_KEYDOWN: input->KeyDown(event.key.keysym.sym, event.key.repeat != 0); break;
    case SDL_KEYUP: input->KeyUp(event.key.keysym.sym); break;
    case SDL_TEXTINPUT: input->TextInput(event.text.text); break;
    case SDL_WINDOWEVENT: input->PointerExit(Engine::Input::MOUSE_POINTER_ID); break; // the mouse left the window
    // Touch screens also send made-up mouse events, and mice made-up touches: one of each is dropped.
    case SDL_MOUSEMOTION:
        if (event.motion.which == SDL_TOUCH_MOUSEID) break;
        sizes();
        {
            Engine::Vec2 p = Engine::Input::WindowPointToPixels(static_cast<float>(event.motion.x),
                                                                static_cast<float>(event.motion.y), windowW, windowH,
                                                                drawW, drawH);
            input->PointerMove(Engine::Input::MOUSE_POINTER_ID, p.x, p.y);
        }
        break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        // Only the left button acts as a pointer; the others are ignored.
        if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT) break;
        sizes();
        {
            Engine::Vec2 p = Engine::Input::WindowPointToPixels(static_cast<float>(event.button.x),
                                                                static_cast<float>(event.button.y), windowW, windowH,
                                                                drawW, drawH);
            if (event.type == SDL_MOUSEBUTTONDOWN) input->PointerDown(Engine::Input::MOUSE_POINTER_ID, p.x, p.y);
            else input->PointerUp(Engine::Input::MOUSE_POINTER_ID, p.x, p.y);
        }
        break;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP:
        if (event.tfinger.touchId == SDL_MOUSE_TOUCHID) break;
        sizes();
        {
            Engine::Vec2 p = Engine::Input::FingerToPixels(event.tfinger.x, event.tfinger.y, drawW, drawH);
            // The finger's own id serves as pointer id, so several fingers are followed
            // separately.
            std::int64_t id = event.tfinger.fingerId;
            if (event.type == SDL_FINGERDOWN) input->PointerDown(id, p.x, p.y);
            else if (event.type == SDL_FINGERMOTION) input->PointerMove(id, p.x, p.y);
            else {
                input->PointerUp(id, p.x, p.y);
                input->PointerExit(id); // a lifted finger hovers nothing
            }
        }
        break;
    // The two events number pads differently: added gives a device index, which is what opening
    // takes, while removed gives the instance id stored in mPads.
    case SDL_CONTROLLERDEVICEADDED: OpenPad(event.cdevice.which); break;
    case SDL_CONTROLLERDEVICEREMOVED: ClosePad(event.cdevice.which); break;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP: {
        Engine::PadControl control;
        // Face buttons are mapped by position, so SDL's A is South whatever is printed on the pad.
        // Buttons not listed return without reaching the Input.
        switch (event.cbutton.button) {
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT: control = Engine::PadControl::DPadLeft; break;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: control = Engine::PadControl::DPadRight; break;
        case SDL_CONTROLLER_BUTTON_DPAD_UP: control = Engine::PadControl::DPadUp; break;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN: control = Engine::PadControl::DPadDown; break;
        case SDL_CONTROLLER_BUTTON_A: control = Engine::PadControl::South; break;
        case SDL_CONTROLLER_BUTTON_B: control = Engine::PadControl::East; break;
        case SDL_CONTROLLER_BUTTON_X: control = Engine::PadControl::West; break;
        case SDL_CONTROLLER_BUTTON_Y: control = Engine::PadControl::North; break;
        case SDL_CONTROLLER_BUTTON_BACK: control = Engine::PadControl::Back; break;
        case SDL_CONTROLLER_BUTTON_START: control = Engine::PadControl::Start; break;
        case SDL_CONTROLLER_BUTTON_LEFTSHOULDER: control = Engine::PadControl::LeftShoulder; break;
        case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER: control = Engine::PadControl::RightShoulder; break;
        default: return;
        }
        input->PadButton(event.cbutton.which, control, event.type == SDL_CONTROLLERBUTTONDOWN);
        break;
    }
    case SDL_CONTROLLERAXISMOTION:
        if (event.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX || event.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY) {
            // The raw range is lopsided, -32768 to 32767. Dividing by 32767 gives exactly 1 at one
            // end but about -1.00003 at the other, which the max brings back to -1.
            float value = std::max(-1.0f, static_cast<float>(event.caxis.value) / 32767.0f);
            input->PadStick(event.caxis.which,
                            event.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX ? Engine::PadAxis::LeftX : Engine::PadAxis::LeftY,
                            value);
        }
        break;
    default: break;
    }
}

void DesktopWindow::OpenPad(int deviceIndex) {
    SDL_GameController* controller = SDL_GameControllerOpen(deviceIndex);
    if (!controller) {
        Engine::Log::Warning(std::string("Input: a game controller could not be opened: ") + SDL_GetError());
        return;
    }
    // The instance id stays with a pad while it is connected, whereas device indices can shift as
    // others come and go, so the id is what is stored and reported.
    int instanceId = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller));
    for (const Pad& pad : mPads) {
        // Pads present at start-up can be announced twice; SDL counts opens, so close the extra one.
        if (pad.instanceId == instanceId) {
            SDL_GameControllerClose(controller);
            return;
        }
    }
    mPads.push_back({.instanceId = instanceId, .controller = controller});
    // Reported after the duplicate check, so the Input hears of each opened pad once.
    if (Engine::Input* input = Engine::Input::Current()) input->PadAdded(instanceId);
}

void DesktopWindow::ClosePad(int instanceId) {
    for (std::size_t i = 0; i < mPads.size(); ++i) {
        if (mPads[i].instanceId != instanceId) continue;
        SDL_GameControllerClose(static_cast<SDL_GameController*>(mPads[i].controller));
        mPads.erase(mPads.begin() + static_cast<std::ptrdiff_t>(i));
        // Ids are unique in mPads, so the search can stop here, before the erase would make the
        // loop skip an entry.
        break;
    }
    // Sent even when the id was not in the list, for instance for a pad that could not be opened.
    if (Engine::Input* input = Engine::Input::Current()) input->PadRemoved(instanceId);
}

// Asks the renderer for a picture named like "screenshots/frostrun-20261224-085212-1.png", in
// local time. The running count at the end keeps two pictures taken within the same second apart.
void DesktopWindow::TakeScreenshot() {
    if (!mRenderer) return;
    char stamp[32] = {};
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    std::string folder = mScreenshotFolder.empty() ? std::string("screenshots") : mScreenshotFolder + "/screenshots";
    mRenderer->RequestScreenshot(folder + "/frostrun-" + stamp + "-" + std::to_string(++mScreenshotCount) + ".png");
}

// Does nothing until Open has made a window and a renderer. The drawable size is asked for on each
// call, so a resize takes effect in the next frame drawn.
void DesktopWindow::Present(const Engine::Scene* scene) {
    if (!mWindow || !mRenderer) return;
    int width = 0, height = 0;
    DrawableSize(width, height);
    mRenderer->Render(scene, width, height);
    // Shows the finished back buffer; with vsync on, this call may wait for the display.
    SDL_GL_SwapWindow(mWindow);
}

} // namespace Frostrun::Platform
