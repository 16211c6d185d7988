// The perspective camera the Renderer draws the scene through: field of view,
// near and far planes, clear colour and distance fog. Template fields: "fov"
// (degrees, vertical), "near", "far" (metres), "clearColor" [r, g, b, a],
// "fog" (bool), "fogColor" [r, g, b], "fogStart", "fogEnd" (metres), "depth"
// (the highest enabled one draws). It looks along its object's forward (+z).
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/render/Color.h"

namespace Engine {

class Scene;

class Camera : public Component {
public:
    Camera() = default;
    ~Camera() override;

    // ---- life cycle ----
    void ReadFields(const Json& fields) override;
    void CopyFieldsFrom(const Component& original) override;
    void OnEnable() override;
    void OnDisable() override;

    // ---- settings ----
    struct Settings {
        float fieldOfView = 60.0f;      // degrees, vertical
        float nearPlane = 0.3f;         // metres
        float farPlane = 1000.0f;       // metres
        Color clearColor = Color::FromBytes(214, 232, 245); // morning snow
        bool bFog = false;
        Color fogColor = Color::FromBytes(214, 232, 245);
        float fogStart = 20.0f;         // metres
        float fogEnd = 120.0f;          // metres
        float depth = 0.0f;             // among enabled cameras of a scene the highest draws
    };
    const Settings& GetSettings() const { return mSettings; }
    void SetSettings(const Settings& settings) { mSettings = settings; }

    // The enabled camera of scene with the highest depth (the first enabled on a tie); null when none.
    static Camera* Main(const Scene& scene);

private:
    Settings mSettings;
    int mEnabledIndex = -1; // place in the enabled list; -1 means not listed
};

} // namespace Engine
