/*
 * Hides a breakable object and puts a pooled broken copy in its place for a limited time. Awake
 * turns the configured paths into object ids, TriggerEffect makes the swap and starts a timed
 * routine, and the copy goes back through ReturnBrokenCopy, whether the time runs out, the object
 * is disabled or a "Reset" message arrives. mBrokenCopy is the state they share: a null id means
 * no copy is out.
 */
#include "track/BreakableEffectReplace.h"

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/routines/Routine.h"
#include "track/TrackRunHooks.h"

namespace Frostrun {

void BreakableEffectReplace::ReadFields(const Engine::Json& fields) {
    using Engine::JsonReader;
    // The current value is passed as the fallback for each field. A given list replaces the
    // earlier paths instead of adding to them, and entries that are not strings are skipped.
    mReplaceTargetPath = JsonReader::GetString(fields, "ReplaceTarget", mReplaceTargetPath);
    ReplacePrefab = JsonReader::GetString(fields, "ReplacePrefab", ReplacePrefab);
    DestructionTime = JsonReader::GetFloat(fields, "DestructionTime", DestructionTime);
    if (const Engine::Json* list = JsonReader::Member(fields, "AdditionalReplaceObjects")) {
        mAdditionalPaths.clear();
        JsonReader::ForEachChild(*list, [&](const Engine::Json& path) {
            if (path.is_string()) mAdditionalPaths.push_back(path.get<std::string>());
        });
    }
}

void BreakableEffectReplace::Awake() {
    if (Engine::GameObject* o = mReplaceTargetPath.empty() ? nullptr : ResolveReference(mReplaceTargetPath))
        mReplaceTarget = o->Id();
    // The broken copy is parented next to the target when it breaks.
    if (Engine::GameObject* target = gameObject()->GetScene().Resolve(mReplaceTarget))
        if (Engine::GameObject* parent = target->Parent()) parent->ReserveChildren(parent->Children().size() + 1);
    // Cleared first so that running Awake again does not list objects twice. Paths that do not
    // resolve are left out.
    mAdditionalReplaceObjects.clear();
    for (const std::string& path : mAdditionalPaths)
        if (Engine::GameObject* o = ResolveReference(path)) mAdditionalReplaceObjects.push_back(o->Id());
    ListenMessage("Reset", [this](const Engine::MessageArg&) { Reset(); });
    // Its frame waits in the routines' free list for the break mid-run.
    {
        Engine::Routine::FreshFrames fresh;
        Engine::Routine spare = ReturnBrokenCopyLater(DestructionTime);
    }
}

void BreakableEffectReplace::OnDisable() {
    // Leaving the course with the whole object: the broken copy must not be left behind.
    ReturnBrokenCopy();
}

// Looks the id up on each call instead of keeping a pointer, so callers must handle null.
Engine::GameObject* BreakableEffectReplace::BrokenCopy() const {
    return mBrokenCopy ? gameObject()->GetScene().Resolve(mBrokenCopy) : nullptr;
}

void BreakableEffectReplace::ShowWhole(bool bShow) {
    Engine::Scene& scene = gameObject()->GetScene();
    if (Engine::GameObject* target = scene.Resolve(mReplaceTarget)) target->SetActive(bShow);
    for (Engine::GameObjectId id : mAdditionalReplaceObjects)
        if (Engine::GameObject* o = scene.Resolve(id)) o->SetActive(bShow);
}

void BreakableEffectReplace::TriggerEffect() {
    Engine::GameObject* target = gameObject()->GetScene().Resolve(mReplaceTarget);
    if (!target) {
        Engine::Log::Warning("BreakableEffectReplace has no ReplaceTarget: " + gameObject()->Name());
        return;
    }
    // The pose is taken from the target before it is hidden and given to the copy below.
    const Engine::Vec3 position = target->GetTransform().Position();
    const Engine::Quat rotation = target->GetTransform().Rotation();
    ShowWhole(false);
    TrackRunHooks* hooks = RequireHooks();
    // The whole object is already hidden here, so it disappears even if no copy can be laid. A
    // second trigger while a copy is out does not fetch another.
    if (!hooks || ReplacePrefab.empty() || BrokenCopy()) return;
    Engine::GameObject* broken = hooks->GetPooledObject(ReplacePrefab, target->Parent());
    if (!broken) return;
    broken->GetTransform().SetPositionAndRotation(position, rotation);
    mBrokenCopy = broken->Id();
    StartRoutine(ReturnBrokenCopyLater(DestructionTime));
}

Engine::Routine BreakableEffectReplace::ReturnBrokenCopyLater(float seconds) {
    co_await Engine::WaitForSeconds(seconds);
    ReturnBrokenCopy();
}

void BreakableEffectReplace::ReturnBrokenCopy() {
    Engine::GameObject* broken = BrokenCopy();
    // Cleared before recycling, so a repeated call finds no copy and does not return the same
    // object twice.
    mBrokenCopy = {};
    if (broken && RunHooks()) RunHooks()->RecycleObject(broken);
}

void BreakableEffectReplace::Reset() {
    // Stops the pending timer first. With 3.5 s, a break at 0 s, a reset at 1 s and a new break at
    // 2 s, the old timer would otherwise take the new copy away at 3.5 s instead of 5.5 s.
    StopAllRoutines();
    ReturnBrokenCopy();
    ShowWhole(true);
}

} // namespace Frostrun
