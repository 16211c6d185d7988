/*
 * Keeps a process-wide list of the enabled skies, in the order they were enabled, so Main can find
 * a scene's sky without walking its objects. Each sky stores its own position in that list, set in
 * OnEnable and used by OnDisable to remove it. The list holds plain pointers, so the destructor
 * must take the sky out too.
 */
#include "engine/render/SkyGradient.h"

#include "engine/core/GameObject.h"
#include "engine/render/RenderFields.h"

namespace Engine {

namespace {
std::vector<SkyGradient*>& EnabledList() {
    static std::vector<SkyGradient*> sList;
    return sList;
}
} // namespace

SkyGradient::~SkyGradient() { OnDisable(); }

void SkyGradient::ReadFields(const Json& fields) {
    mSettings.zenith = RenderFields::ReadColor(fields, "zenith", mSettings.zenith);
    mSettings.horizon = RenderFields::ReadColor(fields, "horizon", mSettings.horizon);
    mSettings.height = Clamp(JsonReader::GetFloat(fields, "height", mSettings.height), 1.0f, 90.0f);
}

void SkyGradient::CopyFieldsFrom(const Component& original) {
    if (const auto* other = dynamic_cast<const SkyGradient*>(&original)) {
        // Only the settings are copied; the copy keeps its own list position.
        mSettings = other->mSettings;
    }
}

void SkyGradient::OnEnable() {
    if (mEnabledIndex >= 0) return;
    mEnabledIndex = static_cast<int>(EnabledList().size());
    EnabledList().push_back(this);
}

void SkyGradient::OnDisable() {
    if (mEnabledIndex < 0) return;
    std::vector<SkyGradient*>& list = EnabledList();
    list.erase(list.begin() + mEnabledIndex);
    // Later entries moved down one: with A, B, C listed, removing A makes B 0 and C 1.
    for (std::size_t i = static_cast<std::size_t>(mEnabledIndex); i < list.size(); ++i)
        list[i]->mEnabledIndex = static_cast<int>(i);
    mEnabledIndex = -1;
}

SkyGradient* SkyGradient::Main(const Scene& scene) {
    for (SkyGradient* sky : EnabledList())
        if (&sky->gameObject()->GetScene() == &scene) return sky;
    return nullptr;
}

} // namespace Engine
