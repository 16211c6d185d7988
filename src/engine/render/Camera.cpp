/*
 * Holds the view settings of a camera and picks the one a scene is drawn through. Enabled cameras
 * of the whole program sit in one static list, and each stores its own place there, so leaving
 * needs no search. Main walks that list and filters by scene.
 */
#include "engine/render/Camera.h"

#include "engine/core/GameObject.h"
#include "engine/render/RenderFields.h"

namespace Engine {

namespace {
std::vector<Camera*>& EnabledList() {
    static std::vector<Camera*> sList;
    return sList;
}
} // namespace

// Takes a still enabled camera off the list, which would otherwise keep a dangling pointer.
// Harmless after an earlier OnDisable, since the index is then -1.
Camera::~Camera() { OnDisable(); }

void Camera::ReadFields(const Json& fields) {
    mSettings.fieldOfView = Clamp(JsonReader::GetFloat(fields, "fov", mSettings.fieldOfView), 1.0f, 179.0f);
    mSettings.nearPlane = JsonReader::GetFloat(fields, "near", mSettings.nearPlane);
    mSettings.farPlane = JsonReader::GetFloat(fields, "far", mSettings.farPlane);
    // Near is settled before far, because far is checked against it: near 5 with far 2 gives far
    // 6.
    if (mSettings.nearPlane <= 0) mSettings.nearPlane = 0.01f;
    if (mSettings.farPlane <= mSettings.nearPlane) mSettings.farPlane = mSettings.nearPlane + 1.0f;
    mSettings.clearColor = RenderFields::ReadColor(fields, "clearColor", mSettings.clearColor);
    mSettings.bFog = JsonReader::GetBool(fields, "fog", mSettings.bFog);
    mSettings.fogColor = RenderFields::ReadColor(fields, "fogColor", mSettings.fogColor);
    mSettings.fogStart = JsonReader::GetFloat(fields, "fogStart", mSettings.fogStart);
    mSettings.fogEnd = JsonReader::GetFloat(fields, "fogEnd", mSettings.fogEnd);
    mSettings.depth = JsonReader::GetFloat(fields, "depth", mSettings.depth);
}

void Camera::CopyFieldsFrom(const Component& original) {
    if (const auto* other = dynamic_cast<const Camera*>(&original)) {
        mSettings = other->mSettings;
    }
}

void Camera::OnEnable() {
    if (mEnabledIndex >= 0) return;
    // Kept in enabling order so ties go to the first one enabled.
    mEnabledIndex = static_cast<int>(EnabledList().size());
    EnabledList().push_back(this);
}

void Camera::OnDisable() {
    if (mEnabledIndex < 0) return;
    std::vector<Camera*>& list = EnabledList();
    list.erase(list.begin() + mEnabledIndex);
    // Those behind the gap moved down one place, so their stored indices must follow: removing the
    // second of three turns index 2 into 1.
    for (std::size_t i = static_cast<std::size_t>(mEnabledIndex); i < list.size(); ++i)
        list[i]->mEnabledIndex = static_cast<int>(i);
    mEnabledIndex = -1;
}

Camera* Camera::Main(const Scene& scene) {
    Camera* best = nullptr;
    for (Camera* camera : EnabledList())
        if (&camera->gameObject()->GetScene() == &scene && (!best || camera->mSettings.depth > best->mSettings.depth)) best = camera;
    return best;
}

} // namespace Engine
