/*
 * Carries a pickup from touch to removal. Awake turns template paths into object ids and
 * subscribes to the messages that drive it. DoAction claims the touch, plays the sound, pays the
 * score, then removes the parent object through the run hooks, at once or after a pickup
 * animation. Reset undoes the claim, the hiding and any changed removal method, so the same object
 * can be used again; without it every later touch is ignored.
 */
#include "track/InteractableObject.h"

#include "engine/animation/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/routines/Routine.h"
#include "track/TrackRunHooks.h"

namespace Frostrun {

std::optional<PickupRemoveMethod> ParsePickupRemoveMethod(std::string_view name) {
    if (name == "REMOVE_FROM_STAGE") return PickupRemoveMethod::REMOVE_FROM_STAGE;
    if (name == "RECYCLE_OBJECT") return PickupRemoveMethod::RECYCLE_OBJECT;
    if (name == "HIDE_OBJECT") return PickupRemoveMethod::HIDE_OBJECT;
    if (name == "NONE") return PickupRemoveMethod::NONE;
    return std::nullopt;
}

void InteractableObject::ReadFields(const Engine::Json& fields) {
    using Engine::JsonReader;
    // Unlike the fields below that default to their current value, a missing name here means
    // RECYCLE_OBJECT. An unknown name only logs a warning and keeps the value already set.
    const std::string method = JsonReader::GetString(fields, "mDefaultRemoveType", "RECYCLE_OBJECT");
    if (auto parsed = ParsePickupRemoveMethod(method)) mDefaultRemoveType = *parsed;
    else Engine::Log::Warning("InteractableObject unknown mDefaultRemoveType: " + method);
    const std::string type = JsonReader::GetString(fields, "Type", "PICKUP_NONE");
    if (auto parsed = ParsePickupType(type)) Type = *parsed;
    else Engine::Log::Warning("InteractableObject unknown Type: " + type);
    SFXClip = JsonReader::GetString(fields, "SFXClip", SFXClip);
    sfxAudioPitch = JsonReader::GetFloat(fields, "sfxAudioPitch", sfxAudioPitch);
    RemoveTime = JsonReader::GetFloat(fields, "RemoveTime", RemoveTime);
    mAnimObjPath = JsonReader::GetString(fields, "AnimObj", mAnimObjPath);
    if (const Engine::Json* hide = JsonReader::Member(fields, "HideObjects")) {
        // A list in the template replaces the earlier paths instead of adding to them, and entries
        // that are not strings are skipped.
        mHidePaths.clear();
        JsonReader::ForEachChild(*hide, [&](const Engine::Json& path) {
            if (path.is_string()) mHidePaths.push_back(path.get<std::string>());
        });
    }
    mRemoveMethod = mDefaultRemoveType;
}

void InteractableObject::Awake() {
    mRemoveMethod = mDefaultRemoveType;
    mAudioSource = GetComponent<Engine::AudioSource>();
    mHideObjects.clear();
    // Ids are kept instead of pointers and resolved again at each use, so an object that no longer
    // resolves is simply passed over. Paths that resolve to nothing now are dropped.
    for (const std::string& path : mHidePaths)
        if (Engine::GameObject* o = ResolveReference(path)) mHideObjects.push_back(o->Id());
    if (!mAnimObjPath.empty())
        if (Engine::GameObject* o = ResolveReference(mAnimObjPath)) mAnimObj = o->Id();
    ListenMessage("DoAction", [this](const Engine::MessageArg&) { DoAction(); });
    ListenMessage("Reset", [this](const Engine::MessageArg&) { Reset(); });
    ListenMessage("PostInit", [this](const Engine::MessageArg&) { PostInit(); });
    ListenMessage("SetPickupType", [this](const Engine::MessageArg& arg) {
        const int m = arg.AsInt(-1);
        // Accepts 0 up to NONE, so NONE must stay the highest enumerator. The fallback of -1 falls
        // outside the range and changes nothing.
        if (m >= 0 && m <= static_cast<int>(PickupRemoveMethod::NONE)) SetPickupType(static_cast<PickupRemoveMethod>(m));
    });
    // Made and dropped unstarted: their frames wait in the routines' free list, so a
    // pickup mid-run takes one instead of allocating. Two each: other routines of the
    // same frame size take from that list too, and a row of coins animates at once.
    {
        Engine::Routine::FreshFrames fresh;
        Engine::Routine spare = AnimateThenRemove();
        Engine::Routine second = AnimateThenRemove();
    }
}

bool InteractableObject::Claim() {
    // Two rider colliders may touch it in one physics step; only the first pays.
    if (mbUsed) return false;
    // Set before any sound or payout, so a second DoAction stops at the check above until Reset
    // clears it.
    mbUsed = true;
    return true;
}

void InteractableObject::DoAction() {
    if (!Claim()) return;
    PlayAudio();
    RetrieveScore();
    AnimateAndRemoveObj();
}

std::string InteractableObject::ClipName(const std::string& reference) {
    constexpr std::string_view SYNTH = "synth:";
    // With position 0, rfind tests only the start of the string: "synth:coin" gives "coin", while
    // a name without the prefix comes back unchanged.
    if (reference.rfind(SYNTH, 0) == 0) return reference.substr(SYNTH.size());
    return reference;
}

void InteractableObject::PlayAudio() {
    if (SFXClip.empty()) return;
    if (mAudioSource) {
        // Loaded at the first play and kept for later ones; if loading gave null, the next play
        // tries again.
        if (!mClip) mClip = Engine::AudioSource::LoadClip(SFXClip);
        if (mClip && mAudioSource->Clip() != mClip) mAudioSource->SetClip(mClip);
        mAudioSource->Voice().SetPitch(sfxAudioPitch);
        mAudioSource->Play();
        return;
    }
    if (TrackRunHooks* hooks = RequireHooks()) hooks->PlaySharedSound(ClipName(SFXClip), sfxAudioPitch);
}

bool InteractableObject::LookUpScore(int& scoreValue) {
    scoreValue = 0;
    TrackRunHooks* hooks = RequireHooks();
    return hooks && hooks->GetScoreValue(PartOfCopy(gameObject()), scoreValue);
}

void InteractableObject::RetrieveScore() {
    int score = 0;
    if (!LookUpScore(score) || score <= 0) return;
    // Needs no null check: LookUpScore returns true only when it had hooks.
    TrackRunHooks* hooks = RunHooks();
    hooks->AddCounter(TrackCounterSet::WAYPOINT, "Score", score);
    hooks->ShowScorePopup(score);
}

Engine::Animator* InteractableObject::AnimObj() const {
    if (mAnimObj.IsNull()) return nullptr;
    Engine::GameObject* o = gameObject()->GetScene().Resolve(mAnimObj);
    return o ? o->GetComponent<Engine::Animator>() : nullptr;
}

void InteractableObject::ShowHidden(bool bShow) {
    Engine::Scene& scene = gameObject()->GetScene();
    for (Engine::GameObjectId id : mHideObjects)
        if (Engine::GameObject* o = scene.Resolve(id)) o->SetActive(bShow);
}

void InteractableObject::AnimateAndRemoveObj() {
    ShowHidden(false);
    Engine::Animator* animator = AnimObj();
    // Without an animator or a "Pickup" state there is nothing to wait for, and the object goes in
    // the same call.
    if (animator && animator->HasState("Pickup")) {
        animator->Play("Pickup");
        StartRoutine(AnimateThenRemove());
        return;
    }
    RemoveObject();
}

Engine::Routine InteractableObject::AnimateThenRemove() {
    // The wait is RemoveTime, not the length of the animation, so a longer "Pickup" state is cut
    // off. The removal method is read after the wait, so a SetPickupType during it still counts.
    co_await Engine::WaitForSeconds(RemoveTime);
    RemoveObject();
}

void InteractableObject::RemoveObject() {
    Engine::GameObject* target = gameObject()->Parent();
    // The removal acts on the parent, so a collider object without one stays where it is, already
    // claimed.
    if (!target) return;
    TrackRunHooks* hooks = RequireHooks();
    if (!hooks) return;
    if (mRemoveMethod == PickupRemoveMethod::RECYCLE_OBJECT) hooks->SendStatusTrackerCoinMessage(target->InstanceID());
    hooks->HandlePickupObject(target, mRemoveMethod);
}

void InteractableObject::Reset() {
    // Must stop a waiting AnimateThenRemove; otherwise an object reset within RemoveTime would be
    // removed again after it was put back to use.
    StopAllRoutines();
    mRemoveMethod = mDefaultRemoveType;
    mbUsed = false;
    ShowHidden(true);
}

} // namespace Frostrun
