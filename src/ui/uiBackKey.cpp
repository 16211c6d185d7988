/*
 * Turns the back key into one configurable application command, with a listener that is registered
 * on enable and removed on disable.
 */
#include "ui/uiBackKey.h"

#include "engine/core/Log.h"
#include "engine/resources/Json.h"
#include "engine/ui/UiSystem.h"
#include "ui/ScreenCommand.h"

namespace Frostrun {

void uiBackKey::ReadFields(const Engine::Json& fields) {
    const std::string name = Engine::JsonReader::GetString(fields, "command", "Back");
    // An unknown name leaves Command at its previous value.
    if (std::optional<AppCommand> command = ParseAppCommand(name)) Command = *command;
    else Engine::Log::Warning("uiBackKey: unknown command " + name);
}

void uiBackKey::OnEnable() {
    Engine::UiSystem* ui = Engine::UiSystem::Current();
    if (!ui || mListener != 0) return;
    // Copied into the listener, so a later change to Command counts only from the next enable.
    const AppCommand command = Command;
    mListener = ui->Events().AddBackListener([command] {
        ScreenCommand::Send(command);
        return true;
    });
}

void uiBackKey::OnDisable() {
    Engine::UiSystem* ui = Engine::UiSystem::Current();
    if (ui && mListener != 0) ui->Events().RemoveBackListener(mListener);
    // Cleared even without a UI system; otherwise the next OnEnable would take the listener as
    // still registered.
    mListener = 0;
}

} // namespace Frostrun
