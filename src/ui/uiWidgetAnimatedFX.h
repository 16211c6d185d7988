// The confetti effect: pieces below it (objects tagged "Confetti") shown, sent
// falling from where they rest and their animators played from "Activate"
// (the flutter), with an optional sound after a delay. One in the scene, used
// by the level-complete screen and the rider.
#pragma once

#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObjectId.h"
#include "engine/core/Math.h"
#include "engine/routines/Routine.h"
#include "ui/ScreenReferences.h"

namespace Engine { class Animator; class AudioSource; }

namespace Frostrun {

class uiWidgetAnimatedFX : public Engine::Component {
public:
    static constexpr const char* CONFETTI_TAG = "Confetti";
    static constexpr const char* ACTIVATE_STATE = "Activate";

    // Fields: "sfx" (relative path), "sfxDelay" (seconds), "fallDistance" (layout
    // units), "fallSeconds".
    uiWidgetAnimatedFX();
    void ReadFields(const Engine::Json& fields) override;
    void Awake() override;

    // Wakes the effect and its pieces once and puts them back as they were, so the
    // first PlayFX (at the finish line, mid-run) binds and allocates nothing.
    void Prepare();
    // Activates the effect's object too, so it can be played from wherever it rests.
    void PlayFX();
    void HideConfetti();
    int ShownPieceCount() const;

    Engine::AudioSource* sfx = nullptr; // null: silent
    float sfxDelay = 0.0f;              // seconds (real time)
    float fallDistance = 0.0f;          // layout units a piece falls; 0: pieces stay where they rest
    float fallSeconds = 2.5f;           // seconds (real time)

private:
    Engine::Routine PlaySoundLater();

    void Fall(Engine::GameObject& piece, int index, const Engine::Vec2& rest);

    ScreenReferences mRefs;
    std::vector<std::pair<Engine::GameObjectId, Engine::Vec2>> mRest; // each piece's resting place
    std::vector<Engine::GameObject*> mPieces;   // scratch for PlayFX, kept so a play allocates nothing
    std::vector<Engine::Animator*> mAnimators;  // likewise
};

} // namespace Frostrun
