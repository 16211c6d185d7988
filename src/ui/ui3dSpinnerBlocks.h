// The spinner's row of 3D question-mark cubes, seen by the row's own camera
// (a camera of higher depth that draws instead of the run's while the row is
// active), and one cube's spin: RESET -> SPINNING -> SMOOTH_STOP -> STOPPED.
// The boost spinner screen starts, resets and counts them.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObjectId.h"
#include "engine/routines/Routine.h"
#include "engine/routines/RoutineHandle.h"

namespace Engine { class Animator; }

namespace Frostrun {

class widget3d_CubeAnimObj : public Engine::Component {
public:
    enum class AnimState { RESET = 0, SPINNING = 1, SMOOTH_STOP = 2, STOPPED = 3 };
    static constexpr float TOTAL_SPIN_TIME = 1.2f;  // seconds at full speed
    static constexpr float STOPPED_HOLD = 1.1f;     // seconds shown before it reports
    static constexpr float SPIN_SPEED = 900.0f;     // degrees per second at full speed
    static constexpr float STOP_SPEED = 240.0f;     // degrees per second while settling

    // Fields: "_CoreCube" (relative path of the rotating body; this object when absent).
    void ReadFields(const Engine::Json& fields) override;
    void Awake() override;
    void Update() override;

    void Init();
    void SetState(AnimState state) { NextState = state; }
    AnimState CurrentState = AnimState::RESET;
    AnimState NextState = AnimState::RESET;
    std::function<void()> OnSpinComplete; // empty: nobody listens
    float Angle() const { return mAngle; }

private:
    void ApplyAngle();
    std::string mCorePath;
    Engine::GameObject* _CoreCube = nullptr;
    Engine::Animator* animator = nullptr; // null: the body is turned by code alone
    float _timer = 0.0f;  // seconds in the current state (real time: the row runs while paused too)
    float mAngle = 0.0f;  // degrees about x, 0..360
    bool mbReported = false;
    bool initComplete = false;
};

class ui3dSpinnerBlocks : public Engine::Component {
public:
    // Fields: "MainCube" (relative path), "SpinnerCamera" (relative path), "CubeSpacing",
    // "SpinTimeOffset", "CamMoveSpeed", "TotalCubes", "TotalCubesShowing", "CameraDistance".
    void ReadFields(const Engine::Json& fields) override;
    void Awake() override;
    void Update() override;

    void StartCubesSpin();
    void ResetCubesSpin();
    void SetNumShowing(int num);
    int NumShowing() const { return _cubesShowing; }
    int CubeCount() const { return static_cast<int>(CubesList.size()); }
    int CompletedSpins() const { return countCompletedSpins; }
    widget3d_CubeAnimObj* Cube(int i) const;
    std::function<void()> OnSpinComplete; // raised once every shown cube has stopped

    int TotalCubes = 3;
    int TotalCubesShowing = 1;
    float CubeSpacing = 1.0f;     // metres between neighbours
    float SpinTimeOffset = 0.5f;  // seconds between neighbouring starts
    float CamMoveSpeed = 3.0f;
    float CameraDistance = 6.0f;  // metres in front of the row, at the least
    static constexpr float ROW_MARGIN = 1.0f; // metres kept clear beside the outer cubes

private:
    void Build(int n);
    Engine::Routine SpinStarts();
    void CubeDone();
    float FitDistance() const;
    std::string mMainCubePath, mCameraPath;
    Engine::GameObject* MainCube = nullptr;
    Engine::GameObject* SpinnerCamera = nullptr;
    std::vector<Engine::GameObjectId> CubesList; // MainCube first
    Engine::RoutineHandle mStarting;
    float camCenterX = 0.0f;
    int _cubesShowing = 0;
    int countCompletedSpins = 0;
    bool hasInit = false;
};

} // namespace Frostrun
