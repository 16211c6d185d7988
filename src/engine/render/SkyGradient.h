// The sky behind everything: a vertical gradient from the zenith colour
// overhead down to the horizon colour, drawn first; the fog takes the horizon
// colour so far things fade into the sky. Template fields: "zenith" [r, g, b],
// "horizon" [r, g, b], "height" (degrees above the horizon where the zenith
// colour is reached). The Renderer uses the first enabled one of the scene.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/render/Color.h"

namespace Engine {

class Scene;

class SkyGradient : public Component {
public:
    SkyGradient() = default;
    ~SkyGradient() override;

    // ---- life cycle ----
    void ReadFields(const Json& fields) override;
    void CopyFieldsFrom(const Component& original) override;
    void OnEnable() override;
    void OnDisable() override;

    // ---- settings ----
    struct Settings {
        Color zenith = Color::FromBytes(74, 128, 196);   // deep clear blue
        Color horizon = Color::FromBytes(214, 230, 242); // pale haze
        float height = 60.0f;                            // degrees above the horizon
    };
    const Settings& GetSettings() const { return mSettings; }
    void SetSettings(const Settings& settings) { mSettings = settings; }

    // The first enabled sky of scene; null when none.
    static SkyGradient* Main(const Scene& scene);

private:
    Settings mSettings;
    int mEnabledIndex = -1; // place in the enabled list; -1 means not listed
};

} // namespace Engine
