/*
 * Places, slides and scales panels for the transition behaviours. Move and Scale put the object at
 * its starting value at once, then give the tween runner a setter that finds the object again by
 * id on each step, so a step after the object is gone does nothing. The object's id is also the
 * tween's guard. When there is no runner, both end in JumpToEnd, which runs the callbacks and sets
 * the final value before returning, so callers cannot count on completion arriving later.
 */
#include "ui/PanelMotion.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/tween/TweenRunner.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace Frostrun {

Engine::Ease PanelMotion::ReadEase(const Engine::Json& fields, std::string_view name, Engine::Ease fallback) {
    const std::string written = Engine::JsonReader::GetString(fields, name);
    // Names are compared exactly, so "outback" does not match "OutBack" and yields the fallback.
    for (int i = 0; i < Engine::EASE_COUNT; ++i) {
        const auto ease = static_cast<Engine::Ease>(i);
        if (written == Engine::Easing::Name(ease)) return ease;
    }
    return fallback;
}

Engine::Vec3 PanelMotion::ReadVec3(const Engine::Json& fields, std::string_view name, const Engine::Vec3& fallback) {
    const Engine::Json* v = Engine::JsonReader::Member(fields, name);
    // One entry that is not a number rejects the whole array. With two entries z becomes 0, not
    // the fallback's z: [3, 4] gives (3, 4, 0).
    if (!v || !v->is_array() || (v->size() != 2 && v->size() != 3)) return fallback;
    float out[3] = {0, 0, 0};
    for (std::size_t i = 0; i < v->size(); ++i) {
        if (!(*v)[i].is_number()) return fallback;
        out[i] = (*v)[i].get<float>();
    }
    return {out[0], out[1], out[2]};
}

Engine::Vec3 PanelMotion::Position(const Engine::GameObject& object) {
    const Engine::Vec3& local = object.GetTransform().LocalPosition();
    if (const auto* rect = object.GetComponent<Engine::RectTransform>()) {
        const Engine::Vec2 anchored = rect->AnchoredPosition();
        return {anchored.x, anchored.y, local.z};
    }
    return local;
}

void PanelMotion::SetPosition(Engine::GameObject& object, const Engine::Vec3& position) {
    Engine::Transform& transform = object.GetTransform();
    if (auto* rect = object.GetComponent<Engine::RectTransform>()) {
        rect->SetAnchoredPosition({position.x, position.y});
        // Read after the anchored position is set, so the x and y written back are the current
        // ones and this step changes z alone.
        const Engine::Vec3& local = transform.LocalPosition();
        transform.SetLocalPosition({local.x, local.y, position.z});
        return;
    }
    transform.SetLocalPosition(position);
}

Engine::Vec2 PanelMotion::ScreenSize(const Engine::GameObject& object) {
    if (object.GetComponent<Engine::RectTransform>()) {
        if (const auto* canvas = object.GetComponentInParent<Engine::Canvas>()) {
            // The outermost canvas sets the scale.
            const Engine::Canvas* root = canvas;
            // Climbs to the top without stopping at the first match, so the last canvas met, the
            // outermost, wins over nested ones.
            for (const Engine::GameObject* o = canvas->gameObject()->Parent(); o; o = o->Parent())
                if (const auto* c = o->GetComponent<Engine::Canvas>()) root = c;
            return root->CanvasSize();
        }
    }
    return Engine::Canvas::ScreenSize();
}

void PanelMotion::JumpToEnd(Engine::TweenSettings& settings, const std::function<void()>& jump) {
    // One flag for all callers, so the warning is logged once per process, whichever panel jumps
    // first.
    static bool bLogged = false;
    if (!bLogged) Engine::Log::Warning("Transitions have no tween runner: panels jump to their end");
    bLogged = true;
    if (settings.onStart) settings.onStart();
    jump();
    if (settings.onComplete) settings.onComplete();
}

Engine::TweenHandle PanelMotion::Run(Engine::GameObject& object, std::function<void(float)> apply,
                                     Engine::TweenSettings settings) {
    Engine::TweenRunner* runner = Engine::TweenRunner::Current();
    if (!runner) {
        // Progress 1 is the end of the tween. Capturing apply by reference works because JumpToEnd
        // calls it before returning.
        JumpToEnd(settings, [&apply] { apply(1.0f); });
        return {};
    }
    settings.guard = object.Id();
    return runner->Value(0.0f, 1.0f, std::move(apply), std::move(settings));
}

Engine::TweenHandle PanelMotion::Move(Engine::GameObject& object, const Engine::Vec3& from, const Engine::Vec3& to,
                                      Engine::TweenSettings settings) {
    // Shown at the start at once, so a delayed slide does not flash in its final place.
    SetPosition(object, from);
    Engine::TweenRunner* runner = Engine::TweenRunner::Current();
    if (!runner) {
        JumpToEnd(settings, [&object, &to] { SetPosition(object, to); });
        return {};
    }
    Engine::Scene* scene = &object.GetScene();
    const Engine::GameObjectId id = object.Id();
    // Two words: kept inside std::function, so a slide starts without an allocation.
    auto apply = [scene, id](const Engine::Vec3& position) {
        if (Engine::GameObject* o = scene->Resolve(id)) SetPosition(*o, position);
    };
    settings.guard = id;
    return runner->Vector(from, to, std::move(apply), std::move(settings));
}

Engine::TweenHandle PanelMotion::Scale(Engine::GameObject& object, float from, float to, Engine::TweenSettings settings,
                                       std::function<float(float)> shape) {
    Engine::Scene* scene = &object.GetScene();
    const Engine::GameObjectId id = object.Id();
    Engine::TweenRunner* runner = Engine::TweenRunner::Current();
    // With no runner even a plain scale takes the general path below, where Run makes the jump to
    // the end.
    if (!shape && runner) {
        // A plain scale keeps its two ends in the tween: the setter is two words, kept
        // inside std::function, so a pop (the countdown's numbers) starts without allocating.
        object.GetTransform().SetLocalScale({from, from, from});
        settings.guard = id;
        return runner->Value(from, to, [scene, id](float s) {
            if (Engine::GameObject* o = scene->Resolve(id)) o->GetTransform().SetLocalScale({s, s, s});
        }, std::move(settings));
    }
    auto apply = [scene, id, from, to, shape = std::move(shape)](float t) {
        const float k = shape ? shape(t) : t;
        // The blend is not clamped, so a shape may overshoot: from 0.5 to 1 with k at 1.2 gives
        // 0.5 + 0.5 * 1.2 = 1.1.
        const float s = from + (to - from) * k;
        if (Engine::GameObject* o = scene->Resolve(id)) o->GetTransform().SetLocalScale({s, s, s});
    };
    object.GetTransform().SetLocalScale({from, from, from});
    return Run(object, std::move(apply), std::move(settings));
}

void PanelMotion::Stop(Engine::GameObject& object) {
    // Goes by object, not by handle, so a slide and a scale running on the same panel both end.
    if (Engine::TweenRunner* runner = Engine::TweenRunner::Current()) runner->KillTarget(object.Id(), false);
}

} // namespace Frostrun
