/*
 * Builds live object trees from JSON templates and copies existing trees. Build and Clone follow
 * one path: hold the scene's awakening, create the whole tree recursively, then let FinishBuild
 * release the hold, so components wake only once the tree is complete. Builds can nest, for
 * instance when a component starts another while reading its fields; the inner roots then wait in
 * the scene's mHeldRoots until the outermost build ends. Bad components and children are logged
 * and skipped, and the rest of the tree is still built.
 */
#include "engine/resources/Template.h"

#include "engine/resources/Resources.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/resources/ComponentRegistry.h"

namespace Engine {

namespace {
// All or nothing: [1, 2] or [1, "2", 3] gives the whole fallback, never a partly filled vector.
Vec3 ReadVec3(const Json& node, std::string_view name, const Vec3& fallback) {
    const Json* v = JsonReader::Member(node, name);
    if (!v || !v->is_array() || v->size() != 3) return fallback;
    float out[3];
    for (std::size_t i = 0; i < 3; ++i) {
        const Json& e = (*v)[i];
        if (!e.is_number()) return fallback;
        out[i] = e.get<float>();
    }
    return {out[0], out[1], out[2]};
}
} // namespace

GameObject* Template::Build(Scene& scene, const std::shared_ptr<const Json>& document, const Json& node,
                            GameObject* parent, std::string_view rootName, std::string_view sourceName) {
    // Checked before HoldAwake, because each hold must be matched by the release in FinishBuild.
    if (!node.is_object()) {
        Log::Error("Template " + std::string(sourceName) + " recieved invalid JSON object");
        return nullptr;
    }
    scene.HoldAwake();
    // An empty rootName means the node's own name is used; Resources passes one such as
    // "ModalDialog(Clone)".
    std::string name = rootName.empty() ? JsonReader::GetString(node, "name", "GameObject") : std::string(rootName);
    GameObject* root = BuildTree(scene, document, node, parent, name, sourceName);
    FinishBuild(scene, *root);
    return root;
}

// Creates the object for node, then its components, then its children by recursion. node must lie
// inside document, since the components keep pointers into it.
GameObject* Template::BuildTree(Scene& scene, const std::shared_ptr<const Json>& document, const Json& node,
                                GameObject* parent, std::string_view name, std::string_view sourceName) {
    GameObject* object = scene.CreateGameObject(name, parent);
    object->SetTag(JsonReader::GetString(node, "tag", "Untagged"));
    object->SetLayer(JsonReader::GetString(node, "layer", "Default"));
    Transform& t = object->GetTransform();
    t.SetLocalPosition(ReadVec3(node, "position", Vec3::Zero()));
    t.SetLocalRotation(Quat::Euler(ReadVec3(node, "rotation", Vec3::Zero())));
    t.SetLocalScale(ReadVec3(node, "scale", Vec3::One()));
    object->SetActive(JsonReader::GetBool(node, "active", true));

    if (const Json* components = JsonReader::Member(node, "components"); components && components->is_array()) {
        for (const Json& fields : *components) {
            // An entry that is not an object, or has no "type", gives an empty name, which is
            // looked up like any other.
            std::string type = fields.is_object() ? JsonReader::GetString(fields, "type") : std::string();
            std::unique_ptr<Component> c = ComponentRegistry::Create(type);
            if (!c) {
                Log::Error("Template " + std::string(sourceName) + " has unknown component type " + type);
                continue;
            }
            // mSourceFields is a bare pointer into the document; sharing ownership here keeps it
            // valid after the template cache is cleared.
            c->mSourceDocument = document;
            c->mSourceFields = &fields;
            // Taken before the move empties c; typeid(*raw) then gives the concrete class, not
            // Component.
            Component* raw = c.get();
            object->AttachComponent(std::move(c), typeid(*raw));
            raw->ReadFields(fields);
        }
    }
    if (const Json* children = JsonReader::Member(node, "children"); children && children->is_array()) {
        for (const Json& child : *children) {
            if (!child.is_object()) {
                Log::Error("Template " + std::string(sourceName) + " has a child that is not an object");
                continue;
            }
            std::string childName = JsonReader::GetString(child, "name", "GameObject");
            // {"template": "_ui/Background"} places a whole template here (a scene
            // or template reusing another); "name", "position" and "active" override its root.
            std::string nested = JsonReader::GetString(child, "template");
            if (!nested.empty()) {
                std::shared_ptr<const Json> nestedDoc = Resources::LoadTemplate(nested);
                if (!nestedDoc || !nestedDoc->is_object()) {
                    Log::Error("Template " + std::string(sourceName) + " names a missing template " + nested);
                    continue;
                }
                // The child's own "name" wins, then the nested template's, then "GameObject".
                if (!JsonReader::Member(child, "name")) childName = JsonReader::GetString(*nestedDoc, "name", childName);
                // The nested document is passed down as document, so its components keep their own
                // source alive and errors name the nested template.
                GameObject* placed = BuildTree(scene, nestedDoc, *nestedDoc, object, childName, nested);
                Transform& pt = placed->GetTransform();
                // Applied after the nested tree is built, so these win over what its root read. A
                // member left out keeps the template's value, and "components" or "children"
                // written beside "template" are not read.
                if (JsonReader::Member(child, "position")) pt.SetLocalPosition(ReadVec3(child, "position", Vec3::Zero()));
                if (JsonReader::Member(child, "rotation"))
                    pt.SetLocalRotation(Quat::Euler(ReadVec3(child, "rotation", Vec3::Zero())));
                if (JsonReader::Member(child, "scale")) pt.SetLocalScale(ReadVec3(child, "scale", Vec3::One()));
                if (JsonReader::Member(child, "active")) placed->SetActive(JsonReader::GetBool(child, "active", true));
                continue;
            }
            BuildTree(scene, document, child, object, childName, sourceName);
        }
    }
    return object;
}

GameObject* Template::Clone(const GameObject& original, GameObject* parent) {
    // With a parent, the copy joins the parent's scene, which may differ from the original's.
    Scene& scene = parent ? parent->GetScene() : original.GetScene();
    scene.HoldAwake();
    GameObject* root = CloneTree(scene, original, parent, original.Name() + "(Clone)");
    FinishBuild(scene, *root);
    return root;
}

GameObject* Template::CloneTree(Scene& scene, const GameObject& original, GameObject* parent, std::string_view name) {
    GameObject* object = scene.CreateGameObject(name, parent);
    object->SetTag(original.Tag());
    object->SetLayer(original.Layer());
    Transform& t = object->GetTransform();
    const Transform& from = original.GetTransform();
    t.SetLocalPosition(from.LocalPosition());
    t.SetLocalRotation(from.LocalRotation());
    t.SetLocalScale(from.LocalScale());
    object->SetActive(original.ActiveSelf());
    for (const auto& source : original.Components()) {
        if (source->IsDestroyed()) continue;
        std::unique_ptr<Component> c = ComponentRegistry::Create(source->TypeName());
        if (!c) {
            Log::Error("Instantiate cannot clone an unregistered component on " + original.Name());
            continue;
        }
        // The copy shares the source document and fields, so it can itself be cloned the same way
        // later.
        c->mSourceDocument = source->mSourceDocument;
        c->mSourceFields = source->mSourceFields;
        c->mbEnabled = source->mbEnabled;
        Component* raw = c.get();
        object->AttachComponent(std::move(c), typeid(*raw));
        // Template fields first, live values second: a SkyGradient with height 30 in its template
        // but set to 45 since then reads 30, then copies 45. A component without template fields
        // relies on CopyFieldsFrom alone.
        if (raw->mSourceFields) raw->ReadFields(*raw->mSourceFields);
        raw->CopyFieldsFrom(*source);
    }
    for (std::size_t i = 0; i < original.Children().size(); ++i) {
        const GameObject* child = original.Children()[i];
        if (child->IsDestroyed()) continue;
        CloneTree(scene, *child, object, child->Name());
    }
    return object;
}

void Template::FinishBuild(Scene& scene, GameObject& root) {
    scene.ReleaseAwake();
    // Ids are kept instead of pointers because an object may be gone before the outer build wakes
    // the list; a root that no longer resolves is skipped.
    scene.mHeldRoots.push_back(root.Id());
    if (scene.IsAwakeHeld()) return; // an outer build wakes the lot
    // Parents first, as a freshly loaded tree wakes up; an Awake may add or move objects.
    std::vector<GameObjectId> roots;
    // The list is emptied before anything wakes: an Awake that instantiates something runs its own
    // FinishBuild on mHeldRoots and must not find these roots there again.
    roots.swap(scene.mHeldRoots);
    Scene::TreeWalk walk(scene);
    for (GameObjectId id : roots)
        if (GameObject* o = scene.Resolve(id)) walk.Add(*o);
    while (GameObject* o = walk.Next()) o->SyncComponents();
}

} // namespace Engine
