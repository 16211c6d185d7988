// The named framings of one run camera ("default", "deathByPit",
// "finishLine" ...) and the eased move between them. The run controller
// selects a preset by index (and mirrors them for mirrored characters); on the
// next frame the camera's followers take the new offsets and the camera glides
// there on real time, so the move also plays while the game is paused.
//
// Template fields: "SelectedPresetIndex" (0), "flipPresetsX" (false),
// "TransitionEase" (an ease name, "InOutSine"), "CameraPresets" (array of
// CameraPreset objects). The camera's own CameraFollowTarget and
// CameraLookAtTarget are the followers it drives.
#pragma once

#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/tween/Easing.h"
#include "engine/tween/TweenHandle.h"
#include "rider/CameraPreset.h"

namespace Frostrun {

class CameraFollowTarget;
class CameraLookAtTarget;

class CameraLookAndFollowPresets : public Engine::Component {
public:
    static constexpr const char* PRESET_DEFAULT = "default";
    static constexpr const char* PRESET_DEATH_BY_PIT = "deathByPit";
    static constexpr const char* PRESET_FINISH_LINE = "finishLine";

    CameraLookAndFollowPresets();
    void ReadFields(const Engine::Json& fields) override;
    void Update() override;
    // A camera switched off mid-move must not be left with paused followers.
    void OnDisable() override;
    void OnDestroy() override;

    // ---- presets ----
    // Index of the first preset of that name; -1 when none.
    int GetIndexOfPreset(std::string_view presetName) const;
    // Takes effect on the next frame, like writing SelectedPresetIndex.
    void SelectPreset(int index) { SelectedPresetIndex = index; }
    // The followers take the selected preset's offsets (x mirrored when flipped) and snap to them.
    void ApplySelectedPreset();
    // The followers' current offsets written back into the selected preset (for tuning presets by hand).
    void SnapshotSelectedPreset();

    // ---- state ----
    int AppliedPresetIndex() const { return _selectedPreset; }
    bool IsTransitioning() const;

    int SelectedPresetIndex = 0;
    bool flipPresetsX = false;
    Engine::Ease TransitionEase = Engine::Ease::InOutSine;
    std::vector<CameraPreset> CameraPresets;

private:
    CameraFollowTarget* FollowComponent();
    CameraLookAtTarget* LookatComponent();
    void PauseFollowers(bool bPause);
    // Ends a running move without its completion; the followers stay as they are.
    void KillTransition();
    void StartTransition(const Engine::Vec3& fromPosition, const Engine::Quat& fromRotation, float duration);

    int _selectedPreset = -1;         // the applied index; -1 before the first frame
    bool _flipX = true;               // the applied mirroring
    CameraFollowTarget* _followComponent = nullptr; // on our object; found on first use, null when absent
    CameraLookAtTarget* _lookatComponent = nullptr;
    bool mbFollowersLookedUp = false;
    Engine::TweenHandle mMoveTween;   // null when no move runs
    Engine::TweenHandle mRotateTween;
};

} // namespace Frostrun
