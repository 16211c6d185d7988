/*
 * Builds the services the menus use by copying the shared overrides and filling only the fields
 * left empty, so whatever was set in Current() wins. The preferences and the mixer have sources of
 * their own; the rest are fetched from the application controller or wrapped as lambdas that call
 * it.
 */
#include "ui/MenuServices.h"

#include "app/AppMain.h"
#include "engine/audio/AudioDevice.h"
#include "services/NotificationManager.h"
#include "toolbox/GameInit.h"
#include "toolbox/PlayerPrefUtils.h"

namespace Frostrun {

MenuServices& MenuServices::Current() {
    static MenuServices services;
    return services;
}

MenuServices MenuServices::Resolved() {
    // A copy: the defaults filled in below never reach Current(), so a later call looks them up
    // afresh.
    MenuServices s = Current();
    AppMain* main = AppMain::global;
    if (!s.prefs) s.prefs = PlayerPrefUtils::Prefs();
    if (!s.mixer)
        if (Engine::AudioDevice* audio = Engine::AudioDevice::Current()) s.mixer = &audio->Mixer();
    // Without a controller the fields below keep their overrides and may still be empty.
    if (!main) return s;
    if (!s.urlOpener) s.urlOpener = main->UrlOpener();
    if (!s.metrics) s.metrics = main->Metrics();
    // This lambda and those below hold the raw controller pointer, so the result must not be used
    // once the controller is gone.
    if (!s.resetGameData) s.resetGameData = [main] { main->ResetGameData(); };
    if (!s.setLowPowerMode) s.setLowPowerMode = [main](bool bOn) { main->SetLowPowerMode(bOn); };
    if (!s.clearNotifications)
        s.clearNotifications = [main] {
            if (Frostrun::NotificationManager* n = main->NotificationManager()) n->ClearNotifications();
        };
    if (!s.gameInitText)
        s.gameInitText = [main](std::string_view name) -> std::string {
            const Frostrun::GameInit* init = main->GameInit();
            const Engine::Json* value = init ? init->Values().Find(name) : nullptr;
            return value && value->is_string() ? value->get<std::string>() : std::string();
        };
    if (!s.sharing) s.sharing = main->Sharing();
    if (!s.captureFrame)
        s.captureFrame = [main](std::vector<std::uint8_t>& rgba, int& width, int& height) {
            return main->CaptureFrame(rgba, width, height);
        };
    if (!s.openLeaderBoard && main->CanOpenLeaderBoard()) s.openLeaderBoard = [main] { main->OpenLeaderBoard(); };
    if (!s.setTelemetry) s.setTelemetry = [main](bool bOn) { main->SetTelemetryEnabled(bOn); };
    if (!s.optionsFromRun)
        s.optionsFromRun = [main] { return main->StateMachine().CurrentState() == AppState::GameOptions; };
    if (!s.quitGame) s.quitGame = [main] { main->QuitGame(); };
    return s;
}

} // namespace Frostrun
