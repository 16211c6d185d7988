// Base of every pickup and breakable on the course. Sits on the collider
// object; the rider's touch sends "DoAction", the pool's recycling "Reset" and
// placing on a track piece "PostInit". Removal takes the collider's parent
// (the template copy) off the course through the run hooks.
//
// Template fields: "mDefaultRemoveType" (PickupRemoveMethod name), "Type"
// (PickupType name), "SFXClip" (clip reference), "sfxAudioPitch" (1),
// "AnimObj" (path of an object with an Animator), "RemoveTime" (0.25 s),
// "HideObjects" (paths, hidden at pickup and shown at reset).
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/GameObjectId.h"
#include "track/PickupRemoveMethod.h"
#include "track/PickupType.h"
#include "track/TrackObject.h"

namespace Engine { class Animator; class AudioClip; class AudioSource; }

namespace Frostrun {

class InteractableObject : public TrackObject {
public:
    static constexpr float DEFAULT_REMOVE_TIME = 0.25f; // seconds

    // ---- life cycle ----
    void ReadFields(const Engine::Json& fields) override;
    void Awake() override;

    // ---- game events (slot order) ----
    virtual void PostInit() {}
    virtual void DoAction();
    virtual void AnimateAndRemoveObj();
    virtual void Reset();

    // ---- operations ----
    // The own sound player when the object has one, else the shared one of the clip's name.
    void PlayAudio();
    // The template's point value, when above 0, to "Score" with a pop-up.
    void RetrieveScore();
    // Takes the collider's parent off the course by the current method.
    void RemoveObject();
    // Changes the removal method until the next Reset.
    void SetPickupType(PickupRemoveMethod method) { mRemoveMethod = method; }

    PickupRemoveMethod RemoveMethod() const { return mRemoveMethod; }
    // True from the first DoAction until Reset: one touch pays once.
    bool IsUsed() const { return mbUsed; }

    // ---- designer data ----
    PickupRemoveMethod mDefaultRemoveType = PickupRemoveMethod::RECYCLE_OBJECT;
    PickupType Type = PickupType::PICKUP_NONE;
    std::string SFXClip;        // clip reference ("synth:coin"); empty means silent
    float sfxAudioPitch = 1.0f; // pitch on the shared players
    float RemoveTime = DEFAULT_REMOVE_TIME;

protected:
    // Claims the pickup for this touch; false when it was already used.
    bool Claim();
    // The template's point value; false when there is none or no hooks.
    bool LookUpScore(int& scoreValue);
    Engine::Animator* AnimObj() const;
    // The clip's name as the shared players know it ("synth:coin" -> "coin").
    static std::string ClipName(const std::string& reference);

private:
    Engine::Routine AnimateThenRemove();
    void ShowHidden(bool bShow);

    PickupRemoveMethod mRemoveMethod = PickupRemoveMethod::RECYCLE_OBJECT;
    std::string mAnimObjPath;            // empty means no animator
    std::vector<std::string> mHidePaths; // HideObjects as the template names them
    std::vector<Engine::GameObjectId> mHideObjects;
    Engine::GameObjectId mAnimObj;       // null id means none
    Engine::AudioSource* mAudioSource = nullptr; // own sound player on this object; null means shared
    std::shared_ptr<const Engine::AudioClip> mClip; // SFXClip made once, for the own player
    bool mbUsed = false;
};

std::optional<PickupRemoveMethod> ParsePickupRemoveMethod(std::string_view name);

} // namespace Frostrun
