/*
 * Answers the calls track objects make during a run by passing them on to the pool, the catalogue,
 * the counters, the status effects, the game-init values or the pop-up sink. Each of these except
 * the scene and the pool may be null, and the call then does nothing or gives a neutral answer.
 * Shared sounds are the one thing built here: they are added at set-up as players on one scene
 * object and later played by clip name.
 */
#include "track/CourseRunHooks.h"

#include "content/AssetLoader.h"
#include "content/ObjectPool.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "toolbox/GameInit.h"
#include "track/TrackCounters.h"
#include "track/TrackPiece.h"
#include "track/TrackStatusEffects.h"

namespace Frostrun {

// The scene and the pool are kept as references, so both must outlive this object.
CourseRunHooks::CourseRunHooks(Engine::Scene& scene, ObjectPool& pool, const AssetLoader* catalogue,
                               TrackCounters* counters)
    : mScene(scene), mPool(pool), mCatalogue(catalogue), mCounters(counters) {}

CourseRunHooks::~CourseRunHooks() = default;

void CourseRunHooks::AddSharedSound(std::string_view clipReference) {
    std::string name(clipReference);
    // Drops the six characters of "synth:", so "synth:coin" and "coin" share one entry and the
    // second of them adds no player. LoadClip still gets the full reference.
    if (name.rfind("synth:", 0) == 0) name = name.substr(6);
    if (mSharedSounds.count(name)) return;
    Engine::GameObject* holder = mScene.Resolve(mSoundObject);
    if (!holder) {
        holder = mScene.CreateGameObject("TrackSounds");
        mSoundObject = holder->Id();
    }
    auto* source = holder->AddComponent<Engine::AudioSource>();
    source->SetClip(Engine::AudioSource::LoadClip(clipReference));
    mSharedSounds[name] = source;
}

Engine::AudioSource* CourseRunHooks::SharedSound(std::string_view clipName) const {
    // The map holds plain pointers to components of the holder, so the holder is resolved first;
    // once it has left the scene they must not be used.
    if (!mScene.Resolve(mSoundObject)) return nullptr;
    auto it = mSharedSounds.find(std::string(clipName));
    return it == mSharedSounds.end() ? nullptr : it->second;
}

void CourseRunHooks::PlaySharedSound(std::string_view clipName, float pitch) {
    Engine::AudioSource* source = SharedSound(clipName);
    if (!source) return;
    source->Voice().SetPitch(pitch);
    source->Play();
}

void CourseRunHooks::HandlePickupObject(Engine::GameObject* go, PickupRemoveMethod removeMethod) {
    if (!go) return;
    // On a piece it always leaves through the piece, whatever the method.
    if (TakeOffTrackPiece(go)) return;
    // Reached just by objects that are not on a piece. For them REMOVE_FROM_STAGE and NONE change
    // nothing, and the object stays active where it is.
    switch (removeMethod) {
    case PickupRemoveMethod::HIDE_OBJECT: go->SetActive(false); break;
    case PickupRemoveMethod::RECYCLE_OBJECT: mPool.Recycle(go); break;
    case PickupRemoveMethod::REMOVE_FROM_STAGE:
    case PickupRemoveMethod::NONE: break;
    }
}

void CourseRunHooks::SendStatusTrackerCoinMessage(int removedInstanceId) {
    // Only a run's status tracker holds magnetised coins; the course alone has none to tell.
    if (mEffects) mEffects->PickupRecycled(removedInstanceId);
}

Engine::GameObject* CourseRunHooks::GetPooledObject(std::string_view templateName, Engine::GameObject* parent) {
    return mPool.GetGameObject(templateName, parent);
}

void CourseRunHooks::RecycleObject(Engine::GameObject* go) {
    if (go) mPool.Recycle(go);
}

void CourseRunHooks::AddCounter(TrackCounterSet set, std::string_view key, int amount) {
    if (mCounters) mCounters->AddInt(set, key, amount);
}

bool CourseRunHooks::GetScoreValue(const Engine::GameObject* go, int& scoreValue) {
    // Zeroed before the catalogue is asked, so a caller that ignores the result reads 0 and not
    // the value of an earlier object.
    scoreValue = 0;
    return mCatalogue && mCatalogue->GetScoreValue(go, scoreValue);
}

bool CourseRunHooks::GetJumpOverScoreAndText(const Engine::GameObject* go, int& score, std::string& text) {
    score = 0;
    text.clear();
    return mCatalogue && mCatalogue->GetJumpOverScoreAndText(go, score, text);
}

void CourseRunHooks::ShowPopup(Popup kind, int amount) const {
    if (mPopupSink) mPopupSink(kind, amount);
}

void CourseRunHooks::ShowScorePopup(int points) { ShowPopup(Popup::Score, points); }
void CourseRunHooks::ShowCoinPopup(int coins) { ShowPopup(Popup::Coins, coins); }
void CourseRunHooks::ShowExtraLifePopup() { ShowPopup(Popup::ExtraLife, 1); }

float CourseRunHooks::GetStatusEffectValue(TrackStatusEffect effect) {
    if (mEffects) return mEffects->TrackEffectValue(effect);
    return 0.0f; // no tracker: nothing is active
}

void CourseRunHooks::StartStatusEffect(TrackStatusEffect effect, float seconds) {
    if (mEffects) {
        mEffects->StartTrackEffect(effect, seconds);
        return;
    }
    // One flag serves all effects: after the first warning, a different effect is dropped without
    // a log line too, which keeps a run without a tracker from filling the log.
    if (mbNoTrackerLogged) return;
    mbNoTrackerLogged = true;
    Engine::Log::Warning("CourseRunHooks has no status effect tracker: effect " +
                         std::to_string(static_cast<int>(effect)) + " for " + std::to_string(seconds) + " s not started");
}

float CourseRunHooks::GameInitFloat(std::string_view key, float fallback) {
    // The lookup writes to a local, so whatever a failed one leaves there is not returned; the
    // caller gets its own fallback.
    float value = fallback;
    if (mGameInit && mGameInit->GetGameInitValue(key, value)) return value;
    return fallback;
}

float CourseRunHooks::BoostExtraSeconds(PickupType pickupType) {
    return mEffects ? mEffects->TrackBoostExtraSeconds(pickupType) : 0.0f; // boosts are the run's
}

// Goes through AddCounter, so without counters the life is not recorded anywhere.
void CourseRunHooks::AddExtraLife() { AddCounter(TrackCounterSet::MAIN, "Lives", 1); }

} // namespace Frostrun
