/*
 * Turns the names read from the scene's fields into one list of tagged work items and walks it in
 * a coroutine, while the templates and the "synth:" sounds are already being prepared in the
 * background. Start builds the list and hands over to Load; mDone counts the finished items, and
 * SetBar turns that share into the slider's value. When the list is done, Load switches on the
 * update tick and Update asks for the scene. ReadFields has to run before Start, which works from
 * the names it stores.
 */
#include "app/LoadScene.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/resources/Resources.h"
#include "ui/uiLoading.h"

namespace Frostrun {

namespace {

// A missing member or one that is not an array gives an empty list, and entries that are not
// strings are dropped without a message.
std::vector<std::string> ReadStrings(const Engine::Json& fields, const char* name) {
    std::vector<std::string> out;
    if (const Engine::Json* list = Engine::JsonReader::Member(fields, name); list && list->is_array())
        for (const Engine::Json& item : *list)
            if (item.is_string()) out.push_back(item.get<std::string>());
    return out;
}

} // namespace

void LoadScene::ReadFields(const Engine::Json& fields) {
    sceneName = Engine::JsonReader::GetString(fields, "sceneName", sceneName);
    mLoadingScreenPath = Engine::JsonReader::GetString(fields, "uiLoadingScreen");
    mPreloadFolders = ReadStrings(fields, "preloadFolders");
    mPreloadClips = ReadStrings(fields, "preloadClips");
}

void LoadScene::Start() {
    if (!mLoadingScreenPath.empty())
        if (Engine::GameObject* screen = ResolveReference(mLoadingScreenPath)) {
            // Kept as an id, not a pointer: SetBar resolves it on each call and skips the slider
            // when nothing is found.
            mLoadingScreen = screen->Id();
            screen->SetActive(true);
        }
    SetBar(SLIDER_MIN_VALUE);

    // The read-ahead list: every template of the named folders, then the sounds.
    namespace fs = std::filesystem;
    for (const std::string& folder : mPreloadFolders) {
        fs::path dir = fs::path(Engine::Resources::Root()) / "resources" / folder;
        std::error_code ec;
        std::vector<std::string> found;
        // With the error code passed in, a folder that cannot be opened gives an empty loop
        // instead of an exception. Subfolders are not entered.
        for (const auto& entry : fs::directory_iterator(dir, ec)) {
            if (!entry.is_regular_file() || entry.path().extension() != ".json") continue;
            std::string stem = entry.path().stem().string();
            found.push_back("t:" + (folder.empty() ? stem : folder + "/" + stem));
        }
        // Directory order is unspecified, so the names are sorted to give the same work order on
        // each run; the folders themselves keep their order from the fields.
        std::sort(found.begin(), found.end());
        mWork.insert(mWork.end(), found.begin(), found.end());
    }
    for (const std::string& clip : mPreloadClips) mWork.push_back("c:" + clip);
    // The sounds, the menu's long bed above all, are the slowest: started first.
    for (const std::string& clip : mPreloadClips)
        if (clip.starts_with("synth:")) Engine::AudioSource::MakeClipAhead(clip);
    // Parsed on workers meanwhile; each frame below still takes one item, so the bar moves as before.
    std::vector<std::string> templates;
    for (const std::string& item : mWork)
        if (item.starts_with("t:")) templates.push_back(item.substr(2));
    Engine::Resources::LoadTemplatesAhead(templates);
    StartRoutine(Load());
}

float LoadScene::Progress() const {
    // An empty list counts as done, which also keeps the division away from zero.
    return mWork.empty() ? 1.0f : static_cast<float>(mDone) / static_cast<float>(mWork.size());
}

void LoadScene::SetBar(float value) {
    // With 40 items the first gives 2.5, rounded to 3 and raised to the minimum of 6; the tenth
    // gives 25. The value is stored even when there is no slider to show it.
    mBarValue = static_cast<int>(std::clamp(std::round(value), SLIDER_MIN_VALUE, 100.0f));
    Engine::GameObject* screen = gameObject()->GetScene().Resolve(mLoadingScreen);
    uiLoading* bar = screen ? screen->GetComponentInChildren<uiLoading>(true) : nullptr;
    if (bar) bar->setSliderValue(static_cast<float>(mBarValue));
}

Engine::Routine LoadScene::Load() {
    while (mDone < mWork.size()) {
        co_await Engine::NextFrame();
        const std::string& item = mWork[mDone];
        // The order of the tests matters: "c:synth:" must come before the plain clip case, which
        // would take it too. Cutting two characters removes just the tag, so "c:synth:x" is passed
        // on as "synth:x".
        if (item.starts_with("t:")) (void)Engine::Resources::LoadTemplate(item.substr(2));
        else if (item.starts_with("c:synth:")) Engine::AudioSource::MakeClipAhead(item.substr(2)); // goes on in the background
        else (void)Engine::AudioSource::LoadClip(item.substr(2));
        ++mDone;
        SetBar(Progress() * 100.0f);
    }
    co_await Engine::NextFrame(); // the full bar shows for one frame
    // The load unloads this boot scene, so it happens in Update, outside the routine.
    SetTicks(Engine::Tick::Update);
}

void LoadScene::Update() {
    // Switched off before the load, so a scene that fails to load is reported once and not tried
    // again every frame.
    SetTicks(Engine::Tick::None);
    if (!gameObject()->GetScene().Load(sceneName)) Engine::Log::Error("LoadScene could not load the scene " + sceneName);
}

} // namespace Frostrun
