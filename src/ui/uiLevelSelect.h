// The level select screen: one world per page (a strip of world pictures,
// page buttons, the world's name) and a list of its levels with stars, trophy
// and best score, or a lock and the unlock hint. The player picks an unlocked
// level and presses play; LevelSelectEvent reports the world and level. A
// world whose only level is endless shows one large level panel instead.
// The application controller shows it, calls Reset() and subscribes
// LevelSelectEvent; the back button sends Back.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "progression/MapWorldData.h"
#include "progression/WorldAndLevel.h"
#include "ui/ScreenReferences.h"
#include "ui/uiBASE.h"

namespace Engine { class AudioSource; class RectTransform; class UiButton; class UiText; }

namespace Frostrun {

class GameMap;
class HighScoreManager;
class scrollingListOfSquares;
class uiPanelList;
class uiWidgetMapWaypoint;

class uiLevelSelect : public uiBASE {
public:
    enum class VisualState { NONE = 0, TransitionIn = 1, Active = 2, TransitionOut = 3, Hidden = 4 };
    using LevelSelectDelegate = std::function<void(int worldID, int levelID)>;

    static constexpr const char* MAP_WAYPOINT_RESOURCE = "_ui/map waypoint";
    static constexpr float HIDE_SCREEN_FRACTION = 0.7f; // of the canvas height, below the shown place

    // What the pages are built from, read at every Reset. An empty function reads
    // AppMain::global's world map, best scores and run controller.
    struct Sources {
        std::function<const GameMap*()> map;
        std::function<const HighScoreManager*()> highScores;
        std::function<WorldAndLevel()> currentLevel;
    };

    // Fields (relative paths): "ListPanel", "WorldBackgroundsPanel", "btnPageLeft",
    // "btnPageRight", "txtTitle", "btnBack", "SingleLevelPanel", "SingleLevelInfo",
    // "SwishAudioSrc"; values "TransitionSpeed", "FlipListOrder".
    uiLevelSelect();
    void ReadFields(const Engine::Json& fields) override;
    // Binds the buttons, sets the row template, records the list's shown place.
    void Awake() override;
    // Forwards the list's choice as LevelSelectEvent.
    void Start() override;
    // Slides the list panel out and in.
    void Update() override;

    // ---- screen hooks ----
    void enableInteractables(bool enable) override;
    void RefreshLocalizedFields() override;

    // ---- operations ----
    // Rebuilds the pages from the sources and opens the run's current world.
    void Reset();
    void GoToPage(int pageNum);
    void PageLeft() { GoToPage(currentPage - 1); }
    void PageRight() { GoToPage(currentPage + 1); }
    void clickBack();
    void SetSources(Sources sources) { mSources = std::move(sources); }

    // ---- state ----
    int TotalPages() const { return static_cast<int>(MapWorlds.size()); }
    int CurrentPage() const { return currentPage; }
    const MapWorldData* CurrentWorldData() const;
    VisualState CurrentVisualState() const { return mVisualState; }
    const std::vector<MapWorldData>& Worlds() const { return MapWorlds; }
    const std::vector<int>& PageKeys() const { return _pageKeys; }
    // The level the current page suggests (the first unlocked one unless a later one has
    // fewer stars); 0 when none is unlocked.
    int SuggestedLevel() const { return mSuggestedLevel; }
    bool IsSingleLevelShown() const;

    // Called with (world id, level id) when the player accepts an unlocked level.
    LevelSelectDelegate LevelSelectEvent;

    uiPanelList* ListPanel = nullptr;
    scrollingListOfSquares* WorldBackgroundsPanel = nullptr;
    Engine::UiButton* btnPageLeft = nullptr;
    Engine::UiButton* btnPageRight = nullptr;
    Engine::UiText* txtTitle = nullptr;
    Engine::UiButton* btnBack = nullptr;
    Engine::GameObject* SingleLevelPanel = nullptr;
    uiWidgetMapWaypoint* SingleLevelInfo = nullptr;
    Engine::AudioSource* SwishAudioSrc = nullptr;
    float TransitionSpeed = 5.0f; // canvas units per frame
    bool FlipListOrder = false;

private:
    void RefreshData();
    void ClampPage(int page);
    void RefreshPanel();
    void finishRefreshPanel();
    void cbTweenIn();
    void ShowPageControls(bool bShow);
    void StripSelectionChanged();
    void Choose();
    const GameMap* Map() const;
    const HighScoreManager* HighScores() const;
    WorldAndLevel CurrentLevel() const;
    Engine::RectTransform* ListRect() const;
    Engine::UiButton* AcceptButton() const;
    // The shown place moved down by part of the canvas height, as the canvas is now.
    Engine::Vec2 HidePosition() const;
    // Moves the list panel toward target by at most TransitionSpeed; true on arrival.
    bool SlideToward(Engine::Vec2 target);

    ScreenReferences mRefs;
    Sources mSources;
    std::vector<MapWorldData> MapWorlds; // in the world map's order, one per page
    std::vector<int> _pageKeys;          // world id of each page
    int currentPage = 0;
    int mSuggestedLevel = 0;
    Engine::Vec2 _showPosition;          // the list panel's anchored position when shown
    VisualState mVisualState = VisualState::NONE;
    bool mbAcceptable = false;           // the page has an unlocked level to play
    bool mbIgnoreStripChange = false;    // the strip is being rebuilt or moved by us
};

} // namespace Frostrun
