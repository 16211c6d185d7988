/*
 * Shows the tagged pieces below one object and drops them from their resting places. Awake records
 * each piece's resting position by object id. PlayFX collects the pieces again, activates them and
 * starts each fall from the recorded position, so a replay does not begin where the last fall
 * ended. The animators follow, then the optional sound, at once or through a routine.
 */
#include "ui/uiWidgetAnimatedFX.h"

#include <vector>

#include "engine/animation/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/ui/RectTransform.h"
#include "ui/PanelMotion.h"

namespace Frostrun {

namespace {
// Walks depth first, a parent before its children, and never tests the root itself. A piece's
// position in this list is the index that varies its fall.
void Pieces(const Engine::GameObject& root, std::vector<Engine::GameObject*>& out) {
    for (Engine::GameObject* child : root.Children()) {
        if (child->CompareTag(uiWidgetAnimatedFX::CONFETTI_TAG)) out.push_back(child);
        Pieces(*child, out);
    }
}
} // namespace

uiWidgetAnimatedFX::uiWidgetAnimatedFX() { mRefs.Declare("sfx", sfx); }

void uiWidgetAnimatedFX::ReadFields(const Engine::Json& fields) {
    mRefs.Read(fields);
    sfxDelay = Engine::JsonReader::GetFloat(fields, "sfxDelay", sfxDelay);
    fallDistance = Engine::JsonReader::GetFloat(fields, "fallDistance", fallDistance);
    fallSeconds = Engine::JsonReader::GetFloat(fields, "fallSeconds", fallSeconds);
}

void uiWidgetAnimatedFX::Awake() {
    mRefs.Resolve(*this);
    std::vector<Engine::GameObject*> pieces;
    Pieces(*gameObject(), pieces);
    // A piece without a RectTransform gets no entry here, so PlayFX shows it but never makes it
    // fall.
    for (Engine::GameObject* piece : pieces)
        if (auto* rect = piece->GetComponent<Engine::RectTransform>()) mRest.emplace_back(piece->Id(), rect->AnchoredPosition());
}

void uiWidgetAnimatedFX::Fall(Engine::GameObject& piece, int index, const Engine::Vec2& rest) {
    // Each piece drifts a little to one side, the sides alternating, and some fall later.
    const float drift = ((index % 2) ? 1.0f : -1.0f) * static_cast<float>(40 + (index * 37) % 90);
    Engine::TweenSettings settings;
    // With the default 2.5 seconds, index 3 drifts 61 units to the positive side, falls for 2.375
    // seconds and starts 0.18 seconds late.
    settings.duration = fallSeconds * (0.8f + 0.05f * static_cast<float>(index % 5));
    settings.delay = 0.06f * static_cast<float>(index % 7);
    settings.ease = Engine::Ease::InQuad;
    settings.bUnscaledTime = true;
    settings.onComplete = [this, &piece] { piece.SetActive(false); };
    PanelMotion::Move(piece, {rest.x, rest.y, 0.0f}, {rest.x + drift, rest.y + fallDistance, 0.0f}, std::move(settings));
}

void uiWidgetAnimatedFX::Prepare() {
    Engine::GameObject& self = *gameObject();
    const bool bWasActive = self.ActiveSelf();
    self.SetActive(true); // Awake: the resting places
    mPieces.clear();
    Pieces(self, mPieces);
    self.GetComponentsInChildren<Engine::Animator>(mAnimators, true); // sizes the list for every play
    // clear keeps the vector's capacity, which is what PlayFX reuses.
    mAnimators.clear();
    for (Engine::GameObject* piece : mPieces) {
        const bool bPieceActive = piece->ActiveSelf();
        piece->SetActive(true); // the animator binds its children now
        piece->SetActive(bPieceActive);
    }
    self.SetActive(bWasActive);
}

void uiWidgetAnimatedFX::PlayFX() {
    gameObject()->SetActive(true);
    mPieces.clear();
    Pieces(*gameObject(), mPieces);
    for (std::size_t i = 0; i < mPieces.size(); ++i) {
        mPieces[i]->SetActive(true);
        // With no distance to fall the piece has still been shown; only the motion is skipped.
        if (!(fallDistance > 0.0f)) continue;
        for (const auto& [id, rest] : mRest)
            if (id == mPieces[i]->Id()) {
                Fall(*mPieces[i], static_cast<int>(i), rest);
                break;
            }
    }
    mAnimators.clear();
    gameObject()->GetComponentsInChildren<Engine::Animator>(mAnimators, false);
    for (Engine::Animator* animator : mAnimators)
        if (animator->HasState(ACTIVATE_STATE)) animator->Play(ACTIVATE_STATE, 0.0f);
    if (!sfx) return;
    // Without a delay the sound starts within this call and no routine is created.
    if (sfxDelay <= 0.0f) sfx->Play();
    else StartRoutine(PlaySoundLater());
}

Engine::Routine uiWidgetAnimatedFX::PlaySoundLater() {
    // Real time, like the unscaled falls, so sound and motion stay together when game time is
    // slowed or stopped.
    co_await Engine::WaitForSecondsRealtime(sfxDelay);
    // Checked again because sfx is a public field that may be cleared during the wait.
    if (sfx) sfx->Play();
}

void uiWidgetAnimatedFX::HideConfetti() {
    std::vector<Engine::GameObject*> pieces;
    Pieces(*gameObject(), pieces);
    for (Engine::GameObject* piece : pieces) {
        // Stopped before hiding: a fall left running could later hide the piece through its
        // onComplete after a new play had shown it.
        PanelMotion::Stop(*piece);
        piece->SetActive(false);
    }
}

int uiWidgetAnimatedFX::ShownPieceCount() const {
    std::vector<Engine::GameObject*> pieces;
    Pieces(*gameObject(), pieces);
    int shown = 0;
    // Counts by the whole hierarchy, so the result is 0 while the effect's own object is inactive.
    for (Engine::GameObject* piece : pieces) shown += piece->ActiveInHierarchy() ? 1 : 0;
    return shown;
}

} // namespace Frostrun
