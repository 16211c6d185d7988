/*
 * Spins a row of cubes and reports when the shown ones have come to rest. The row copies MainCube,
 * shows the first few and eases its camera to fit them, while each cube runs its own state
 * machine. SpinStarts requests the spins one after another; each finished cube calls CubeDone,
 * which counts up to the number shown. A cube that has stopped must go through RESET before it can
 * spin again.
 */
#include "ui/ui3dSpinnerBlocks.h"

#include <algorithm>
#include <cmath>

#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "engine/resources/Json.h"
#include "engine/resources/Resources.h"
#include "engine/time/Time.h"
#include "engine/ui/Canvas.h"

namespace Frostrun {

using Engine::JsonReader;

// ---- one cube ----

void widget3d_CubeAnimObj::ReadFields(const Engine::Json& fields) { mCorePath = JsonReader::GetString(fields, "_CoreCube", ""); }

void widget3d_CubeAnimObj::Awake() {
    SetTicks(Engine::Tick::Update);
    Init();
}

// Build calls this too, so a cube is ready whether or not its Awake has run; the flag makes the
// second call do nothing.
void widget3d_CubeAnimObj::Init() {
    if (initComplete) return;
    initComplete = true;
    _CoreCube = mCorePath.empty() ? gameObject() : gameObject()->FindChild(mCorePath);
    // A path that finds no child falls back to this object, so the lookups below have a body to
    // work on.
    if (!_CoreCube) _CoreCube = gameObject();
    animator = _CoreCube->GetComponent<Engine::Animator>();
}

void widget3d_CubeAnimObj::ApplyAngle() {
    if (_CoreCube) _CoreCube->GetTransform().SetLocalEulerAngles({mAngle, 0.0f, 0.0f});
}

void widget3d_CubeAnimObj::Update() {
    // Real time: the row is a menu and must finish while the game clock is paused.
    const float dt = Engine::Time::UnscaledDeltaTime();
    // SetState only stores a request, which takes effect here. RESET is accepted from any other
    // state, SPINNING only from RESET, so a stopped cube needs an Update between the two requests
    // or the later one replaces the reset.
    if (NextState == AnimState::RESET && CurrentState != AnimState::RESET) {
        if (animator) animator->SetTrigger("reset");
        CurrentState = AnimState::RESET;
        _timer = 0.0f;
        mAngle = 0.0f;
        mbReported = false;
        ApplyAngle();
    } else if (NextState == AnimState::SPINNING && CurrentState == AnimState::RESET) {
        if (animator) animator->SetTrigger("next");
        CurrentState = AnimState::SPINNING;
        _timer = 0.0f;
        mbReported = false;
    }
    switch (CurrentState) {
    // The angle was already set to zero on entering RESET, so there is nothing to apply each
    // frame.
    case AnimState::RESET: return;
    case AnimState::SPINNING:
        _timer += dt;
        // A 0.02 second frame adds 18 degrees, so 350 becomes 368 and wraps to 8. Staying below
        // 360 lets the settling step find the front face at the next 360.
        mAngle = std::fmod(mAngle + SPIN_SPEED * dt, 360.0f);
        if (_timer >= TOTAL_SPIN_TIME) {
            // Both states change together, leaving no old SPINNING request behind.
            CurrentState = NextState = AnimState::SMOOTH_STOP;
            _timer = 0.0f;
        }
        break;
    case AnimState::SMOOTH_STOP: {
        // Settles forward onto the front face: stops the first time it passes 360 (= 0).
        const float next = mAngle + STOP_SPEED * dt;
        // From 90 degrees the remaining 270 take 1.125 seconds. The angle is then set to exactly
        // 0, dropping the overshoot of the last frame.
        if (next >= 360.0f) {
            mAngle = 0.0f;
            if (animator) animator->SetTrigger("next");
            CurrentState = NextState = AnimState::STOPPED;
            _timer = 0.0f;
        } else {
            mAngle = next;
        }
        break;
    }
    case AnimState::STOPPED:
        _timer += dt;
        // The timer keeps running after the hold, so the flag limits the report to one per spin.
        // It is cleared on entering RESET or SPINNING.
        if (_timer >= STOPPED_HOLD && !mbReported) {
            mbReported = true;
            if (OnSpinComplete) OnSpinComplete();
        }
        break;
    }
    ApplyAngle();
}

// ---- the row ----

void ui3dSpinnerBlocks::ReadFields(const Engine::Json& fields) {
    mMainCubePath = JsonReader::GetString(fields, "MainCube", "");
    mCameraPath = JsonReader::GetString(fields, "SpinnerCamera", "");
    CubeSpacing = JsonReader::GetFloat(fields, "CubeSpacing", CubeSpacing);
    SpinTimeOffset = JsonReader::GetFloat(fields, "SpinTimeOffset", SpinTimeOffset);
    CamMoveSpeed = JsonReader::GetFloat(fields, "CamMoveSpeed", CamMoveSpeed);
    TotalCubes = JsonReader::GetInt(fields, "TotalCubes", TotalCubes);
    TotalCubesShowing = JsonReader::GetInt(fields, "TotalCubesShowing", TotalCubesShowing);
    CameraDistance = JsonReader::GetFloat(fields, "CameraDistance", CameraDistance);
}

void ui3dSpinnerBlocks::Awake() {
    SetTicks(Engine::Tick::Update);
    if (!mMainCubePath.empty()) MainCube = gameObject()->FindChild(mMainCubePath);
    if (!mCameraPath.empty()) SpinnerCamera = gameObject()->FindChild(mCameraPath);
}

widget3d_CubeAnimObj* ui3dSpinnerBlocks::Cube(int i) const {
    if (i < 0 || i >= CubeCount()) return nullptr;
    Engine::GameObject* o = gameObject()->GetScene().Resolve(CubesList[static_cast<size_t>(i)]);
    return o ? o->GetComponent<widget3d_CubeAnimObj>() : nullptr;
}

void ui3dSpinnerBlocks::Build(int n) {
    hasInit = true;
    Engine::Scene& scene = gameObject()->GetScene();
    // Starts at 1 because entry 0 is MainCube itself, the source of the copies, which must survive
    // a rebuild.
    for (size_t i = 1; i < CubesList.size(); ++i)
        if (Engine::GameObject* o = scene.Resolve(CubesList[i])) scene.Destroy(o);
    CubesList.clear();
    if (!MainCube) return;
    CubesList.push_back(MainCube->Id());
    const Engine::Vec3 origin = MainCube->GetTransform().LocalPosition();
    for (int i = 1; i < n; ++i) {
        Engine::GameObject* copy = Engine::Resources::Instantiate(*MainCube, MainCube->Parent());
        if (!copy) continue;
        // With the main cube at x = 2 and a spacing of 1.5, copy 2 stands at x = 5.
        copy->GetTransform().SetLocalPosition(origin + Engine::Vec3{static_cast<float>(i) * CubeSpacing, 0.0f, 0.0f});
        copy->GetTransform().SetLocalRotation(MainCube->GetTransform().LocalRotation());
        CubesList.push_back(copy->Id());
    }
    for (int i = 0; i < CubeCount(); ++i)
        if (widget3d_CubeAnimObj* cube = Cube(i)) {
            cube->Init();
            cube->OnSpinComplete = [this] { CubeDone(); };
        }
    _cubesShowing = -1;
    SetNumShowing(TotalCubesShowing);
}

void ui3dSpinnerBlocks::SetNumShowing(int num) {
    _cubesShowing = std::clamp(num, 0, CubeCount());
    Engine::Scene& scene = gameObject()->GetScene();
    float firstX = 0.0f, lastX = 0.0f;
    for (int k = 0; k < CubeCount(); ++k) {
        Engine::GameObject* o = scene.Resolve(CubesList[static_cast<size_t>(k)]);
        if (!o) continue;
        // The first cube stays active even when the number shown is 0.
        const bool bShow = k == 0 || k < _cubesShowing;
        o->SetActive(bShow);
        if (k == 0) firstX = o->GetTransform().LocalPosition().x;
        if (bShow) lastX = o->GetTransform().LocalPosition().x;
    }
    // The midpoint of the outer shown cubes: three cubes at 0, 1 and 2 centre the camera on 1.
    camCenterX = (firstX + lastX) * 0.5f;
}

void ui3dSpinnerBlocks::Update() {
    // Builds on the first frame, and again when TotalCubes no longer matches the row.
    if (!hasInit || TotalCubes != CubeCount()) Build(TotalCubes);
    if (TotalCubesShowing != _cubesShowing) SetNumShowing(TotalCubesShowing);
    if (SpinnerCamera) {
        Engine::Vec3 p = SpinnerCamera->GetTransform().LocalPosition();
        // At speed 3 a 0.02 second frame covers 0.06 of the gap. A half-second frame would give
        // 1.5, so the limit of 1 makes the camera land on its target instead of passing it.
        const float step = std::min(1.0f, Engine::Time::UnscaledDeltaTime() * CamMoveSpeed);
        p.x += (camCenterX - p.x) * step;
        const float distance = FitDistance();
        p.z += (-distance - p.z) * step;
        SpinnerCamera->GetTransform().SetLocalPosition(p);
    }
}

float ui3dSpinnerBlocks::FitDistance() const {
    // A tall (portrait) screen sees less across: back off until the shown row fits.
    const Engine::Camera* camera = SpinnerCamera ? SpinnerCamera->GetComponent<Engine::Camera>() : nullptr;
    const Engine::Vec2 screen = Engine::Canvas::ScreenSize();
    if (!camera || screen.x <= 0.0f || screen.y <= 0.0f) return CameraDistance;
    const float halfTan = std::tan(camera->GetSettings().fieldOfView * 0.5f * 3.14159265f / 180.0f);
    const float halfRow = 0.5f * static_cast<float>(std::max(0, _cubesShowing - 1)) * CubeSpacing + ROW_MARGIN;
    // The tangent times width over height gives the half-width seen per metre. Three cubes at
    // spacing 1 need 2 metres each side; with a 60 degree field of view and a screen half as wide
    // as high, that is 2 / 0.289, about 6.9 metres, which beats a CameraDistance of 6.
    return std::max(CameraDistance, halfRow / (halfTan * screen.x / screen.y));
}

void ui3dSpinnerBlocks::ResetCubesSpin() {
    // A reset can come before the first Update, so the row is built here if needed.
    if (!hasInit || TotalCubes != CubeCount()) Build(TotalCubes);
    // Starts still waiting in the routine would otherwise set cubes spinning after the reset.
    StopRoutine(mStarting);
    mStarting = {};
    countCompletedSpins = 0;
    for (int i = 0; i < _cubesShowing; ++i)
        if (widget3d_CubeAnimObj* cube = Cube(i)) cube->SetState(widget3d_CubeAnimObj::AnimState::RESET);
}

void ui3dSpinnerBlocks::StartCubesSpin() {
    // Ends an earlier run first, so two routines never start cubes side by side.
    StopRoutine(mStarting);
    mStarting = StartRoutine(SpinStarts());
}

Engine::Routine ui3dSpinnerBlocks::SpinStarts() {
    countCompletedSpins = 0;
    for (int i = 0; i < _cubesShowing; ++i) {
        if (widget3d_CubeAnimObj* cube = Cube(i)) cube->SetState(widget3d_CubeAnimObj::AnimState::SPINNING);
        // No wait follows the last cube: three cubes at an offset of 0.5 start at 0, 0.5 and 1
        // second. The wait uses real time, like the cubes' own timers.
        if (i + 1 < _cubesShowing) co_await Engine::WaitForSecondsRealtime(SpinTimeOffset);
    }
    mStarting = {};
}

void ui3dSpinnerBlocks::CubeDone() {
    ++countCompletedSpins;
    // Testing for equality raises the callback when the count reaches the number shown, not again
    // for later reports. Both start paths set the count back to 0.
    if (countCompletedSpins == _cubesShowing && OnSpinComplete) OnSpinComplete();
}

} // namespace Frostrun
