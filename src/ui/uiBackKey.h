// The device's back key (Escape, a pad's Start) on a screen: while the screen's
// object is active the key sends its command (the HUD pauses, the pause menu
// resumes). The newest screen shown takes the key first.
//
// Template fields: "command" (an AppCommand name, e.g. "Pause").
#pragma once

#include "engine/core/Component.h"
#include "toolbox/AppState.h"

namespace Frostrun {

class uiBackKey : public Engine::Component {
public:
    void ReadFields(const Engine::Json& fields) override;
    void OnEnable() override;
    void OnDisable() override;

    AppCommand Command = AppCommand::Back;

private:
    int mListener = 0; // 0: none registered
};

} // namespace Frostrun
