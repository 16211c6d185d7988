/*
 * Switches a camera between stored framings. Update notices a changed index or mirroring, lets the
 * two followers snap the camera to the new framing, and uses the resulting pose as the destination
 * of a pair of tweens that start from the old pose. The followers stay paused while the tweens own
 * the transform, so whatever ends a transition also has to settle their pause state.
 */
#include "rider/CameraLookAndFollowPresets.h"

#include "engine/core/GameObject.h"
#include "engine/tween/TweenRunner.h"
#include "rider/CameraFollowTarget.h"
#include "rider/CameraLookAtTarget.h"
#include "rider/CameraShake.h"

namespace Frostrun {

namespace {

// Negating x undoes itself, so the same helper serves applying and snapshotting: a stored 2
// becomes -2 on the follower and 2 again in the preset.
Engine::Vec3 Mirrored(Engine::Vec3 v, bool bFlip) {
    if (bFlip) v.x = -v.x;
    return v;
}

// Matches the written name against each ease in turn; a name that matches none gives the fallback.
Engine::Ease ReadEase(const Engine::Json& fields, std::string_view name, Engine::Ease fallback) {
    const std::string written = Engine::JsonReader::GetString(fields, name);
    for (int i = 0; i < Engine::EASE_COUNT; ++i)
        if (written == Engine::Easing::Name(static_cast<Engine::Ease>(i))) return static_cast<Engine::Ease>(i);
    return fallback;
}

} // namespace

CameraLookAndFollowPresets::CameraLookAndFollowPresets() { SetTicks(Engine::Tick::Update); }

void CameraLookAndFollowPresets::ReadFields(const Engine::Json& fields) {
    using Engine::JsonReader;
    SelectedPresetIndex = JsonReader::GetInt(fields, "SelectedPresetIndex", SelectedPresetIndex);
    flipPresetsX = JsonReader::GetBool(fields, "flipPresetsX", flipPresetsX);
    TransitionEase = ReadEase(fields, "TransitionEase", TransitionEase);
    if (const Engine::Json* presets = JsonReader::Member(fields, "CameraPresets"); presets && presets->is_array()) {
        // An array in the template replaces the whole list, while a missing one leaves it as it
        // was. Entries that are not objects are skipped, so later presets move down an index.
        CameraPresets.clear();
        for (const Engine::Json& p : *presets)
            if (p.is_object()) CameraPresets.push_back(CameraPreset::FromJson(p));
    }
}

CameraFollowTarget* CameraLookAndFollowPresets::FollowComponent() {
    // The flag, not the pointers, marks the lookup as done: a missing follower is remembered as
    // null and not searched for again.
    if (!mbFollowersLookedUp) {
        _followComponent = GetComponent<CameraFollowTarget>();
        _lookatComponent = GetComponent<CameraLookAtTarget>();
        mbFollowersLookedUp = true;
    }
    return _followComponent;
}

CameraLookAtTarget* CameraLookAndFollowPresets::LookatComponent() {
    // Called for its side effect of filling both cached pointers.
    FollowComponent();
    return _lookatComponent;
}

int CameraLookAndFollowPresets::GetIndexOfPreset(std::string_view presetName) const {
    for (std::size_t i = 0; i < CameraPresets.size(); ++i)
        if (CameraPresets[i].PresetName == presetName) return static_cast<int>(i);
    return -1;
}

void CameraLookAndFollowPresets::ApplySelectedPreset() {
    // An index outside the list leaves the followers and the camera untouched; Update corrects
    // such an index, but this method can also be called directly.
    if (SelectedPresetIndex < 0 || SelectedPresetIndex >= static_cast<int>(CameraPresets.size())) return;
    const CameraPreset& preset = CameraPresets[static_cast<std::size_t>(SelectedPresetIndex)];
    if (CameraFollowTarget* follow = FollowComponent()) {
        follow->TargetOffset = Mirrored(preset.FollowOffset, flipPresetsX);
        follow->SnapToTarget();
    }
    // After the move: the look-at turns from where the camera now stands.
    if (CameraLookAtTarget* lookat = LookatComponent()) {
        lookat->TargetOffset = Mirrored(preset.LookatOffset, flipPresetsX);
        lookat->SnapToTarget();
    }
}

void CameraLookAndFollowPresets::SnapshotSelectedPreset() {
    if (SelectedPresetIndex < 0 || SelectedPresetIndex >= static_cast<int>(CameraPresets.size())) return;
    CameraPreset& preset = CameraPresets[static_cast<std::size_t>(SelectedPresetIndex)];
    // Unmirrored, so that applying the preset again gives the same framing.
    if (CameraFollowTarget* follow = FollowComponent()) preset.FollowOffset = Mirrored(follow->TargetOffset, flipPresetsX);
    if (CameraLookAtTarget* lookat = LookatComponent()) preset.LookatOffset = Mirrored(lookat->TargetOffset, flipPresetsX);
}

void CameraLookAndFollowPresets::PauseFollowers(bool bPause) {
    if (CameraFollowTarget* follow = FollowComponent()) follow->PauseUpdateLoop = bPause;
    if (CameraLookAtTarget* lookat = LookatComponent()) lookat->PauseUpdateLoop = bPause;
}

bool CameraLookAndFollowPresets::IsTransitioning() const {
    const Engine::TweenRunner* runner = Engine::TweenRunner::Current();
    return runner && (runner->IsActive(mMoveTween) || runner->IsActive(mRotateTween));
}

void CameraLookAndFollowPresets::KillTransition() {
    if (Engine::TweenRunner* runner = Engine::TweenRunner::Current()) {
        runner->Kill(mMoveTween);
        runner->Kill(mRotateTween);
    }
    mMoveTween = {};
    mRotateTween = {};
}

void CameraLookAndFollowPresets::Update() {
    // An index outside the list falls back to the first preset. An empty list also ends at 0,
    // hence the separate check before indexing.
    if (SelectedPresetIndex < 0 || SelectedPresetIndex >= static_cast<int>(CameraPresets.size())) SelectedPresetIndex = 0;
    // The applied index starts at -1, which no corrected index equals, so the first frame gets
    // past this test.
    if (SelectedPresetIndex == _selectedPreset && flipPresetsX == _flipX) return;
    _selectedPreset = SelectedPresetIndex;
    _flipX = flipPresetsX;
    if (CameraPresets.empty()) return;

    Engine::Transform& camera = transform();
    // Read before ApplySelectedPreset, which snaps the camera to the new framing; afterwards the
    // starting pose would be lost.
    const Engine::Vec3 fromPosition = camera.Position();
    const Engine::Quat fromRotation = camera.Rotation();
    ApplySelectedPreset();
    // Running followers would write the same transform as the tweens. StartTransition lifts the
    // pause at once when no move can run, otherwise when the move completes.
    PauseFollowers(true);
    StartTransition(fromPosition, fromRotation, CameraPresets[static_cast<std::size_t>(_selectedPreset)].TransitionDuration);
}

// Expects the camera to stand at the destination already: it reads the end pose from the
// transform, then puts the camera back at the start.
void CameraLookAndFollowPresets::StartTransition(const Engine::Vec3& fromPosition, const Engine::Quat& fromRotation,
                                                 float duration) {
    // A change during a move starts again from where the camera is; the old move's
    // completion must not unpause the followers halfway through the new one.
    KillTransition();
    Engine::Transform& camera = transform();
    const Engine::Vec3 toPosition = camera.Position();
    const Engine::Quat toRotation = camera.Rotation();
    Engine::TweenRunner* runner = Engine::TweenRunner::Current();
    if (!runner || duration <= 0.0f) {
        PauseFollowers(false); // already there
        return;
    }
    // Done only after the check above, so a change without a tween keeps the destination pose.
    camera.SetPositionAndRotation(fromPosition, fromRotation);

    Engine::TweenSettings settings;
    settings.duration = duration;
    settings.ease = TransitionEase;
    settings.bUnscaledTime = true;
    Engine::TweenSettings rotate = settings;
    // Only clears its handle; unpausing is left to the move's completion, so it happens in one
    // place.
    rotate.onComplete = [this] { mRotateTween = {}; };
    // The move sets the camera after the shake has: the shake goes back on top.
    settings.onUpdate = [this](float) {
        if (CameraShake* shake = GetComponent<CameraShake>()) shake->Reapply();
    };
    settings.onComplete = [this] {
        mMoveTween = {};
        PauseFollowers(false);
    };
    const Engine::GameObjectId self = gameObject()->Id();
    mRotateTween = runner->RotateTo(self, toRotation, Engine::Space::World, std::move(rotate));
    mMoveTween = runner->MoveTo(self, toPosition, Engine::Space::World, std::move(settings));
    // A full pool refuses the move: land at once rather than leave the followers paused.
    if (mMoveTween.IsNull()) {
        // Also stops the rotation started just before. The destination must be set again because
        // the camera was returned to its starting pose.
        KillTransition();
        camera.SetPositionAndRotation(toPosition, toRotation);
        PauseFollowers(false);
    }
}

void CameraLookAndFollowPresets::OnDisable() {
    // Switched off mid-move (the other camera took over): land on the framing now.
    if (!IsTransitioning()) return;
    if (Engine::TweenRunner* runner = Engine::TweenRunner::Current()) {
        runner->Kill(mRotateTween, true);
        runner->Kill(mMoveTween, true);
    }
    // Repeats what the completion callbacks do, so the handles and the pause state end up right
    // whether or not those ran.
    mMoveTween = {};
    mRotateTween = {};
    PauseFollowers(false);
}

// The tween callbacks capture this component, so its tweens must not outlive it.
void CameraLookAndFollowPresets::OnDestroy() { KillTransition(); }

} // namespace Frostrun
