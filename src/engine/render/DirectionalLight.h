// The sun: light shining along its object's forward (+z) with a colour and
// intensity, plus the soft ambient light that fills the shadows. Template
// fields: "color" [r, g, b], "intensity", "ambient" [r, g, b]. The Renderer
// uses the first enabled one of the scene.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/render/Color.h"

namespace Engine {

class Scene;

class DirectionalLight : public Component {
public:
    DirectionalLight() = default;
    ~DirectionalLight() override;

    // ---- life cycle ----
    void ReadFields(const Json& fields) override;
    void CopyFieldsFrom(const Component& original) override;
    void OnEnable() override;
    void OnDisable() override;

    // ---- settings ----
    struct Settings {
        Color color = Color::White();
        float intensity = 1.0f;
        Color ambient{0.45f, 0.5f, 0.58f, 1.0f}; // bluish sky light on snow
    };
    const Settings& GetSettings() const { return mSettings; }
    void SetSettings(const Settings& settings) { mSettings = settings; }

    // The first enabled light of scene; null when none.
    static DirectionalLight* Main(const Scene& scene);

private:
    Settings mSettings;
    int mEnabledIndex = -1; // place in the enabled list; -1 means not listed
};

} // namespace Engine
