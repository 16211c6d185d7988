#include "engine/resources/Resources.h"

#include <algorithm>
#include <atomic>
#include <fstream>
#include <future>
#include <map>
#include <sstream>
#include <system_error>
#include <thread>
#include <vector>

#include "engine/core/AllocationCounter.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/resources/Template.h"

namespace Engine {

namespace {

std::optional<std::string> ReadFile(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Templates read and parsed on worker threads. Each worker takes the next file
// until none is left or the batch is dropped; a document the worker could not
// make (missing, not a JSON object) comes back null and LoadTemplate does it
// again on the main thread, where it logs as it always did.
class TemplateBatch {
public:
    using Document = std::shared_ptr<const Json>;

    // Futures for the files, in order; none when no worker thread could start.
    std::vector<std::future<Document>> Start(std::vector<std::string> files) {
        mFiles = std::move(files);
        mPromises.resize(mFiles.size());
        std::vector<std::future<Document>> futures;
        for (auto& promise : mPromises) futures.push_back(promise.get_future());
        // Leave a core to the main thread; a few workers are enough for a hundred files.
        const unsigned cores = std::max(2u, std::thread::hardware_concurrency());
        const unsigned workers = std::min(3u, cores - 1);
        for (unsigned i = 0; i < workers; ++i) {
            try {
                mWorkers.emplace_back([this] { Work(); });
            } catch (const std::system_error&) {
                break;
            }
        }
        if (mWorkers.empty()) futures.clear();
        return futures;
    }
    // Stops the workers after the file each is on; the futures left report a broken promise.
    ~TemplateBatch() {
        mbStop = true;
        for (std::thread& worker : mWorkers) worker.join();
    }

private:
    void Work() {
        AllocationCounter::IgnoreThisThread();
        for (std::size_t i = mNext++; i < mFiles.size() && !mbStop; i = mNext++) {
            Document document;
            if (std::optional<std::string> text = ReadFile(mFiles[i])) {
                JsonParseResult parsed = JsonReader::Parse(*text, JsonEscapes::AsWritten);
                if (parsed.value && parsed.value->is_object()) document = std::make_shared<const Json>(std::move(*parsed.value));
            }
            mPromises[i].set_value(std::move(document));
        }
    }

    std::vector<std::string> mFiles; // whole file paths
    std::vector<std::promise<Document>> mPromises;
    std::atomic<std::size_t> mNext{0};
    std::atomic<bool> mbStop{false};
    std::vector<std::thread> mWorkers;
};

struct ResourceState {
    std::string root = FROSTRUN_ASSET_DIR;
    std::map<std::string, std::shared_ptr<const Json>, std::less<>> templates;
    std::map<std::string, std::future<std::shared_ptr<const Json>>, std::less<>> ahead; // being read on workers
    std::vector<std::unique_ptr<TemplateBatch>> batches; // last: stopped before the futures go

    void DropAhead() {
        batches.clear();
        ahead.clear();
    }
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
    State().DropAhead();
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
    std::optional<std::string> text = ReadFile(State().root + "/" + std::string(path));
    if (!text) Log::Error("Resources could not read " + std::string(path));
    return text;
}

void Resources::LoadTemplatesAhead(const std::vector<std::string>& paths) {
    ResourceState& s = State();
    std::vector<std::string> queued, files;
    for (const std::string& path : paths) {
        const std::string file = "resources/" + path + ".json";
        if (!IsSafePath(file) || s.templates.contains(path) || s.ahead.contains(path) ||
            std::find(queued.begin(), queued.end(), path) != queued.end())
            continue; // refused paths are logged by LoadTemplate, as before
        queued.push_back(path);
        files.push_back(s.root + "/" + file);
    }
    if (queued.empty()) return;
    auto batch = std::make_unique<TemplateBatch>();
    std::vector<std::future<TemplateBatch::Document>> futures = batch->Start(std::move(files));
    if (futures.empty()) return; // no worker: LoadTemplate reads them itself
    for (std::size_t i = 0; i < queued.size(); ++i) s.ahead.emplace(std::move(queued[i]), std::move(futures[i]));
    s.batches.push_back(std::move(batch));
}

std::shared_ptr<const Json> Resources::LoadTemplate(std::string_view path) {
    ResourceState& s = State();
    if (auto it = s.templates.find(path); it != s.templates.end()) return it->second;
    if (auto it = s.ahead.find(path); it != s.ahead.end()) {
        std::future<std::shared_ptr<const Json>> making = std::move(it->second);
        s.ahead.erase(it);
        std::shared_ptr<const Json> document;
        try {
            document = making.get();
        } catch (const std::future_error&) {
            // Its batch was dropped before the file was read: read it here.
        }
        if (document) {
            s.templates.emplace(std::string(path), document);
            return document;
        }
    }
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

void Resources::ClearCache() {
    State().DropAhead();
    State().templates.clear();
}

} // namespace Engine
