/*
 * Runs a paged level picker in which each world of the map is one page. Reset rebuilds the page
 * data from the sources and opens the current world; GoToPage then moves between pages. Both go
 * through RefreshPanel, which only starts the list sliding out. Update carries the slide, and once
 * the list is hidden finishRefreshPanel fills it for currentPage and starts the slide in, or shows
 * the single endless panel. So currentPage can be ahead of what the list holds, and Choose checks
 * one against the other.
 */
#include "ui/uiLevelSelect.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "app/AppMain.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiText.h"
#include "engine/ui/UiToggle.h"
#include "engine/ui/UiToggleGroup.h"
#include "progression/GameMap.h"
#include "run/GameMetrics.h"
#include "run/GameWorld.h"
#include "run/HighScoreManager.h"
#include "ui/ScreenCommand.h"
#include "ui/ScreenServices.h"
#include "ui/scrollingListOfSquares.h"
#include "ui/uiPanelList.h"
#include "ui/uiWidgetMapWaypoint.h"

namespace Frostrun {

// Ties each name to the field it fills. Update has to tick, because the slide and the page fill
// that follows it run from there.
uiLevelSelect::uiLevelSelect() {
    mRefs.Declare("ListPanel", ListPanel);
    mRefs.Declare("WorldBackgroundsPanel", WorldBackgroundsPanel);
    mRefs.Declare("btnPageLeft", btnPageLeft);
    mRefs.Declare("btnPageRight", btnPageRight);
    mRefs.Declare("txtTitle", txtTitle);
    mRefs.Declare("btnBack", btnBack);
    mRefs.DeclareObject("SingleLevelPanel", SingleLevelPanel);
    mRefs.Declare("SingleLevelInfo", SingleLevelInfo);
    mRefs.Declare("SwishAudioSrc", SwishAudioSrc);
    SetTicks(Engine::Tick::Update);
}

void uiLevelSelect::ReadFields(const Engine::Json& fields) {
    mRefs.Read(fields);
    TransitionSpeed = Engine::JsonReader::GetFloat(fields, "TransitionSpeed", TransitionSpeed);
    FlipListOrder = Engine::JsonReader::GetBool(fields, "FlipListOrder", FlipListOrder);
}

void uiLevelSelect::Awake() {
    mRefs.Resolve(*this);
    if (btnPageLeft) btnPageLeft->AddClickListener([this] { PageLeft(); });
    if (btnPageRight) btnPageRight->AddClickListener([this] { PageRight(); });
    if (btnBack) btnBack->AddClickListener([this] { clickBack(); });
    if (ListPanel) ListPanel->SetListItemResource(MAP_WAYPOINT_RESOURCE);
    // The shown place has to be recorded before the list is moved, since HidePosition is worked
    // out from it and the slide in returns to it.
    if (Engine::RectTransform* list = ListRect()) {
        _showPosition = list->AnchoredPosition();
        list->SetAnchoredPosition(HidePosition());
    }
    mVisualState = VisualState::Hidden;
    if (WorldBackgroundsPanel) WorldBackgroundsPanel->onSelectionChange.AddListener([this] { StripSelectionChanged(); });
    // The single level panel's row stays lit: it is the page's only choice.
    if (SingleLevelInfo && SingleLevelInfo->Toggle())
        if (auto* group = SingleLevelPanel ? SingleLevelPanel->GetComponent<Engine::UiToggleGroup>() : nullptr)
            SingleLevelInfo->Toggle()->SetGroup(group);
}

void uiLevelSelect::Start() {
    if (ListPanel) ListPanel->OnChoose.AddListener([this] { Choose(); });
}

// ---- screen hooks ----

void uiLevelSelect::enableInteractables(bool enable) {
    for (Engine::UiButton* b : {btnPageLeft, btnPageRight, btnBack})
        if (b) b->SetInteractable(enable);
    if (Engine::UiButton* accept = AcceptButton()) accept->SetInteractable(enable && mbAcceptable);
    // The loop turned both page buttons on whatever the page, so ClampPage turns off the one that
    // leads nowhere, such as left on page 0.
    if (enable) ClampPage(currentPage);
}

void uiLevelSelect::RefreshLocalizedFields() {
    if (Engine::UiButton* accept = AcceptButton()) setButtonLabel(accept, ScreenServices::GetLocString("ui_play"));
    if (txtTitle)
        if (const MapWorldData* world = CurrentWorldData()) txtTitle->SetText(ScreenServices::GetLocString(world->DisplayName));
}

// ---- sources ----

const GameMap* uiLevelSelect::Map() const {
    if (mSources.map) return mSources.map();
    return AppMain::global ? AppMain::global->GameMap() : nullptr;
}

const HighScoreManager* uiLevelSelect::HighScores() const {
    if (mSources.highScores) return mSources.highScores();
    GameMetrics* metrics = AppMain::global ? AppMain::global->Metrics() : nullptr;
    return metrics ? &metrics->HighScores() : nullptr;
}

WorldAndLevel uiLevelSelect::CurrentLevel() const {
    if (mSources.currentLevel) return mSources.currentLevel();
    const GameWorld* world = AppMain::global ? AppMain::global->gameWorld() : nullptr;
    return world ? world->CurrentWorldAndLevel() : WorldAndLevel{};
}

// ---- pages ----

const MapWorldData* uiLevelSelect::CurrentWorldData() const {
    // The lookup goes by world id, not by position. The result points into MapWorlds, so it is
    // good only until the next RefreshData.
    if (currentPage < 0 || currentPage >= static_cast<int>(_pageKeys.size())) return nullptr;
    for (const MapWorldData& world : MapWorlds)
        if (world.ID == _pageKeys[static_cast<std::size_t>(currentPage)]) return &world;
    return nullptr;
}

void uiLevelSelect::RefreshData() {
    MapWorlds.clear();
    _pageKeys.clear();
    const GameMap* map = Map();
    if (map) {
        const HighScoreManager* highScores = HighScores();
        const int32_t totalStars = highScores ? map->CalculateTotalStars(*highScores) : 0;
        for (const WorldInfo& world : map->Worlds()) {
            MapWorldData page;
            page.ID = world.ID();
            page.DisplayName = world.Name();
            for (const LevelInfo& level : world.Levels()) {
                MapWaypointData point;
                point.ID = level.ID();
                point.DisplayName = level.Name();
                point.DistanceMeters = 0;
                point.TargetScore = level.TargetScore();
                point.HighScore = highScores ? highScores->GetHighScore(world.ID(), level.ID()) : 0;
                point.HasTrophy = point.HighScore > 0 && level.HasTrophy(point.HighScore);
                point.SetNumStars(level.GetStarLevel(point.HighScore));
                point.Locked = level.IsLevelLocked(totalStars);
                point.IsEndless = level.Endless();
                page.MapPoints.push_back(std::move(point));
            }
            _pageKeys.push_back(page.ID);
            MapWorlds.push_back(std::move(page));
        }
    }
    if (WorldBackgroundsPanel) {
        // Changing the number of squares may move the strip's selection; the flag keeps
        // StripSelectionChanged from taking that as a page choice while currentPage may still
        // belong to the old data.
        mbIgnoreStripChange = true;
        WorldBackgroundsPanel->SetTotalSquares(TotalPages());
        mbIgnoreStripChange = false;
    }
}

void uiLevelSelect::Reset() {
    mRefs.Resolve(*this);
    // With the list already at its hidden place, the slide out that RefreshPanel starts has no
    // distance to cover, so the next Update goes straight on to filling the page.
    if (Engine::RectTransform* list = ListRect()) list->SetAnchoredPosition(HidePosition());
    mVisualState = VisualState::Hidden;
    RefreshData();
    // The page is found by the world's id, whatever the ids are.
    const int32_t worldId = CurrentLevel().WorldId;
    const auto found = std::find(_pageKeys.begin(), _pageKeys.end(), worldId);
    int page = 0;
    if (found != _pageKeys.end()) {
        page = static_cast<int>(found - _pageKeys.begin());
    } else if (!_pageKeys.empty()) {
        Engine::Log::Warning("World id " + std::to_string(worldId) + " not found as a page id ");
    }
    currentPage = page;
    ClampPage(page);
    // Called directly, not through GoToPage, because the data is new and the panel must be
    // refilled even if the page number is unchanged.
    RefreshPanel();
}

// Both buttons come on first, then each end turns its own off. With 3 pages, a request for 5
// becomes 2 and disables right; a single page disables both. With no pages the upper limit is -1,
// so max keeps the result at 0 and both are off.
void uiLevelSelect::ClampPage(int page) {
    if (btnPageLeft) btnPageLeft->SetInteractable(true);
    if (btnPageRight) btnPageRight->SetInteractable(true);
    if (page <= 0) {
        page = 0;
        if (btnPageLeft) btnPageLeft->SetInteractable(false);
    }
    if (page >= TotalPages() - 1) {
        page = std::max(TotalPages() - 1, 0);
        if (btnPageRight) btnPageRight->SetInteractable(false);
    }
    currentPage = page;
    if (WorldBackgroundsPanel) {
        mbIgnoreStripChange = true;
        WorldBackgroundsPanel->SetSelectedSquare(page);
        mbIgnoreStripChange = false;
    }
}

// The comparison is made after clamping, so a step past the end does nothing: with 4 pages,
// PageRight on page 3 asks for 4, gets 3, and no sound or slide starts.
void uiLevelSelect::GoToPage(int pageNum) {
    const int before = currentPage;
    ClampPage(pageNum);
    if (currentPage != before) RefreshPanel();
}

void uiLevelSelect::StripSelectionChanged() {
    if (mbIgnoreStripChange || !WorldBackgroundsPanel) return;
    GoToPage(WorldBackgroundsPanel->SelectedSquare());
}

void uiLevelSelect::clickBack() { ScreenCommand::Send(AppCommand::Back); }

// ---- the panel ----

void uiLevelSelect::RefreshPanel() {
    // currentPage must be set by now. The list keeps its old rows while it slides out, and the
    // page controls are hidden so that the title and play button do not show for the wrong world.
    if (SwishAudioSrc) SwishAudioSrc->Play();
    mVisualState = VisualState::TransitionOut;
    ShowPageControls(false);
    if (SingleLevelPanel) SingleLevelPanel->SetActive(false);
}

void uiLevelSelect::ShowPageControls(bool bShow) {
    if (txtTitle) txtTitle->gameObject()->SetActive(bShow);
    if (btnPageLeft) btnPageLeft->gameObject()->SetActive(bShow);
    if (btnPageRight) btnPageRight->gameObject()->SetActive(bShow);
    if (Engine::UiButton* accept = AcceptButton()) accept->gameObject()->SetActive(bShow);
}

void uiLevelSelect::Update() {
    // Hidden and Active do nothing here. The state changes before the follow-up call, because
    // finishRefreshPanel may set TransitionIn and a later write of Hidden would stop that slide.
    if (mVisualState == VisualState::TransitionOut) {
        if (SlideToward(HidePosition())) {
            mVisualState = VisualState::Hidden;
            finishRefreshPanel();
        }
    } else if (mVisualState == VisualState::TransitionIn) {
        if (SlideToward(_showPosition)) {
            mVisualState = VisualState::Active;
            cbTweenIn();
        }
    }
}

bool uiLevelSelect::SlideToward(Engine::Vec2 target) {
    Engine::RectTransform* list = ListRect();
    if (!list) return true;
    const Engine::Vec2 at = list->AnchoredPosition();
    const Engine::Vec2 gap{target.x - at.x, target.y - at.y};
    const float distance = std::sqrt(gap.x * gap.x + gap.y * gap.y);
    // The last step snaps onto the target so the list cannot overshoot, and a speed of 0 or less
    // jumps at once. This also keeps a distance of 0 from reaching the division below.
    if (distance <= TransitionSpeed || TransitionSpeed <= 0) {
        list->SetAnchoredPosition(target);
        return true;
    }
    // The fraction of the gap to cover this frame. With a speed of 5 and a gap of (30, 40), the
    // distance is 50, the fraction 0.1 and the move (3, 4), which is 5 long.
    const float step = TransitionSpeed / distance;
    list->SetAnchoredPosition({at.x + gap.x * step, at.y + gap.y * step});
    return false;
}

void uiLevelSelect::finishRefreshPanel() {
    mSuggestedLevel = 0;
    mbAcceptable = false;
    const MapWorldData* world = CurrentWorldData();
    const std::vector<MapWaypointData> none;
    const std::vector<MapWaypointData>& points = world ? world->MapPoints : none;
    const int count = static_cast<int>(points.size());

    int unlocked = 0;
    bool bEveryOneStarred = true;
    int suggestedStars = 0;
    if (ListPanel) {
        ListPanel->gameObject()->SetActive(true);
        ListPanel->CreateList(count);
        Engine::Scene& scene = gameObject()->GetScene();
        std::vector<uiPanelItem>& rows = ListPanel->ListItems();
        for (int i = 0; i < count && i < static_cast<int>(rows.size()); ++i) {
            const MapWaypointData& point = points[static_cast<std::size_t>(i)];
            uiPanelItem& row = rows[static_cast<std::size_t>(FlipListOrder ? count - 1 - i : i)];
            row.ItemID = point.ID;
            row.Locked = point.Locked;
            if (Engine::GameObject* rowObject = scene.Resolve(row.GameObjRef))
                if (auto* widget = rowObject->GetComponent<uiWidgetMapWaypoint>()) widget->SetWaypointData(point);
        }
        ListPanel->SetPanelID(world ? world->ID : 0);
    }
    // The suggestion is never a locked level: the first unlocked one, or a later unlocked
    // one with fewer stars.
    for (const MapWaypointData& point : points) {
        if (point.NumStars() < 1) bEveryOneStarred = false;
        if (point.Locked) continue;
        ++unlocked;
        // Example in list order: level 11 with 3 stars is taken first, level 12 with 1 star
        // replaces it, and level 13 with 1 star does not, as it must have fewer. An id of 0 means
        // nothing chosen yet.
        if (mSuggestedLevel == 0 || (point.ID > mSuggestedLevel && point.NumStars() < suggestedStars)) {
            mSuggestedLevel = point.ID;
            suggestedStars = point.NumStars();
        }
    }
    const bool bSingleEndless = count == 1 && points.front().IsEndless;

    if (ListPanel && mSuggestedLevel != 0) {
        const WorldAndLevel current = CurrentLevel();
        bool bSelected = false;
        // The run's current level is selected only when it is on this page, the page has at least
        // two levels and each has a star; otherwise, or if the list cannot select it, the
        // suggestion is used.
        if (count >= 2 && world && world->ID == current.WorldId && bEveryOneStarred)
            bSelected = ListPanel->SelectItemByID(current.LevelId);
        if (!bSelected) ListPanel->SelectItemByID(mSuggestedLevel);
    }

    mbAcceptable = unlocked > 0;
    // Only the single endless panel skips the list; a lone ordinary level still slides in.
    if (bSingleEndless || count == 0) cbTweenIn();
    else mVisualState = VisualState::TransitionIn;
    if (Engine::UiButton* accept = AcceptButton()) accept->SetInteractable(mbAcceptable);

    if (SingleLevelPanel) SingleLevelPanel->SetActive(bSingleEndless);
    if (bSingleEndless && SingleLevelInfo) {
        SingleLevelInfo->SetWaypointData(points.front());
        if (Engine::UiToggle* toggle = SingleLevelInfo->Toggle(); toggle && !points.front().Locked)
            toggle->SetIsOn(true, false);
        SingleLevelInfo->SetState(points.front().Locked ? uiWidgetMapWaypoint::VisualState::Locked
                                                        : uiWidgetMapWaypoint::VisualState::Active);
    }
}

// Reached when the slide in ends, or straight from finishRefreshPanel when the list does not slide
// in. The title is written here, as it becomes visible again, and not when the page is chosen.
void uiLevelSelect::cbTweenIn() {
    ShowPageControls(true);
    if (txtTitle)
        if (const MapWorldData* world = CurrentWorldData()) txtTitle->SetText(ScreenServices::GetLocString(world->DisplayName));
}

bool uiLevelSelect::IsSingleLevelShown() const { return SingleLevelPanel && SingleLevelPanel->ActiveSelf(); }

void uiLevelSelect::Choose() {
    if (!ListPanel) return;
    const int worldId = ListPanel->PanelID();
    const int levelId = ListPanel->SelectedItemID();
    const MapWorldData* world = CurrentWorldData();
    // A page change moves currentPage at once, but the list keeps the old world's id until it is
    // refilled. A choice made during the slide out therefore fails the id comparison and is
    // refused, not applied to the new world.
    const MapWaypointData* point = world && world->ID == worldId ? world->GetPoint(levelId) : nullptr;
    // A locked level is never played, however the list came to hold it.
    if (!point || point->Locked) {
        Engine::Log::Warning("Level select refused world " + std::to_string(worldId) + " level " +
                             std::to_string(levelId) + ": it is locked or not on this page");
        return;
    }
    if (LevelSelectEvent) {
        LevelSelectEvent(worldId, levelId);
        return;
    }
    if (AppMain::global) AppMain::global->SetCurrentWorldAndLevel(worldId, levelId);
}

// ---- layout helpers ----

Engine::RectTransform* uiLevelSelect::ListRect() const {
    return ListPanel ? ListPanel->GetComponent<Engine::RectTransform>() : nullptr;
}

Engine::UiButton* uiLevelSelect::AcceptButton() const { return ListPanel ? ListPanel->btnAcceptButton : nullptr; }

Engine::Vec2 uiLevelSelect::HidePosition() const {
    // The screen height serves only if the canvas frame cannot be resolved. With a height of 1000
    // the hidden place differs from the shown one by 700 in y, while x stays the same.
    float height = Engine::Canvas::ScreenSize().y;
    Engine::UiNodeFrame frame;
    if (Engine::RectTransform::ResolveFrame(*gameObject(), frame)) height = frame.rect.h;
    return {_showPosition.x, _showPosition.y + HIDE_SCREEN_FRACTION * height};
}

} // namespace Frostrun
