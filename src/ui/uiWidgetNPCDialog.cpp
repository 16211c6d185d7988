/*
 * Fills the bubble, shows it and closes it again. A trigger writes both texts, opens the group,
 * starts the slide, the timer and the cheer, and picks which spectator shows; the timer's callback
 * or a cancel hides the group. The references declared in the constructor are resolved in Awake
 * and checked for null before use, so a layout may lack any of them.
 */
#include "ui/uiWidgetNPCDialog.h"

#include "engine/audio/AudioSource.h"
#include "engine/ui/UiText.h"
#include "progression/SimpleGameTimer.h"
#include "run/GameWorld.h"
#include "ui/TransitionIn.h"

namespace Frostrun {

uiWidgetNPCDialog::uiWidgetNPCDialog() {
    mRefs.Declare("textName", textName);
    mRefs.Declare("textScore", textScore);
    mRefs.DeclareObject("panelGroup", panelGroup);
    mRefs.DeclareObject("speechPanelBk", speechPanelBk);
    mRefs.DeclareObject("npc1", npc1);
    mRefs.DeclareObject("npc2", npc2);
}

void uiWidgetNPCDialog::ReadFields(const Engine::Json& fields) {
    mRefs.Read(fields);
    Duration = Engine::JsonReader::GetFloat(fields, "Duration", Duration);
}

void uiWidgetNPCDialog::Awake() {
    mRefs.Resolve(*this);
    _transitionIn = GetComponent<TransitionIn>();
    _audioSource = GetComponent<Engine::AudioSource>();
}

void uiWidgetNPCDialog::Start() { EnsureTimer(); }

void uiWidgetNPCDialog::EnsureTimer() {
    // Start and a trigger both come here in either order; the null check keeps it to one timer and
    // one callback.
    if (!_timer) _timer = SimpleGameTimer::CreateComponentAndRegisterCallback(*gameObject(), [this] { TimerDone(); });
}

void uiWidgetNPCDialog::TriggerDialogMessage(std::string_view name, std::string_view score) {
    if (mGameWorld && mGameWorld->IsGameOver()) return;
    if (speechPanelBk) speechPanelBk->SetActive(!name.empty());
    if (textName) textName->SetText(name);
    if (textScore) textScore->SetText(score);
    if (panelGroup) panelGroup->SetActive(true);
    if (_transitionIn) _transitionIn->StartTween();
    // A bubble asked for before the first frame still gets its timer.
    EnsureTimer();
    _timer->StartTimer(Duration);
    if (_audioSource) _audioSource->Play();
    // Asked anew for each message. Without a query the answer is false, which shows npc2.
    const bool bMirrored = mIsMirrored && mIsMirrored();
    if (npc1) npc1->SetActive(bMirrored);
    if (npc2) npc2->SetActive(!bMirrored);
}

void uiWidgetNPCDialog::TimerDone() {
    if (panelGroup) panelGroup->SetActive(false);
}

void uiWidgetNPCDialog::CancelDialogMessage() {
    // Works before any message too: the timer is made by Start or the first trigger, so it may
    // still be null.
    if (_transitionIn) _transitionIn->StopTween();
    if (_timer) _timer->CancelTimer();
    if (panelGroup) panelGroup->SetActive(false);
}

bool uiWidgetNPCDialog::IsShowing() const { return panelGroup && panelGroup->ActiveInHierarchy(); }

} // namespace Frostrun
