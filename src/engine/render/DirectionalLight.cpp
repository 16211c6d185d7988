/*
 * Holds the sun's colour, intensity and ambient light, and finds the light a scene uses. Enabled
 * lights register in one static list in enabling order, each remembering its place, and Main
 * returns the first that belongs to the scene.
 */
#include "engine/render/DirectionalLight.h"

#include "engine/core/GameObject.h"
#include "engine/render/RenderFields.h"

namespace Engine {

namespace {
std::vector<DirectionalLight*>& EnabledList() {
    static std::vector<DirectionalLight*> sList;
    return sList;
}
} // namespace

DirectionalLight::~DirectionalLight() { OnDisable(); }

// A field missing from the template leaves the present value, which is passed as the fallback.
void DirectionalLight::ReadFields(const Json& fields) {
    mSettings.color = RenderFields::ReadColor(fields, "color", mSettings.color);
    mSettings.intensity = JsonReader::GetFloat(fields, "intensity", mSettings.intensity);
    mSettings.ambient = RenderFields::ReadColor(fields, "ambient", mSettings.ambient);
}

void DirectionalLight::CopyFieldsFrom(const Component& original) {
    if (const auto* other = dynamic_cast<const DirectionalLight*>(&original)) {
        mSettings = other->mSettings;
    }
}

void DirectionalLight::OnEnable() {
    if (mEnabledIndex >= 0) return;
    mEnabledIndex = static_cast<int>(EnabledList().size());
    EnabledList().push_back(this);
}

void DirectionalLight::OnDisable() {
    if (mEnabledIndex < 0) return;
    std::vector<DirectionalLight*>& list = EnabledList();
    list.erase(list.begin() + mEnabledIndex);
    // Erasing shifted the later lights down, so their stored places are renumbered. With a stale
    // index a later OnDisable would erase another light.
    for (std::size_t i = static_cast<std::size_t>(mEnabledIndex); i < list.size(); ++i)
        list[i]->mEnabledIndex = static_cast<int>(i);
    mEnabledIndex = -1;
}

DirectionalLight* DirectionalLight::Main(const Scene& scene) {
    for (DirectionalLight* light : EnabledList())
        if (&light->gameObject()->GetScene() == &scene) return light;
    return nullptr;
}

} // namespace Engine
