// Swaps a breakable for its broken version: hides the whole one and lays a
// pooled copy of the broken template in its place, whose pieces fly apart
// (BreakableExplode); the copy goes back to the pool after DestructionTime.
//
// Template fields: "ReplaceTarget" (path), "ReplacePrefab" (template name),
// "DestructionTime" (3.5 s), "AdditionalReplaceObjects" (paths).
#pragma once

#include <string>
#include <vector>

#include "engine/core/GameObjectId.h"
#include "track/TrackObject.h"

namespace Frostrun {

class BreakableEffectReplace : public TrackObject {
public:
    static constexpr float DEFAULT_DESTRUCTION_TIME = 3.5f; // seconds

    void ReadFields(const Engine::Json& fields) override;
    void Awake() override;
    void OnDisable() override;

    void TriggerEffect();
    void Reset();

    // The broken copy on the course; null when none is out.
    Engine::GameObject* BrokenCopy() const;

    std::string ReplacePrefab;
    float DestructionTime = DEFAULT_DESTRUCTION_TIME;

private:
    Engine::Routine ReturnBrokenCopyLater(float seconds);
    void ReturnBrokenCopy();
    void ShowWhole(bool bShow);

    std::string mReplaceTargetPath;
    std::vector<std::string> mAdditionalPaths;
    Engine::GameObjectId mReplaceTarget;
    std::vector<Engine::GameObjectId> mAdditionalReplaceObjects;
    Engine::GameObjectId mBrokenCopy; // null id means none out
};

} // namespace Frostrun
