// The game service's board, opened from the main menu's leaderboard button: the
// five achievements with their progress, and the best score of each endless
// level. Pointer, keys and pad work as on every screen; OK and the back key close it.
#pragma once

#include <string>
#include <vector>

#include "ui/ScreenReferences.h"
#include "ui/uiBASE.h"

namespace Engine { class UiButton; class UiImage; class UiText; }

namespace Frostrun {

class GameCenter;
class GameMap;

class uiGameCenterBoard : public uiBASE {
public:
    // What one achievement row shows.
    struct AchievementLine {
        std::string id;
        std::string title;       // localized
        std::string description; // localized
        int percent = 0;         // 0 to 100, rounded down
        bool bCompleted = false;
    };
    // What one endless level's row shows.
    struct ScoreLine {
        std::string levelName; // localized
        std::string leaderboardId;
        bool bHasScore = false;
        long long bestScore = 0;
    };

    // Fields (relative paths): "btnOK", "txtTitle", "txtAchievementsTitle", "txtScoresTitle";
    // arrays "achievementRows" and "scoreRows" (row objects: "Title", "Description",
    // "Percent", "Bar/Fill" in an achievement row; "Name", "Value" in a score row).
    uiGameCenterBoard();
    void ReadFields(const Engine::Json& fields) override;
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    // ---- screen hooks ----
    void enableInteractables(bool enable) override;
    void InitUI(bool bSetActive) override; // the rows from the game service
    void RefreshLocalizedFields() override;

    // ---- operations ----
    // Where the rows come from; both outlive the screen while it is shown (null: empty rows).
    void SetGameCenter(const GameCenter* gameCenter, const GameMap* map);
    // Closes the board with the back sound.
    void Close();

    // The rows as the service and the world map give them now.
    std::vector<AchievementLine> AchievementLines() const;
    std::vector<ScoreLine> ScoreLines() const;

    Engine::UiButton* btnOK = nullptr;
    Engine::UiText* txtTitle = nullptr;
    Engine::UiText* txtAchievementsTitle = nullptr;
    Engine::UiText* txtScoresTitle = nullptr;
    std::vector<Engine::GameObject*> achievementRows;
    std::vector<Engine::GameObject*> scoreRows;

private:
    void FillRows();

    ScreenReferences mRefs;
    const GameCenter* mGameCenter = nullptr; // null: nothing to show
    const GameMap* mMap = nullptr;           // null: no endless levels
    int mBackListener = 0;                   // 0: none registered
};

} // namespace Frostrun
