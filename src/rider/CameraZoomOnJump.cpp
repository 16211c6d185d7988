/*
 * Each Update resolves the target, turns its world height into one blend value with BlendFor and
 * uses it for both the camera's local position and its field of view. Nothing is smoothed over
 * time: the result follows from the current height alone. While no target resolves, the camera is
 * left untouched.
 */
#include "rider/CameraZoomOnJump.h"

#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderFields.h"

namespace Frostrun {

namespace {

CameraData ReadCameraData(const Engine::Json& fields, std::string_view name, const CameraData& fallback) {
    const Engine::Json* data = Engine::JsonReader::Member(fields, name);
    // A missing or non-object member keeps the whole fallback; inside an object each field falls
    // back by itself, so a template can give just the FOV.
    if (!data || !data->is_object()) return fallback;
    CameraData out = fallback;
    out.position = Engine::RenderFields::ReadVec3(*data, "position", out.position);
    out.FOV = Engine::JsonReader::GetFloat(*data, "FOV", out.FOV);
    return out;
}

} // namespace

CameraZoomOnJump::CameraZoomOnJump() { SetTicks(Engine::Tick::Update); }

void CameraZoomOnJump::ReadFields(const Engine::Json& fields) {
    using Engine::JsonReader;
    mTarget.SetName(JsonReader::GetString(fields, "target", mTarget.Name()));
    targetMinY = JsonReader::GetFloat(fields, "targetMinY", targetMinY);
    targetMaxY = JsonReader::GetFloat(fields, "targetMaxY", targetMaxY);
    camMinSettings = ReadCameraData(fields, "camMinSettings", camMinSettings);
    camMaxSettings = ReadCameraData(fields, "camMaxSettings", camMaxSettings);
}

void CameraZoomOnJump::Start() {
    if (!mTarget.Name().empty()) mTarget.LookUp(gameObject()->GetScene());
}

float CameraZoomOnJump::BlendFor(float targetY) const {
    // Equal (or swapped) bounds would divide by zero: the zoom becomes a step at targetMinY.
    if (!(targetMaxY > targetMinY)) return targetY > targetMinY ? 1.0f : 0.0f;
    // With bounds 2 and 6, a height of 3 gives (3 - 2) / 4 = 0.25, while 9 is clamped to 6 and
    // gives 1.
    return (Engine::Clamp(targetY, targetMinY, targetMaxY) - targetMinY) / (targetMaxY - targetMinY);
}

void CameraZoomOnJump::Update() {
    Engine::GameObject* target = mTarget.Resolve(gameObject()->GetScene());
    if (!target) return;
    const float t = BlendFor(target->GetTransform().Position().y);
    transform().SetLocalPosition(Engine::Vec3::Lerp(camMinSettings.position, camMaxSettings.position, t));
    if (Engine::Camera* camera = GetComponent<Engine::Camera>()) {
        // Copied, changed and written back whole, so the camera's other settings keep their
        // values.
        Engine::Camera::Settings settings = camera->GetSettings();
        settings.fieldOfView = Engine::Lerp(camMinSettings.FOV, camMaxSettings.FOV, t);
        camera->SetSettings(settings);
    }
}

} // namespace Frostrun
