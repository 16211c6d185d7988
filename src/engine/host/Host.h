// What the frame loop needs from the program around it: events in, a finished
// frame out. The desktop build implements it with SDL, tests and tools headless.
#pragma once

#include <cstdint>
#include <vector>

namespace Engine {

class Runtime;

class Host {
public:
    virtual ~Host() = default;
    // Input and window events for this frame (may call Runtime::RequestQuit, Suspend, Resume).
    virtual void PollEvents(Runtime& runtime) = 0;
    // Draws and shows the frame.
    virtual void Present() = 0;
    virtual bool IsHeadless() const = 0;
    // The frame drawn last, read back (rows top to bottom); false where nothing can be read.
    virtual bool CaptureFrame(std::vector<std::uint8_t>& rgba, int& width, int& height) {
        (void)rgba, (void)width, (void)height;
        return false;
    }
};

} // namespace Engine
