// The course's own run hooks: what the track objects need of a run, done with
// the pieces the course has (pool, catalogue, counters, game-init values).
// Status effects go to the run's tracker when one is handed over; without it
// their values read 0 and starting one logs once.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/core/GameObjectId.h"
#include "track/TrackRunHooks.h"

namespace Engine { class AudioSource; class Scene; }

namespace Frostrun {

class AssetLoader;
class GameInit;
class ObjectPool;
class TrackCounters;
class TrackStatusEffects;

class CourseRunHooks : public TrackRunHooks {
public:
    enum class Popup { Score, Coins, ExtraLife };
    // What to pop up, with its amount (points or coins; 1 for a life).
    using PopupSink = std::function<void(Popup kind, int amount)>;

    // Null catalogue: no object has points; null counters: nothing is counted.
    CourseRunHooks(Engine::Scene& scene, ObjectPool& pool, const AssetLoader* catalogue, TrackCounters* counters);
    ~CourseRunHooks() override;

    // ---- set-up ----
    // A shared sound player for the clip ("synth:coin"), known by its name ("coin").
    void AddSharedSound(std::string_view clipReference);
    void SetGameInit(const GameInit* gameInit) { mGameInit = gameInit; }
    // Where pop-up texts go (the HUD); null drops them.
    void SetPopupSink(PopupSink sink) { mPopupSink = std::move(sink); }
    // The run's status effects; null: none (values read 0).
    void SetStatusEffects(TrackStatusEffects* effects) { mEffects = effects; }
    TrackStatusEffects* StatusEffects() const { return mEffects; }

    // ---- TrackRunHooks ----
    void HandlePickupObject(Engine::GameObject* go, PickupRemoveMethod removeMethod) override;
    void SendStatusTrackerCoinMessage(int removedInstanceId) override;
    Engine::GameObject* GetPooledObject(std::string_view templateName, Engine::GameObject* parent) override;
    void RecycleObject(Engine::GameObject* go) override;
    void PlaySharedSound(std::string_view clipName, float pitch) override;
    void AddCounter(TrackCounterSet set, std::string_view key, int amount) override;
    bool GetScoreValue(const Engine::GameObject* go, int& scoreValue) override;
    bool GetJumpOverScoreAndText(const Engine::GameObject* go, int& score, std::string& text) override;
    void ShowScorePopup(int points) override;
    void ShowCoinPopup(int coins) override;
    void ShowExtraLifePopup() override;
    float GetStatusEffectValue(TrackStatusEffect effect) override;
    void StartStatusEffect(TrackStatusEffect effect, float seconds) override;
    float GameInitFloat(std::string_view key, float fallback) override;
    float BoostExtraSeconds(PickupType pickupType) override;
    void AddExtraLife() override;

    Engine::AudioSource* SharedSound(std::string_view clipName) const;

private:
    void ShowPopup(Popup kind, int amount) const;

    Engine::Scene& mScene;
    ObjectPool& mPool;
    const AssetLoader* mCatalogue;   // null means no points
    TrackCounters* mCounters;        // null means nothing is counted
    const GameInit* mGameInit = nullptr; // null means every value falls back
    PopupSink mPopupSink;
    Engine::GameObjectId mSoundObject; // "TrackSounds": holds the shared players
    std::unordered_map<std::string, Engine::AudioSource*> mSharedSounds; // clip name -> player on mSoundObject
    TrackStatusEffects* mEffects = nullptr; // not owned; null means no tracker
    bool mbNoTrackerLogged = false;
};

} // namespace Frostrun
