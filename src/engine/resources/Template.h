// Builds object trees from template JSON (Resources::Instantiate, Scene::Load)
// and clones existing trees.
//
// Template format (assets/resources/<path>.json), one object:
//   {
//     "name": "Coin",                 // object name (a template root is renamed "<last path piece>(Clone)")
//     "tag": "Pickup",                // default "Untagged"
//     "layer": "Pickups",             // default "Default"
//     "active": true,                 // default true
//     "position": [x, y, z],          // local, default [0,0,0]
//     "rotation": [x, y, z],          // local Euler degrees, default [0,0,0]
//     "scale": [x, y, z],             // local, default [1,1,1]
//     "components": [ {"type": "TypeName", ...fields} ],  // fields go to ReadFields before Awake
//     "children": [ ...objects of the same shape... ]
//   }
// A scene file (assets/scenes/<name>.json) is an array of such objects.
// References to other objects are written as relative paths ("Body/Head") and
// resolved with Component::ResolveReference once the tree exists (Awake or later).
// Unknown component types are logged and skipped.
#pragma once

#include <memory>
#include <string_view>

#include "engine/resources/Json.h"

namespace Engine {

class GameObject;
class Scene;

class Template {
public:
    // Builds the object described by node (and its children) under parent; document
    // keeps node alive for the components that remember their fields. An empty
    // rootName keeps the node's "name". Awake runs once the whole tree exists.
    static GameObject* Build(Scene& scene, const std::shared_ptr<const Json>& document, const Json& node,
                             GameObject* parent, std::string_view rootName, std::string_view sourceName);

    // A copy of original's tree (components re-read their template fields, then
    // CopyFieldsFrom); the root is named "<original name>(Clone)".
    static GameObject* Clone(const GameObject& original, GameObject* parent);

private:
    static GameObject* BuildTree(Scene& scene, const std::shared_ptr<const Json>& document, const Json& node,
                                 GameObject* parent, std::string_view name, std::string_view sourceName);
    static GameObject* CloneTree(Scene& scene, const GameObject& original, GameObject* parent, std::string_view name);
    static void FinishBuild(Scene& scene, GameObject& root);
};

} // namespace Engine
