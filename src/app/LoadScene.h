// The boot scene's loader: shows the loading screen and brings the game scene
// in over several frames (its templates and sounds are read ahead one piece a
// frame, so the bar really moves), then loads it; the controller inside starts
// the game.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObjectId.h"

namespace Frostrun {

class uiLoading;

class LoadScene : public Engine::Component {
public:
    static constexpr float SLIDER_MIN_VALUE = 6.0f;

    // Fields: "sceneName" (the scene to load), "uiLoadingScreen" (path of the
    // loading screen, relative to this object), "preloadFolders" (template
    // folders under resources/ to read ahead, "" = the top folder), "preloadClips"
    // (sound references to make ahead, e.g. "synth:music_mainmenu").
    void ReadFields(const Engine::Json& fields) override;
    void Start() override;
    void Update() override;

    float Progress() const; // 0..1 of the read-ahead work
    int BarValue() const { return mBarValue; }

    std::string sceneName = "Game";

private:
    Engine::Routine Load();
    void SetBar(float value);

    std::string mLoadingScreenPath;
    std::vector<std::string> mPreloadFolders;
    std::vector<std::string> mPreloadClips;
    std::vector<std::string> mWork; // "t:<template>" or "c:<clip>"
    size_t mDone = 0;
    int mBarValue = 0;
    Engine::GameObjectId mLoadingScreen; // null: no loading screen in the scene
};

} // namespace Frostrun
