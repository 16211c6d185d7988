#include "engine/resources/Resources.h"

#include <fstream>
#include <map>
#include <sstream>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/resources/Template.h"

namespace Engine {

namespace {
struct ResourceState {
    std::string root = FROSTRUN_ASSET_DIR;
    std::map<std::string, std::shared_ptr<const Json>, std::less<>> templates;
};

ResourceState& State() {
    static ResourceState state;
    return state;
}

std::string_view LastPiece(std::string_view path) {
    std::size_t slash = path.rfind('/');
    return slash == std::string_view::npos ? path : path.substr(slash + 1);
}
} // namespace

void Resources::SetRoot(std::string_view path) {
    State().root = path;
    State().templates.clear();
}

const std::string& Resources::Root() { return State().root; }

bool Resources::IsSafePath(std::string_view path) {
    if (path.empty() || path.front() == '/' || path.front() == '\\') return false;
    if (path.size() > 1 && path[1] == ':') return false; // drive letter
    std::size_t start = 0;
    while (start <= path.size()) {
        std::size_t end = path.find_first_of("/\\", start);
        if (end == std::string_view::npos) end = path.size();
        if (path.substr(start, end - start) == "..") return false;
        start = end + 1;
    }
    return true;
}

std::optional<std::string> Resources::LoadText(std::string_view path) {
    if (!IsSafePath(path)) {
        Log::Error("Resources refused path " + std::string(path));
        return std::nullopt;
    }
    std::ifstream in(State().root + "/" + std::string(path), std::ios::binary);
    if (!in) {
        Log::Error("Resources could not read " + std::string(path));
        return std::nullopt;
    }
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::shared_ptr<const Json> Resources::LoadTemplate(std::string_view path) {
    ResourceState& s = State();
    if (auto it = s.templates.find(path); it != s.templates.end()) return it->second;
    std::optional<std::string> text = LoadText("resources/" + std::string(path) + ".json");
    if (!text) {
        Log::Error("Template not found: " + std::string(path));
        return nullptr;
    }
    JsonParseResult parsed = JsonReader::Parse(*text, JsonEscapes::AsWritten);
    if (!parsed.value || !parsed.value->is_object()) {
        Log::Error("Template " + std::string(path) + " recieved invalid JSON object");
        return nullptr;
    }
    auto document = std::make_shared<const Json>(std::move(*parsed.value));
    s.templates.emplace(std::string(path), document);
    return document;
}

GameObject* Resources::Instantiate(std::string_view templatePath, GameObject* parent) {
    Scene* scene = parent ? &parent->GetScene() : Scene::Current();
    if (!scene) {
        Log::Error("Instantiate has no scene for " + std::string(templatePath));
        return nullptr;
    }
    return Instantiate(*scene, templatePath, parent);
}

GameObject* Resources::Instantiate(Scene& scene, std::string_view templatePath, GameObject* parent) {
    std::shared_ptr<const Json> document = LoadTemplate(templatePath);
    if (!document) return nullptr;
    std::string name = std::string(LastPiece(templatePath)) + "(Clone)";
    return Template::Build(scene, document, *document, parent, name, templatePath);
}

GameObject* Resources::Instantiate(const GameObject& original, GameObject* parent) {
    return Template::Clone(original, parent);
}

void Resources::ClearCache() { State().templates.clear(); }

} // namespace Engine
