// uiLevelSelect over a small world map: the suggested level, the level kept
// from the last run, locked rows, a world of one level (endless or not),
// stars, trophy and best score on the rows, paging by buttons and by the
// world strip, the back and play buttons, and the page buttons clear of the
// pictures in landscape and portrait windows.
#include <algorithm>
#include <string>
#include <vector>

#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiRectMask.h"
#include "engine/ui/UiText.h"
#include "engine/ui/UiToggle.h"
#include "progression/GameMap.h"
#include "run/HighScoreManager.h"
#include "toolbox/GameUtils.h"
#include "toolbox/LocalizationDatabase.h"
#include "ui/RunScreenKit.h"
#include "ui/scrollingListOfSquares.h"
#include "ui/uiLevelSelect.h"
#include "ui/uiPanelList.h"
#include "ui/uiWidgetMapWaypoint.h"
#include "ui/uiWidgetWaypointStar.h"

namespace ScreenTest {
namespace {

using Engine::LogLevel;
using Frostrun::uiLevelSelect;
using Frostrun::uiWidgetMapWaypoint;
using Star = Frostrun::uiWidgetWaypointStar::VisualState;

// One level of a test world: stars at 100, 200 and 300 points, the trophy at 500.
struct TestLevel {
    // The tests fill these fields by position, so their order is part of every table below: {2, 5}
    // is level 2 opening at 5 stars, {1, 0, true} an endless level 1. A field added in the middle
    // would shift those meanings without a compile error in many places.
    int id = 1;
    int unlockStars = 0;
    bool bEndless = false;
    std::string name = "ui_level_pine_glade";
};
// Filled by position as well: {1, {{1}, {2, 5}}} is world 1 with two levels, the second locked
// until 5 stars. The name comes last so that most tests can leave it out.
struct TestWorld {
    int id = 1;
    std::vector<TestLevel> levels;
    std::string name = "ui_world_frostpine";
};

// Builds the text that LoadMap parses: an outer array holding two arrays, the world heads first,
// then the levels of all worlds in one flat list. A level is tied to its world by worldid alone.
// Names are pasted in unescaped, so a test name must hold no quote or backslash.
std::string WorldsFile(const std::vector<TestWorld>& worlds) {
    std::string heads, levels;
    for (const TestWorld& w : worlds) {
        // The comma goes before an entry, and is left out while the string is still empty, so no
        // trailing comma can arise.
        heads += std::string(heads.empty() ? "" : ",") + "{\"worldid\": " + std::to_string(w.id) + ", \"name\": \"" +
                 w.name + "\"}";
        // A world without levels adds its head and nothing here: {{1, {}}} ends as one head and an
        // empty second array.
        for (const TestLevel& l : w.levels)
            levels += std::string(levels.empty() ? "" : ",") + "{\"worldid\": " + std::to_string(w.id) +
                      ", \"levelid\": " + std::to_string(l.id) + ", \"name\": \"" + l.name +
                      "\", \"unlockstars\": " + std::to_string(l.unlockStars) +
                      ", \"targetscore\": 150, \"threshold1\": 100, \"threshold2\": 200, \"threshold3\": 300, "
                      "\"trophy1\": 500, \"maxspeed\": 18, \"secondchancedist\": 40, \"endless\": " +
                      (l.bEndless ? "true" : "false") + ", \"levelfile\": \"x.json\"}";
    }
    // Heads before levels; swapping the two would hand the loader level entries where it expects
    // worlds.
    return "[[" + heads + "],[" + levels + "]]";
}

class LevelSelect : public RunScreenWorld {
protected:
    // Returns void because gtest's ASSERT macros leave a function with a bare return. May be
    // called again within one test to replace the map contents; a screen already open takes up the
    // new map at its next Reset.
    void LoadMap(const std::vector<TestWorld>& worlds) {
        std::optional<Engine::Json> json =
            Engine::JsonReader::Parse(WorldsFile(worlds), Engine::JsonEscapes::AsWritten).value;
        ASSERT_TRUE(json.has_value());
        map.LoadWorlds(&*json);
        // Comparing the count here makes a world dropped in loading fail at once, instead of later
        // as a puzzling page number.
        ASSERT_EQ(map.NumWorlds(), static_cast<int>(worlds.size()));
    }

    // The screen shown and reset as the controller does, then left to settle.
    uiLevelSelect* Open() {
        // Asks Make for the screen on each call and points the screen member at the result, so in
        // a loop the helpers below speak of the latest one. Gives null when the template or its
        // component is missing; callers assert on that before they touch screen.
        Engine::GameObject* o = Make("_ui/LevelSelect");
        screen = o ? o->GetComponent<uiLevelSelect>() : nullptr;
        if (!screen) return nullptr;
        // The sources are functions over the fixture's members, not values taken now. A test can
        // therefore change map, scores or current after opening and have the next Reset see it.
        screen->SetSources({[this] { return &map; }, [this] { return &scores; }, [this] { return current; }});
        // Each level handed over by play is appended, so the size of chosen tells a refused press
        // (0) from a press that fired twice (2).
        screen->LevelSelectEvent = [this](int w, int l) { chosen.push_back({w, l}); };
        screen->UISetActive(true);
        screen->Reset();
        Settle();
        return screen;
    }
    // Long enough for the page slide to end in the tests that use it. Those that jump with
    // GoToPage and then measure positions step 120 instead.
    void Settle() { Step(60); }

    // Takes a position in the list, not a level id: Row(0) is the first level. The list holds
    // references that are resolved through the scene, so null comes back for an index out of range
    // and also for a row whose object or component is not found.
    uiWidgetMapWaypoint* Row(int i) {
        const auto& rows = screen->ListPanel->ListItems();
        if (i < 0 || i >= static_cast<int>(rows.size())) return nullptr;
        Engine::GameObject* row = GetScene().Resolve(rows[static_cast<std::size_t>(i)].GameObjRef);
        return row ? row->GetComponent<uiWidgetMapWaypoint>() : nullptr;
    }
    // The level id of the lit row; 0 when none is lit.
    int LitLevel() {
        // Walks all rows and keeps the last lit one, translating its position into the level id.
        // It dereferences Row without a check, so the rows in the list must resolve.
        int lit = 0;
        for (std::size_t i = 0; i < screen->ListPanel->ListItems().size(); ++i)
            if (Row(static_cast<int>(i))->Toggle()->IsOn()) lit = screen->ListPanel->ListItems()[i].ItemID;
        return lit;
    }
    // The play button belongs to the list panel, yet it also serves the single level panel, as
    // AWorldOfOneLevel checks.
    Engine::UiButton* Play() { return screen->ListPanel->btnAcceptButton; }
    // Looks at the whole chain of parents, so an active object under a hidden panel counts as not
    // shown. Null also gives false: an EXPECT_FALSE on it does not prove that the widget exists.
    static bool Shown(const Engine::GameObject* o) { return o && o->ActiveInHierarchy(); }
    // A text is a component rather than an object, so it needs its own overload that goes through
    // its owner.
    static bool Shown(const Engine::UiText* t) { return t && t->gameObject()->ActiveInHierarchy(); }

    Frostrun::GameMap map;
    Frostrun::HighScoreManager scores;
    Frostrun::WorldAndLevel current{1, 1};
    // Grows over the whole test; loops that press play in each case clear it first.
    std::vector<Frostrun::WorldAndLevel> chosen;
    uiLevelSelect* screen = nullptr;
};

TEST_F(LevelSelect, SuggestsTheFirstUnlockedLevelOrALaterOneWithFewerStars) {
    struct Case {
        const char* name;
        // Inside the loop c.scores are these points, while plain scores is the fixture's manager.
        std::vector<int> scores;      // per level 1..n; 0 is never played
        std::vector<int> unlockStars; // per level
        int expected;                 // 0: nothing to suggest
    };
    // Points become stars at 100, 200 and 300. In the fourth row 300, 0, 100 are 3, 0 and 1 stars:
    // level 2 has the fewest but is locked, so level 3 with 1 star beats level 1 with 3. Equal
    // counts stay with the earlier level, as the second row shows. An unlock need of 99 is out of
    // reach, since four levels give at most 12 stars.
    const Case cases[] = {
        {"stars 3, 2, 0, 0 suggest the third", {300, 200, 0, 0}, {0, 0, 0, 0}, 3},
        {"no stars anywhere suggests the first", {0, 0, 0, 0}, {0, 0, 0, 0}, 1},
        {"a locked first level is passed over", {0, 0, 0}, {99, 0, 0}, 2},
        {"a locked level with fewer stars does not take the suggestion", {300, 0, 100}, {0, 99, 0}, 3},
        {"every level locked suggests none", {0, 0}, {99, 99}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestWorld world;
        // The score manager lives through all cases; without this the 300 points of one row would
        // still count as stars in the next.
        scores.Clear();
        for (std::size_t i = 0; i < c.scores.size(); ++i) {
            // Ids count from 1 while the index counts from 0. The unlockStars list is read by the
            // same index, so it must be at least as long as the scores.
            world.levels.push_back({static_cast<int>(i) + 1, c.unlockStars[i]});
            // A zero is not written at all, so the level has no record rather than a record of 0
            // points.
            if (c.scores[i] > 0) scores.SetHighScore(1, static_cast<int>(i) + 1, c.scores[i]);
        }
        LoadMap({world});
        ASSERT_NE(Open(), nullptr);
        EXPECT_EQ(screen->SuggestedLevel(), c.expected);
        EXPECT_EQ(LitLevel(), c.expected);
        EXPECT_EQ(Play()->IsInteractable(), c.expected != 0);
        chosen.clear();
        // The result of Click is ignored on purpose: with nothing suggested the button is
        // disabled, and what matters is that no level is handed over.
        Play()->Click();
        if (c.expected == 0) {
            EXPECT_TRUE(chosen.empty());
        } else {
            ASSERT_EQ(chosen.size(), 1u);
            EXPECT_EQ(chosen[0], (Frostrun::WorldAndLevel{1, c.expected}));
        }
    }
}

TEST_F(LevelSelect, TheCurrentWorldWithEveryLevelStarredKeepsTheLevelLastPlayed) {
    LoadMap({{1, {{1}, {2}, {3}}}});
    scores.SetHighScore(1, 1, 300);
    scores.SetHighScore(1, 2, 100);
    scores.SetHighScore(1, 3, 200);
    // The stars are 3, 1 and 2, so level 2 is the suggestion, but the row kept lit is level 3 from
    // the last run. That holds because the page shown is the current world and none of its levels
    // is without a star.
    current = {1, 3};
    ASSERT_NE(Open(), nullptr);
    EXPECT_EQ(screen->SuggestedLevel(), 2);
    EXPECT_EQ(LitLevel(), 3);

    // One level still without a star: the suggestion wins.
    LoadMap({{1, {{1}, {2}, {3}, {4}}}});
    // No new screen is made: Reset reads the reloaded map through the sources. The scores are
    // unchanged, so level 4 has 0 stars and takes the selection from level 3, although current
    // still says 3.
    screen->Reset();
    Settle();
    EXPECT_EQ(LitLevel(), 4);
}

TEST_F(LevelSelect, ALockedRowShowsTheLockAndCannotBePlayed) {
    LoadMap({{1, {{1}, {2, 5}}}});
    // 250 points pass 100 and 200 but not 300, which makes 2 stars; level 2 asks for 5 and stays
    // locked.
    scores.SetHighScore(1, 1, 250);
    ASSERT_NE(Open(), nullptr);
    uiWidgetMapWaypoint* locked = Row(1);
    ASSERT_NE(locked, nullptr);
    EXPECT_EQ(locked->CurrentVisualState(), uiWidgetMapWaypoint::VisualState::Locked);
    EXPECT_TRUE(Shown(locked->lockImage));
    EXPECT_TRUE(Shown(locked->txtLockedMessage));
    EXPECT_EQ(locked->txtLockedMessage->Text(), Frostrun::ScreenServices::GetLocString("ui_levelselect_unlock_hint"));
    EXPECT_FALSE(Shown(locked->LabelField));
    // Disabled is a state of its own, distinct from Empty, which an unlocked level without points
    // shows.
    for (auto* star : {locked->star1, locked->star2, locked->star3, locked->trophy})
        EXPECT_EQ(star->currentVisualState, Star::Disabled);
    EXPECT_FALSE(locked->Toggle()->IsInteractable());

    // A click on the locked row changes nothing; forced on, play refuses it.
    EXPECT_FALSE(locked->Toggle()->IsUsable());
    // Setting the toggle from code gets past the check that stops a player's click. The locked
    // level is now truly selected, so the refusal below has to come from the play path itself.
    locked->Toggle()->SetIsOn(true);
    Engine::LogCapture capture;
    Play()->Click();
    EXPECT_TRUE(chosen.empty());
    EXPECT_EQ(capture.CountContaining("Level select refused world 1 level 2"), 1);

    // The screen must still work after a refusal; a size of 1 below also proves that the refused
    // press left nothing behind.
    Row(0)->Toggle()->SetIsOn(true);
    Play()->Click();
    ASSERT_EQ(chosen.size(), 1u);
    EXPECT_EQ(chosen[0], (Frostrun::WorldAndLevel{1, 1}));
}

TEST_F(LevelSelect, AWorldOfOneLevel) {
    struct Case {
        const char* name;
        TestLevel level;
        bool bSinglePanel;
        bool bPlayable;
    };
    // Two conditions must meet for the single panel: one level in the world, and that level
    // endless. A lock does not change which panel is shown, only whether play works. The last row
    // asks for 9 stars while this test sets no scores, so it stays locked.
    const Case cases[] = {
        {"one endless level shows the single level panel", {1, 0, true}, true, true},
        {"one ordinary level still shows its row in the list", {1, 0, false}, false, true},
        {"one locked endless level cannot be played", {1, 9, true}, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LoadMap({{1, {c.level}}});
        ASSERT_NE(Open(), nullptr);
        // When the single panel stands in for the list, the screen's own visual state reads
        // Hidden, although the screen is open and play is still shown.
        EXPECT_EQ(screen->IsSingleLevelShown(), c.bSinglePanel);
        EXPECT_EQ(screen->CurrentVisualState(),
                  c.bSinglePanel ? uiLevelSelect::VisualState::Hidden : uiLevelSelect::VisualState::Active);
        // The list keeps its one row even when the single panel is what the player sees.
        ASSERT_EQ(screen->ListPanel->ListItems().size(), 1u);
        if (c.bSinglePanel) {
            EXPECT_EQ(screen->SingleLevelInfo->WaypointData().ID, 1);
            EXPECT_EQ(Shown(screen->SingleLevelInfo->endlessIcon), c.bPlayable);
        }
        EXPECT_TRUE(Shown(Play()->gameObject()));
        EXPECT_EQ(Play()->IsInteractable(), c.bPlayable);
        chosen.clear();
        Play()->Click();
        EXPECT_EQ(chosen.size(), c.bPlayable ? 1u : 0u);
    }
}

// No levels is not the same as one level: the single panel stays away and play is disabled, since
// there is no row to select.
TEST_F(LevelSelect, AWorldWithoutLevelsHasAnEmptyListAndNoPlay) {
    LoadMap({{1, {}}});
    ASSERT_NE(Open(), nullptr);
    EXPECT_TRUE(screen->ListPanel->ListItems().empty());
    EXPECT_FALSE(Play()->IsInteractable());
    EXPECT_FALSE(screen->IsSingleLevelShown());
}

TEST_F(LevelSelect, RowsShowStarsTrophyAndBestScore) {
    struct Case {
        const char* name;
        int score;
        int stars;
        bool bTrophy;
    };
    // A threshold counts as reached when met exactly: 300 gives the third star, while 199 stays
    // one point short of the second. The trophy at 500 is separate from the stars, so 300 has
    // three stars and no trophy. 12345 is also long enough to exercise the number formatting.
    const Case cases[] = {
        {"never played", 0, 0, false},
        {"one star", 199, 1, false},
        {"three stars", 300, 3, false},
        {"trophy", 12345, 3, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        scores.Clear();
        if (c.score > 0) scores.SetHighScore(1, 1, c.score);
        LoadMap({{1, {{1}, {2}}}});
        ASSERT_NE(Open(), nullptr);
        uiWidgetMapWaypoint* row = Row(0);
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(row->NumStars(), c.stars);
        EXPECT_EQ(row->CurrentVisualState(), uiWidgetMapWaypoint::VisualState::Active);
        Frostrun::uiWidgetWaypointStar* stars[] = {row->star1, row->star2, row->star3};
        // Stars fill from the left: with one star, index 0 is Filled, and 1 and 2 are Empty.
        for (int i = 0; i < 3; ++i) EXPECT_EQ(stars[i]->currentVisualState, i < c.stars ? Star::Filled : Star::Empty) << i;
        EXPECT_EQ(row->trophy->currentVisualState, c.bTrophy ? Star::Filled : Star::Empty);
        EXPECT_EQ(Shown(row->txtHighScore), c.score > 0);
        EXPECT_EQ(Shown(row->txtHighScoreLabel), c.score > 0);
        if (c.score > 0) {
            // The expected text comes from the same formatter, so the test does not tie itself to
            // a digit separator.
            EXPECT_EQ(row->txtHighScore->Text(), Tinmoth::Toolbox::LocalizationDatabase::FormatNumber(c.score));
            EXPECT_EQ(row->txtHighScoreLabel->Text(), Frostrun::ScreenServices::GetLocString("ui_levelselect_highscore"));
        } else {
            // Hiding the labels is not enough; their text must be empty too.
            EXPECT_EQ(row->txtHighScore->Text(), "");
            EXPECT_EQ(row->txtHighScoreLabel->Text(), "");
        }
        EXPECT_EQ(row->LabelField->Text(), "1");
        EXPECT_EQ(row->txtName->Text(), Frostrun::ScreenServices::GetLocString("ui_level_pine_glade"));
    }
}

TEST_F(LevelSelect, TheEndlessRowShowsItsSignInsteadOfANumber) {
    // The ordinary level beside it keeps the world at two levels; alone, the endless one would
    // bring up the single panel instead of a row.
    LoadMap({{1, {{1}, {2, 0, true, "ui_level_frostpine_endless"}}}});
    ASSERT_NE(Open(), nullptr);
    uiWidgetMapWaypoint* ordinary = Row(0);
    uiWidgetMapWaypoint* endless = Row(1);
    ASSERT_NE(endless, nullptr);
    EXPECT_TRUE(Shown(ordinary->LabelField));
    EXPECT_FALSE(Shown(ordinary->endlessIcon));
    EXPECT_FALSE(Shown(endless->LabelField));
    EXPECT_TRUE(Shown(endless->endlessIcon));
    EXPECT_EQ(endless->txtName->Text(), Frostrun::ScreenServices::GetLocString("ui_level_frostpine_endless"));
    endless->Toggle()->SetIsOn(true);
    Play()->Click();
    ASSERT_EQ(chosen.size(), 1u);
    EXPECT_EQ(chosen[0], (Frostrun::WorldAndLevel{1, 2}));
}

TEST_F(LevelSelect, PageButtonsStopAtTheFirstAndLastWorld) {
    // Pages count from 0 in the order of the worlds, while the list's PanelID is the world id, so
    // the last page is 2 with PanelID 3.
    LoadMap({{1, {{1}}, "ui_world_frostpine"}, {2, {{1}}, "ui_world_glacier"}, {3, {{1}}, "ui_world_aurora"}});
    ASSERT_NE(Open(), nullptr);
    EXPECT_EQ(screen->CurrentPage(), 0);
    EXPECT_FALSE(screen->btnPageLeft->IsInteractable());
    EXPECT_TRUE(screen->btnPageRight->IsInteractable());
    EXPECT_EQ(screen->txtTitle->Text(), Frostrun::ScreenServices::GetLocString("ui_world_frostpine"));

    // No step lies between this click and the next check, so the title must be hidden by the click
    // itself.
    ASSERT_TRUE(screen->btnPageRight->Click());
    EXPECT_FALSE(Shown(screen->txtTitle)) << "the title waits for the new page";
    Settle();
    ASSERT_TRUE(screen->btnPageRight->Click());
    Settle();
    EXPECT_EQ(screen->CurrentPage(), 2);
    EXPECT_TRUE(screen->btnPageLeft->IsInteractable());
    EXPECT_FALSE(screen->btnPageRight->IsInteractable());
    EXPECT_EQ(screen->txtTitle->Text(), Frostrun::ScreenServices::GetLocString("ui_world_aurora"));
    EXPECT_EQ(screen->ListPanel->PanelID(), 3);
    EXPECT_EQ(screen->WorldBackgroundsPanel->SelectedSquare(), 2);

    // The selection has to follow the page: play now hands over world 3, not the world the screen
    // opened on.
    Play()->Click();
    ASSERT_EQ(chosen.size(), 1u);
    EXPECT_EQ(chosen[0], (Frostrun::WorldAndLevel{3, 1}));
}

TEST_F(LevelSelect, TheCurrentWorldIsFoundByItsIdWhateverThePageCount) {
    struct Case {
        const char* name;
        int currentWorld;
        int expectedPage;
        bool bWarned;
    };
    // With ids 10 and 20 there are two pages, 0 and 1. Id 20 is far above the page count and must
    // be found by search as page 1; taking an id for an index would fail here. Id 7 matches
    // nothing and falls back to page 0 with a warning.
    const Case cases[] = {
        {"an id above the page count", 20, 1, false},
        {"the first id", 10, 0, false},
        {"an id that is no page", 7, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LoadMap({{10, {{1}}}, {20, {{1}}}});
        current = {c.currentWorld, 1};
        // Has to exist before Open, because the page is looked up, and the warning written, while
        // the screen is being reset.
        Engine::LogCapture capture;
        ASSERT_NE(Open(), nullptr);
        EXPECT_EQ(screen->CurrentPage(), c.expectedPage);
        // The match is exact, so the space at the end of the message counts.
        EXPECT_EQ(capture.HasExact(LogLevel::Warning, "World id " + std::to_string(c.currentWorld) + " not found as a page id "),
                  c.bWarned);
    }
}

TEST_F(LevelSelect, DraggingTheWorldStripPagesOnlyPastHalfAnInch) {
    LoadMap({{1, {{1}}}, {2, {{1}}}});
    ASSERT_NE(Open(), nullptr);
    Frostrun::scrollingListOfSquares* strip = screen->WorldBackgroundsPanel;
    // Read from the strip and turned into pixels, so the drags below scale with the limit instead
    // of fixing a distance.
    const float limit = Frostrun::GameUtils::InchesToPixels(strip->DragMaxInches);
    // Calls the strip's handlers directly: press at x 900, one move over the whole distance,
    // release, then time to slide. A negative dx is a drag to the left, which brings the next
    // page.
    auto drag = [&](float dx) {
        Engine::UiPointerEvent e;
        e.position = {900, 300};
        strip->OnPointerDown(e);
        e.position.x += dx;
        strip->OnDrag(e);
        strip->OnPointerUp(e);
        Settle();
    };
    drag(-0.6f * limit);
    EXPECT_EQ(screen->CurrentPage(), 0) << "a small drag springs back";
    EXPECT_NEAR(strip->PositionX(), strip->ScrollCenterX(), 1.0f);
    drag(-1.5f * limit);
    EXPECT_EQ(screen->CurrentPage(), 1);
    EXPECT_EQ(screen->ListPanel->PanelID(), 2);
    drag(1.5f * limit);
    EXPECT_EQ(screen->CurrentPage(), 0);
}

TEST_F(LevelSelect, TheWorldStripCentresTheSelectedPicture) {
    LoadMap({{1, {{1}}}, {2, {{1}}}, {3, {{1}}}});
    ASSERT_NE(Open(), nullptr);
    Frostrun::scrollingListOfSquares* strip = screen->WorldBackgroundsPanel;
    ASSERT_EQ(strip->TotalSquares(), 3);
    const float w = strip->SquareUnits();
    // With a width of 0 the centre would be the same for each page and the formula below would
    // prove nothing.
    ASSERT_GT(w, 0.0f);
    screen->GoToPage(2);
    Step(120);
    Engine::UiNodeFrame frame;
    ASSERT_TRUE(Engine::RectTransform::ResolveFrame(*strip->gameObject()->Parent(), frame));
    // The first term centres picture 0 in the parent, the second moves on by one width per page.
    // With pictures 400 wide in a parent 1000 wide, page 0 rests at 300 and page 2 at 300 - 800 =
    // -500.
    EXPECT_NEAR(strip->ScrollCenterX(), -(w - frame.rect.w) / 2 - 2 * w, 0.01f);
    EXPECT_NEAR(strip->PositionX(), strip->ScrollCenterX(), 1.0f);
}

TEST_F(LevelSelect, ThePageButtonsNeverCoverAPictureInAnyWindow) {
    struct Case { const char* name; int w, h; };
    const Case cases[] = {{"landscape", 1280, 720}, {"portrait", 720, 1280}, {"large landscape", 2560, 1440}};
    // Gives an object's rectangle in window pixels. It uses EXPECT, not ASSERT, because a lambda
    // that returns a value cannot leave through ASSERT.
    auto pixels = [](const Engine::GameObject& o) {
        Engine::UiNodeFrame frame;
        EXPECT_TRUE(Engine::RectTransform::ResolveFrame(o, frame)) << o.Name();
        return frame.PixelRect();
    };
    // The common part of two rectangles, or an all-zero one when they share no more than half a
    // pixel in either direction, so edges that touch or round badly do not count as covering.
    // Spans 0 to 100 and 99.7 to 200 share 0.3 and give zero.
    auto overlap = [](const Engine::UiRect& a, const Engine::UiRect& b) {
        const float w = std::min(a.x + a.w, b.x + b.w) - std::max(a.x, b.x);
        const float h = std::min(a.y + a.h, b.y + b.h) - std::max(a.y, b.y);
        return w > 0.5f && h > 0.5f ? Engine::UiRect{std::max(a.x, b.x), std::max(a.y, b.y), w, h} : Engine::UiRect{0, 0, 0, 0};
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Set before the screen is opened, so that it is laid out for this window from the start.
        Engine::Canvas::SetScreenSize(c.w, c.h);
        LoadMap({{1, {{1}}}, {2, {{1}}}, {3, {{1}}}});
        ASSERT_NE(Open(), nullptr);
        screen->GoToPage(1); // a picture on either side of the chosen one
        Step(120);
        const Engine::UiRect window{0, 0, static_cast<float>(c.w), static_cast<float>(c.h)};
        Engine::GameObject* strip = screen->WorldBackgroundsPanel->gameObject();
        // What of the strip can be seen: the window, cut to the strip's parent when that clips.
        Engine::UiRect seen = window;
        // A mask on the parent hides what lies outside it, so a button may sit there without
        // covering a picture.
        if (strip->Parent()->GetComponent<Engine::UiRectMask>()) seen = overlap(seen, pixels(*strip->Parent()));
        int pictures = 0;
        for (Engine::GameObject* square : strip->Children()) {
            if (!square->ActiveSelf() || !square->GetComponentInChildren<Engine::UiImage>() || square->Name() == "DragArea")
                continue;
            const Engine::UiRect shown = overlap(pixels(*square), seen);
            // A picture wholly outside the visible part cannot be covered, so it is neither
            // checked nor counted.
            if (shown.w <= 0) continue;
            ++pictures;
            for (Engine::UiButton* page : {screen->btnPageLeft, screen->btnPageRight}) {
                SCOPED_TRACE(page->gameObject()->Name() + " over " + square->Name());
                EXPECT_TRUE(page->gameObject()->ActiveInHierarchy());
                const Engine::UiRect button = pixels(*page->gameObject());
                // Cutting the button to the window must not take away any of its width.
                EXPECT_EQ(overlap(button, window).w, button.w) << "inside the window";
                EXPECT_LE(overlap(button, shown).w, 0.0f);
            }
        }
        // Keeps the test from passing empty: with no picture found, the checks in the loop would
        // never run.
        EXPECT_GE(pictures, 1);
        screen->gameObject()->SetActive(false);
    }
    // The screen size is static and outlives this fixture, so it is set again for the tests that
    // follow.
    Engine::Canvas::SetScreenSize(1920, 1080);
}

TEST_F(LevelSelect, ATappedRowLightsAndClicksButBuildingThePageIsQuiet) {
    // Level 3 asks for 9 stars and no scores are set, so row 2 is the locked one.
    LoadMap({{1, {{1}, {2}, {3, 9}}}, {2, {{1}}}});
    ASSERT_NE(Open(), nullptr);
    EXPECT_EQ(Started("ui_select"), 0) << "the rows built and selected in one frame stay silent";
    EXPECT_EQ(Started("whoosh"), 1) << "the page slid in once";
    EXPECT_TRUE(Shown(Row(0)->backgroundSelected));
    EXPECT_FALSE(Shown(Row(1)->backgroundSelected));
    // An unlocked row that is not selected shows neither background; the unselected one is the dim
    // cover of locked rows.
    EXPECT_FALSE(Shown(Row(1)->backgroundUnselected));
    EXPECT_TRUE(Shown(Row(2)->backgroundUnselected)) << "a locked row keeps its dim cover";

    ClearSounds();
    // The player's way in, which respects the lock, unlike SetIsOn.
    Row(1)->Toggle()->OnPointerClick({});
    EXPECT_EQ(LitLevel(), 2);
    EXPECT_TRUE(Shown(Row(1)->backgroundSelected));
    EXPECT_FALSE(Shown(Row(0)->backgroundSelected));
    EXPECT_EQ(Started("ui_select"), 1);

    Row(2)->Toggle()->OnPointerClick({});
    EXPECT_EQ(LitLevel(), 2) << "a locked row does not take the selection";

    ClearSounds();
    ASSERT_TRUE(screen->btnPageRight->Click());
    Settle();
    EXPECT_EQ(Started("whoosh"), 1);
    // The new page builds and selects a row of its own, and that must not sound like a tap.
    EXPECT_EQ(Started("ui_select"), 0);
}

TEST_F(LevelSelect, BackSendsBack) {
    LoadMap({{1, {{1}}}});
    ASSERT_NE(Open(), nullptr);
    ASSERT_TRUE(screen->btnBack->Click());
    ASSERT_EQ(commands.size(), 1u);
    EXPECT_EQ(commands[0], Frostrun::AppCommand::Back);
}

TEST_F(LevelSelect, IconButtonsCarryAnAccessibleNameInEveryLanguage) {
    std::optional<std::string> text = Engine::Resources::LoadText("resources/_ui/LevelSelect.json");
    ASSERT_TRUE(text.has_value());
    std::vector<std::string> keys;
    // Scans the template as plain text. From each key it goes to the colon, then to the next
    // quote, and takes what lies up to the closing one: "accessibleName": "abc" yields abc. This
    // works for string values without escaped quotes.
    for (std::size_t at = text->find("\"accessibleName\""); at != std::string::npos;
         at = text->find("\"accessibleName\"", at + 1)) {
        const std::size_t open = text->find('"', text->find(':', at) + 1);
        keys.push_back(text->substr(open + 1, text->find('"', open + 1) - open - 1));
    }
    // Fixes the number of icon buttons, so a scan that finds nothing fails here, and a new icon
    // button has to be counted in.
    ASSERT_EQ(keys.size(), 3u) << "back and both page buttons";
    using Languages = Tinmoth::Toolbox::LocalizationDatabase::Languages;
    for (Languages language : {Languages::English, Languages::French, Languages::Italian, Languages::German,
                               Languages::Spanish, Languages::Portugese}) {
        SCOPED_TRACE(Tinmoth::Toolbox::LocalizationDatabase::LanguageCode(language));
        const auto* strings = loc->LanguageStrings(language);
        ASSERT_NE(strings, nullptr);
        for (const std::string& key : keys) {
            SCOPED_TRACE(key);
            // Looks in the table of the one language, so a key missing there fails even if another
            // language has it.
            const auto found = strings->find(key);
            ASSERT_NE(found, strings->end());
            EXPECT_FALSE(found->second.empty());
        }
    }
}

} // namespace
} // namespace ScreenTest
