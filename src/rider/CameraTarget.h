// Base of the camera's two followers (CameraFollowTarget, CameraLookAtTarget):
// the followed object, how fast the camera closes in on it, and a pause switch
// the preset transitions use. Also the by-name lookup every camera part shares.
//
// Template fields: "Target" (name of the followed object, looked up at start;
// absent is fine: the camera stays put until it appears), "LerpSpeed" (4, per
// second), "PauseUpdateLoop" (false).
#pragma once

#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/GameObjectId.h"

namespace Engine { class GameObject; class Scene; }

namespace Frostrun {

// An object named in a template, found by name and held by id (it may go first).
// While it is missing the name is looked up again now and then, not every frame.
class CameraTargetRef {
public:
    static constexpr int LOOKUP_INTERVAL_FRAMES = 30;

    void SetName(std::string_view name) { mName = name; }
    const std::string& Name() const { return mName; }
    void Set(const Engine::GameObject* object);
    // Null while there is none (no name, not in the scene yet, or gone).
    Engine::GameObject* Resolve(Engine::Scene& scene);
    // Looks the name up now, whatever the interval.
    Engine::GameObject* LookUp(Engine::Scene& scene);

    // The first active object of that name, roots and children in order; null when none.
    static Engine::GameObject* FindByName(const Engine::Scene& scene, std::string_view name);

private:
    std::string mName;          // empty: set only from code
    Engine::GameObjectId mId;   // null: not found yet
    int mNextLookupFrame = 0;   // frame count of the next search while missing
};

class CameraTarget : public Engine::Component {
public:
    static constexpr float DEFAULT_LERP_SPEED = 4.0f;

    CameraTarget();
    void ReadFields(const Engine::Json& fields) override;
    void Start() override;
    // After the frame's updates, so the target has moved for this frame.
    void LateUpdate() override;

    // ---- following ----
    // Moves the camera part of the way (0..1) to where the target wants it; nothing here.
    virtual void LerpToTarget(float lerp);
    void SnapToTarget() { LerpToTarget(1.0f); }

    // ---- target ----
    Engine::GameObject* Target();
    void SetTarget(const Engine::GameObject* target) { mTarget.Set(target); }
    const std::string& TargetName() const { return mTarget.Name(); }

    float LerpSpeed = DEFAULT_LERP_SPEED; // per second of game time
    bool PauseUpdateLoop = false;

private:
    CameraTargetRef mTarget;
};

} // namespace Frostrun
