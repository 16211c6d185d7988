// What the transition behaviours share: reading their template fields, where a
// panel is (a UI element's anchored position, else the local position) and a
// tween between two such places or two scales on TweenRunner::Current().
#pragma once

#include <functional>
#include <string_view>

#include "engine/core/Math.h"
#include "engine/resources/Json.h"
#include "engine/tween/Easing.h"
#include "engine/tween/TweenHandle.h"
#include "engine/tween/TweenSettings.h"

namespace Engine { class GameObject; }

namespace Frostrun {

class PanelMotion {
public:
    // ---- fields ----
    // An ease written as its name ("OutBack"); fallback for anything else.
    static Engine::Ease ReadEase(const Engine::Json& fields, std::string_view name, Engine::Ease fallback);
    // [x, y, z]; [x, y] keeps z at 0.
    static Engine::Vec3 ReadVec3(const Engine::Json& fields, std::string_view name, const Engine::Vec3& fallback);

    // ---- place ----
    // A UI element's anchored position (x, y, y down) with the transform's z;
    // the local position for anything else.
    static Engine::Vec3 Position(const Engine::GameObject& object);
    static void SetPosition(Engine::GameObject& object, const Engine::Vec3& position);
    // The screen in the units Position uses: canvas units for a UI element (so an
    // offset of one width moves it exactly off screen), window pixels otherwise.
    static Engine::Vec2 ScreenSize(const Engine::GameObject& object);

    // ---- tweens ----
    // From `from` to `to` after settings.delay, guarded by the object (its kill ends
    // it). With no tween runner the object jumps to `to` and the start and complete
    // callbacks run at once (logged once), so a flow waiting on them goes on.
    static Engine::TweenHandle Move(Engine::GameObject& object, const Engine::Vec3& from, const Engine::Vec3& to,
                                    Engine::TweenSettings settings);
    // Uniform local scale; shape maps the eased progress (0..1) to the blend
    // between from and to (null means the progress itself).
    static Engine::TweenHandle Scale(Engine::GameObject& object, float from, float to, Engine::TweenSettings settings,
                                     std::function<float(float)> shape);
    // Ends the object's tweens without their completion.
    static void Stop(Engine::GameObject& object);

private:
    // No tween runner: the start and complete callbacks around jump, at once (logged once).
    static void JumpToEnd(Engine::TweenSettings& settings, const std::function<void()>& jump);
    static Engine::TweenHandle Run(Engine::GameObject& object, std::function<void(float)> apply,
                                   Engine::TweenSettings settings);
};

} // namespace Frostrun
