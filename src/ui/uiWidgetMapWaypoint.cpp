/*
 * Fills one level row and keeps its parts in step with its lock state and toggle. SetWaypointData
 * stores the data, writes the texts and hands over to SetState, which shows or hides the parts and
 * then redraws stars and highlight. Toggle changes arrive through a listener that refreshes the
 * highlight and, when turning on, raises OnClick and may play a sound. Both setters resolve the
 * references themselves, so a row can be filled before its Awake.
 */
#include "ui/uiWidgetMapWaypoint.h"

#include <algorithm>
#include <string>

#include "engine/ui/UiText.h"
#include "engine/ui/UiToggle.h"
#include "toolbox/LocalizationDatabase.h"
#include "ui/ScreenCommand.h"
#include "ui/ScreenServices.h"
#include "ui/textFieldSetColor.h"
#include "ui/uiWidgetWaypointStar.h"

namespace Frostrun {

namespace {
// Both overloads accept null, so a row whose template lacks a part needs no checks at the call
// sites.
void Show(Engine::GameObject* object, bool bShow) {
    if (object) object->SetActive(bShow);
}
void Show(Engine::UiText* text, bool bShow) {
    if (text) text->gameObject()->SetActive(bShow);
}
} // namespace

uiWidgetMapWaypoint::uiWidgetMapWaypoint() {
    mRefs.Declare("LabelField", LabelField);
    mRefs.DeclareObject("disabledBk", disabledBk);
    mRefs.DeclareObject("enabledBk", enabledBk);
    mRefs.DeclareObject("lockImage", lockImage);
    mRefs.Declare("star1", star1);
    mRefs.Declare("star2", star2);
    mRefs.Declare("star3", star3);
    mRefs.Declare("trophy", trophy);
    mRefs.DeclareObject("endlessIcon", endlessIcon);
    mRefs.Declare("txtName", txtName);
    mRefs.Declare("txtHighScore", txtHighScore);
    mRefs.Declare("txtHighScoreLabel", txtHighScoreLabel);
    mRefs.Declare("txtLockedMessage", txtLockedMessage);
    mRefs.DeclareObject("backgroundSelected", backgroundSelected);
    mRefs.DeclareObject("backgroundUnselected", backgroundUnselected);
    // Ticking is needed for a single Update, which lifts the initial silence and then turns
    // ticking off.
    SetTicks(Engine::Tick::Update);
}

void uiWidgetMapWaypoint::ReadFields(const Engine::Json& fields) { mRefs.Read(fields); }

void uiWidgetMapWaypoint::Awake() { ResolveReferences(); }

void uiWidgetMapWaypoint::ResolveReferences() {
    mRefs.Resolve(*this);
    // This runs on every SetWaypointData and SetState, but the listener may be added only once, or
    // one toggle change would raise OnClick several times. While no toggle is found the flag stays
    // false and the next call searches again.
    if (mbListening) return;
    _toggleComponent = GetComponent<Engine::UiToggle>();
    if (!_toggleComponent) _toggleComponent = gameObject()->GetComponentInChildren<Engine::UiToggle>(true);
    if (!_toggleComponent) return;
    mbListening = true;
    _toggleComponent->AddValueListener([this](bool bIsOn) { ToggleChanged(bIsOn); });
}

void uiWidgetMapWaypoint::Update() {
    supressSFX = false;
    SetTicks(Engine::Tick::None);
}

// ---- showing a level ----

void uiWidgetMapWaypoint::SetWaypointData(const MapWaypointData& data) {
    ResolveReferences();
    mWaypointData = data;
    if (LabelField) LabelField->SetText(std::to_string(data.ID));
    _numStars = data.NumStars();
    if (txtName) txtName->SetText(ScreenServices::GetLocString(data.DisplayName));
    // A score of 0 counts as no score: both the label and the number become empty.
    const bool bHighScore = data.HighScore > 0;
    if (txtHighScoreLabel)
        txtHighScoreLabel->SetText(bHighScore ? ScreenServices::GetLocString("ui_levelselect_highscore") : std::string());
    if (txtHighScore)
        txtHighScore->SetText(bHighScore ? Tinmoth::Toolbox::LocalizationDatabase::FormatNumber(data.HighScore)
                                         : std::string());
    if (txtLockedMessage) txtLockedMessage->SetText(ScreenServices::GetLocString("ui_levelselect_unlock_hint"));
    // Comes last because SetState reads the stored data and star count when it decides what to
    // show.
    SetState(data.Locked ? VisualState::Locked : VisualState::Active);
}

void uiWidgetMapWaypoint::SetState(VisualState state) {
    ResolveReferences();
    currentVisualState = state;
    const bool bLocked = state == VisualState::Locked;
    Show(lockImage, bLocked);
    Show(disabledBk, bLocked);
    Show(txtLockedMessage, bLocked);
    Show(enabledBk, !bLocked);
    // An empty best score leaves no bare label behind.
    const bool bHighScore = !bLocked && mWaypointData.HighScore > 0;
    Show(txtHighScore, bHighScore);
    Show(txtHighScoreLabel, bHighScore);
    if (txtName)
        if (auto* colour = txtName->GetComponent<textFieldSetColor>())
            colour->ChangeToColor(bLocked ? TextStateColor::StateColor::Disabled : TextStateColor::StateColor::Original);
    const bool bEndless = !bLocked && mWaypointData.IsEndless;
    // An unlocked row shows either its number or the endless icon; a locked row shows neither.
    Show(LabelField, !bLocked && !bEndless);
    Show(endlessIcon, bEndless);
    if (_toggleComponent) {
        // Switched off before RefreshHighlight below, which takes the selection from the toggle.
        if (bLocked) _toggleComponent->SetIsOn(false, false);
        _toggleComponent->SetInteractable(!bLocked);
    }
    RefreshStars();
    RefreshHighlight();
}

void uiWidgetMapWaypoint::SetNumStars(int stars) {
    // A count of 5 becomes 3 and -1 becomes 0.
    _numStars = std::clamp(stars, 0, 3);
    RefreshStars();
}

void uiWidgetMapWaypoint::RefreshStars() {
    using Star = uiWidgetWaypointStar::VisualState;
    const bool bLocked = currentVisualState == VisualState::Locked;
    uiWidgetWaypointStar* stars[] = {star1, star2, star3};
    // With two stars, star1 and star2 are filled and star3 is empty. A locked row disables all
    // three, whatever the count.
    for (int i = 0; i < 3; ++i)
        if (stars[i]) stars[i]->SetStarState(bLocked ? Star::Disabled : i < _numStars ? Star::Filled : Star::Empty);
    if (trophy) trophy->SetStarState(bLocked ? Star::Disabled : mWaypointData.HasTrophy ? Star::Filled : Star::Empty);
}

void uiWidgetMapWaypoint::RefreshHighlight() {
    const bool bLocked = currentVisualState == VisualState::Locked;
    _selected = _toggleComponent && _toggleComponent->IsOn();
    Show(backgroundSelected, _selected && !bLocked);
    Show(backgroundUnselected, !_selected && bLocked);
}

void uiWidgetMapWaypoint::ToggleChanged(bool bIsOn) {
    // Runs for both directions so that a row losing the selection also updates its background; the
    // rest is only for turning on.
    RefreshHighlight();
    if (!bIsOn) return;
    OnClick.Invoke();
    // The silence covers only the sound: OnClick has already been raised, even for a row selected
    // before its first Update.
    if (!supressSFX) ScreenCommand::PlaySound(SoundBank::SoundFX::UI_SELECT);
}

} // namespace Frostrun
