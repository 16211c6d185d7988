// A screen's hold on the device's back key: while listening, the key runs the
// screen's action before anything shown earlier (the newest listener wins).
#pragma once

#include <functional>
#include <utility>

#include "engine/ui/UiSystem.h"

namespace Frostrun {

class BackKeyHook {
public:
    BackKeyHook() = default;
    BackKeyHook(const BackKeyHook&) = delete;
    BackKeyHook& operator=(const BackKeyHook&) = delete;
    ~BackKeyHook() { Stop(); }

    // Takes the key (once; a second call keeps the first action). No UI system: nothing.
    void Listen(std::function<void()> action) {
        Engine::UiSystem* ui = Engine::UiSystem::Current();
        if (!ui || mListener != 0) return;
        mUi = ui;
        mListener = ui->Events().AddBackListener([action = std::move(action)] {
            action();
            return true;
        });
    }
    void Stop() {
        if (mListener != 0 && mUi && mUi == Engine::UiSystem::Current()) mUi->Events().RemoveBackListener(mListener);
        mListener = 0;
        mUi = nullptr;
    }
    bool IsListening() const { return mListener != 0; }

private:
    Engine::UiSystem* mUi = nullptr; // the system listened on; null while not listening
    int mListener = 0;               // 0: none registered
};

} // namespace Frostrun
