// AppMain's operations on the run's screens: the first-time hints and the
// tutorial dialog the course's triggers ask for.
#include "app/AppMain.h"

#include "app/RunScreens.h"
#include "engine/core/Scene.h"
#include "progression/SimpleGameTimer.h"
#include "ui/uiBASE.h"
#include "ui/uiFTUE.h"
#include "ui/uiHUD.h"
#include "ui/uiTutorialDialog.h"

namespace Frostrun {

// The canvas is found by name on each call. Null means there is no canvas or it carries no
// RunScreens, and callers then skip their screen work.
RunScreens* AppMain::Screens() const {
    Engine::GameObject* canvas = gameObject()->GetScene().Find(uiBASE::UI_CANVAS_NAME);
    return canvas ? canvas->GetComponent<RunScreens>() : nullptr;
}

// Each part is optional: without the overlay the text still pops up, and without the HUD the
// animation still plays. ftueAnim is cast unchecked, so it must be a value of
// uiFTUE::ftueAnimation.
void AppMain::DisplayFTUE(int ftueAnim, std::string_view locTextKey, float duration) {
    RunScreens* screens = Screens();
    if (uiFTUE* overlay = screens ? screens->FTUEOverlay() : nullptr) {
        overlay->gameObject()->SetActive(true);
        overlay->PlayAnimation(static_cast<uiFTUE::ftueAnimation>(ftueAnim));
    }
    if (uiHUD* hud = screens ? screens->HUD() : nullptr)
        hud->TriggerPopUpText(GetLocString(locTextKey), uiBASE::TextStyle::Simple, duration);
    // The timer runs for the same duration as the text. onCompleteTimerFTUE undoes what was
    // switched on above.
    if (ftueTimer) ftueTimer->StartTimer(duration);
}

void AppMain::onCompleteTimerFTUE() {
    RunScreens* screens = Screens();
    uiFTUE* overlay = screens ? screens->FTUEOverlay() : nullptr;
    if (!overlay) return;
    // The animation is set to NONE while the overlay is still active, and only then is the object
    // switched off.
    overlay->PlayAnimation(uiFTUE::ftueAnimation::NONE);
    overlay->gameObject()->SetActive(false);
}

void AppMain::DisplayTutorialDialog(std::string_view messagelLocID, std::string_view imageResourcePath,
                                    std::string_view buttonLabelLocID) {
    // The command goes first: from Game its edge runs cbTutorialShow, which pauses and shows the
    // dialog. The texts are filled in afterwards, and Refresh has to come last to pick them up.
    TriggerAppState(Command::Tutorial, true);
    RunScreens* screens = Screens();
    uiTutorialDialog* dialog = screens ? screens->TutorialDialog() : nullptr;
    if (!dialog) return;
    dialog->TutorialTextLocID = messagelLocID;
    dialog->ImageResourcePath = imageResourcePath;
    dialog->ButtonLabelLocID = buttonLabelLocID;
    dialog->Refresh();
}

} // namespace Frostrun
