// Loads assets by path relative to the asset root: text files, cached
// templates (assets/resources/<path>.json), and instantiates templates and
// object trees. Used by loaders, pools and screens.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/resources/Json.h"

namespace Engine {

class GameObject;
class Scene;

class Resources {
public:
    // The folder holding data/, resources/, scenes/ ...; defaults to the build's assets/.
    static void SetRoot(std::string_view path);
    static const std::string& Root();

    // "data/localization.json" -> the file's text. Absolute paths and ".." are refused
    // ("Resources refused path <path>"); a missing file logs "Resources could not read <path>".
    static std::optional<std::string> LoadText(std::string_view path);

    // "_ui/ModalDialog" -> the parsed assets/resources/_ui/ModalDialog.json, loaded once
    // and cached. Null (logged) when missing or not JSON.
    static std::shared_ptr<const Json> LoadTemplate(std::string_view path);
    // Starts reading and parsing these templates on worker threads (a loading screen's
    // list); LoadTemplate then takes each as it is asked for, waiting when it is not
    // done yet. Cached and already started paths are skipped. What a worker could not
    // read or parse LoadTemplate does again itself, with its usual messages.
    static void LoadTemplatesAhead(const std::vector<std::string>& paths);

    // A copy of the template named "<last path piece>(Clone)", under parent (or a root of
    // parent's scene; with no parent, of Scene::Current()). Null (logged) on failure.
    static GameObject* Instantiate(std::string_view templatePath, GameObject* parent = nullptr);
    static GameObject* Instantiate(Scene& scene, std::string_view templatePath, GameObject* parent = nullptr);
    // A copy of an existing tree (see Template::Clone).
    static GameObject* Instantiate(const GameObject& original, GameObject* parent = nullptr);

    static void ClearCache();
    static bool IsSafePath(std::string_view path);
};

} // namespace Engine
