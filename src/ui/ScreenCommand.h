// How the run's screens send the screen state machine a command (through the
// application controller's TriggerAppState, with the forward click) and play
// an interface sound (the controller's sound bank). Tools and tests that run
// screens without a controller set their own sink and sound bank.
#pragma once

#include <functional>

#include "audio/SoundBank.h"
#include "toolbox/AppState.h"

namespace Frostrun {

class ScreenCommand {
public:
    using Sink = std::function<void(AppCommand)>;

    // To the sink when one is set, else to AppMain::global (with sound); nowhere without either.
    static void Send(AppCommand command);
    // Empty: back to the controller.
    static void SetSink(Sink sink);

    // Through the set sound bank, else the controller's; silent without either.
    static void PlaySound(SoundBank::SoundFX sfx);
    static void SetSoundBank(SoundBank* bank); // null: back to the controller's
};

} // namespace Frostrun
