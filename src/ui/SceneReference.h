// Finds the component a template names by relative path ("Panel/ButtonOK"),
// as Component::ResolveReference does for objects. Used by the screen
// framework's components when they wire up their scene references.
#pragma once

#include <string_view>

#include "engine/core/Component.h"

namespace Frostrun {

class SceneReference {
public:
    // The T on the object at path (looked up from `from` and its ancestors);
    // null for an empty path, a missing object (warned by the engine) or no T there.
    template <class T>
    static T* Find(const Engine::Component& from, std::string_view path) {
        if (path.empty()) return nullptr;
        Engine::GameObject* object = from.ResolveReference(path);
        return object ? object->GetComponent<T>() : nullptr;
    }
    static Engine::GameObject* FindObject(const Engine::Component& from, std::string_view path) {
        return path.empty() ? nullptr : from.ResolveReference(path);
    }
};

} // namespace Frostrun
