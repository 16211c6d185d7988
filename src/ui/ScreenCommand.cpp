/*
 * Routes commands and interface sounds to an override held in a function-local static when one is
 * set, otherwise to the application controller.
 */
#include "ui/ScreenCommand.h"

#include "app/AppMain.h"

namespace Frostrun {

namespace {
ScreenCommand::Sink& CurrentSink() {
    static ScreenCommand::Sink sink;
    return sink;
}
SoundBank*& CurrentBank() {
    static SoundBank* bank = nullptr;
    return bank;
}
} // namespace

void ScreenCommand::Send(AppCommand command) {
    if (const Sink& sink = CurrentSink()) {
        sink(command);
        return;
    }
    if (AppMain::global) AppMain::global->TriggerAppState(command, true);
}

void ScreenCommand::SetSink(Sink sink) { CurrentSink() = std::move(sink); }

void ScreenCommand::PlaySound(SoundBank::SoundFX sfx) {
    // A local copy: the controller's bank is fetched on each call and not stored as the override.
    SoundBank* bank = CurrentBank();
    if (!bank && AppMain::global) bank = AppMain::global->uiSoundBank();
    if (bank) bank->PlaySound(sfx);
}

void ScreenCommand::SetSoundBank(SoundBank* bank) { CurrentBank() = bank; }

} // namespace Frostrun
