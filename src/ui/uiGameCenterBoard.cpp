/*
 * Fills a fixed set of row objects from the game service, the achievement manager and the world
 * map. AchievementLines and ScoreLines gather plain data without touching widgets, and FillRows
 * writes that data into the rows; it runs when the screen opens and again when the texts are
 * localized. While the board is enabled it holds a back-key listener, whose id in mBackListener
 * ties OnEnable to OnDisable. SetGameCenter has to come before the rows are filled, or they are
 * built without progress and scores.
 */
#include "ui/uiGameCenterBoard.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/UiText.h"
#include "platform/GameServices.h"
#include "progression/GameMap.h"
#include "progression/LevelInfo.h"
#include "progression/WorldInfo.h"
#include "services/AchievementManager.h"
#include "services/GameCenter.h"
#include "toolbox/LocalizationDatabase.h"
#include "ui/ScreenCommand.h"
#include "ui/ScreenServices.h"

namespace Frostrun {

namespace {
constexpr Engine::Color BAR_DONE{0.3f, 0.78f, 0.45f, 1.0f};
constexpr Engine::Color BAR_GOING{0.2f, 0.55f, 0.9f, 1.0f};

// Looks up a widget of type T on a row's child; a missing row, child or component gives null, so
// callers test the result and a template may leave parts out.
template <class T>
T* Part(Engine::GameObject* row, const char* path) {
    Engine::GameObject* o = row ? row->FindChild(path) : nullptr;
    return o ? o->GetComponent<T>() : nullptr;
}
} // namespace

uiGameCenterBoard::uiGameCenterBoard() {
    mRefs.Declare("btnOK", btnOK);
    mRefs.Declare("txtTitle", txtTitle);
    mRefs.Declare("txtAchievementsTitle", txtAchievementsTitle);
    mRefs.Declare("txtScoresTitle", txtScoresTitle);
    mRefs.DeclareObjectArray("achievementRows", achievementRows);
    mRefs.DeclareObjectArray("scoreRows", scoreRows);
}

void uiGameCenterBoard::ReadFields(const Engine::Json& fields) { mRefs.Read(fields); }

void uiGameCenterBoard::Awake() {
    mRefs.Resolve(*this);
    if (btnOK) btnOK->AddClickListener([this] { Close(); });
}

// The board is no state of its own: it sits over the main menu and takes the back key while shown.
void uiGameCenterBoard::OnEnable() {
    Engine::UiSystem* ui = Engine::UiSystem::Current();
    // A non-zero id means a listener is registered already; a second one would overwrite the id,
    // and the first could then not be removed.
    if (!ui || mBackListener != 0) return;
    mBackListener = ui->Events().AddBackListener([this] {
        Close();
        return true;
    });
}

void uiGameCenterBoard::OnDisable() {
    Engine::UiSystem* ui = Engine::UiSystem::Current();
    if (ui && mBackListener != 0) ui->Events().RemoveBackListener(mBackListener);
    // Cleared even when there is no UI system to remove it from, so that the next OnEnable
    // registers again.
    mBackListener = 0;
}

void uiGameCenterBoard::enableInteractables(bool enable) {
    if (btnOK) btnOK->SetInteractable(enable);
}

void uiGameCenterBoard::SetGameCenter(const GameCenter* gameCenter, const GameMap* map) {
    mGameCenter = gameCenter;
    mMap = map;
}

void uiGameCenterBoard::Close() {
    // Both OK and the back key lead here; on a board that is already closed nothing happens, and
    // the back sound does not play a second time.
    if (!gameObject()->ActiveSelf()) return;
    ScreenCommand::PlaySound(SoundBank::SoundFX::UI_BACK);
    UISetActive(false);
}

void uiGameCenterBoard::InitUI(bool) {
    ScreenCommand::PlaySound(SoundBank::SoundFX::UI_FORWARD);
    FillRows();
}

void uiGameCenterBoard::RefreshLocalizedFields() {
    if (txtTitle) txtTitle->SetText(ScreenServices::GetLocString("ui_leaderboard"));
    if (txtAchievementsTitle) txtAchievementsTitle->SetText(ScreenServices::GetLocString("ui_achievements"));
    if (txtScoresTitle) txtScoresTitle->SetText(ScreenServices::GetLocString("ui_endless_scores"));
    if (btnOK) setButtonLabel(btnOK, ScreenServices::GetLocString("ui_ok"));
    // The rows hold localized titles and descriptions, and the placeholder for a missing score, so
    // they are rebuilt along with the fixed labels.
    FillRows();
}

std::vector<uiGameCenterBoard::AchievementLine> uiGameCenterBoard::AchievementLines() const {
    std::vector<AchievementLine> lines;
    const AchievementManager* man = mGameCenter ? mGameCenter->AchievementMan() : nullptr;
    const std::vector<Platform::AchievementDescription> console = GameCenter::ConsoleAchievements();
    // Our own id list decides which rows exist and in what order, so an achievement missing from
    // the service's answer still gets a line, and one that is not in the list gets none.
    for (const char* id : GameCenter::ACHIEVEMENT_IDS) {
        AchievementLine line;
        line.id = id;
        // The service's texts are localization keys; our own list stands in when it sent none.
        auto described = std::find_if(console.begin(), console.end(), [id](const auto& d) { return d.id == id; });
        // Texts are chosen in three steps: the manager's description if it has one, else the
        // service's, else the id itself as the title key with an empty description.
        std::string titleKey = described != console.end() ? described->title : id;
        std::string textKey = described != console.end() ? described->unachievedDescription : std::string();
        // Without a manager the line keeps its defaults, 0 percent and not completed.
        if (man) {
            auto it = man->Achievements().find(id);
            if (it != man->Achievements().end() && it->second.mDescription) {
                titleKey = it->second.mDescription->title;
                textKey = it->second.mDescription->unachievedDescription;
            }
            line.bCompleted = man->IsCompletedForAchievement(id);
            // Down, so 100% only shows complete; the small margin absorbs float noise (60.000004, 59.99999).
            line.percent = static_cast<int>(std::clamp(man->KnownPercentForAchievement(id) + 0.001f, 0.0f, 100.0f));
            // Completion outranks the stored percentage: an achievement marked complete with 80
            // percent known still shows 100.
            if (line.bCompleted) line.percent = 100;
        }
        line.title = ScreenServices::GetLocString(titleKey);
        // An empty key is not looked up; the description simply stays empty.
        line.description = textKey.empty() ? std::string() : ScreenServices::GetLocString(textKey);
        lines.push_back(std::move(line));
    }
    return lines;
}

std::vector<uiGameCenterBoard::ScoreLine> uiGameCenterBoard::ScoreLines() const {
    std::vector<ScoreLine> lines;
    if (!mMap) return lines;
    Platform::GameServices* service = mGameCenter ? mGameCenter->Service() : nullptr;
    for (const WorldInfo& world : mMap->Worlds()) {
        for (const LevelInfo& level : world.Levels()) {
            // A level needs both the endless flag and a leaderboard id to get a row; without an id
            // there is nothing to ask the service for.
            if (!level.Endless() || level.GoogleLeaderboardID().empty()) continue;
            ScoreLine line;
            line.levelName = ScreenServices::GetLocString(level.Name());
            line.leaderboardId = level.GoogleLeaderboardID();
            // When signed out or without a service the level is still listed, with bHasScore
            // false.
            if (service && mGameCenter->IsSignedIn())
                service->LoadScores(line.leaderboardId, [&line](std::vector<int64_t> scores) {
                    line.bHasScore = !scores.empty();
                    // The first entry is taken as the best score, so this relies on the order in
                    // which the service delivers them. The empty list is ruled out before front()
                    // is called.
                    if (line.bHasScore) line.bestScore = scores.front();
                });
            lines.push_back(std::move(line));
        }
    }
    return lines;
}

void uiGameCenterBoard::FillRows() {
    const std::vector<AchievementLine> achievements = AchievementLines();
    for (size_t i = 0; i < achievementRows.size(); ++i) {
        Engine::GameObject* row = achievementRows[i];
        // Rows come from the template and are neither created nor removed here: with five lines
        // and six rows the sixth is switched off, and with four rows the fifth line is not shown.
        const bool bShown = i < achievements.size();
        row->SetActive(bShown);
        if (!bShown) continue;
        const AchievementLine& a = achievements[i];
        if (auto* t = Part<Engine::UiText>(row, "Title")) t->SetText(a.title);
        if (auto* t = Part<Engine::UiText>(row, "Description")) t->SetText(a.description);
        if (auto* t = Part<Engine::UiText>(row, "Percent")) t->SetText(std::to_string(a.percent) + "%");
        // The bar's length is the right anchor as a share of the parent's width: 60 percent gives
        // 0.6. The division is done in float, as whole numbers would give 0 for everything below
        // 100.
        if (Engine::GameObject* fill = row->FindChild("Bar/Fill")) {
            if (auto* rect = fill->GetComponent<Engine::RectTransform>())
                rect->SetAnchorMax({static_cast<float>(a.percent) / 100.0f, 1.0f});
            if (auto* image = fill->GetComponent<Engine::UiImage>()) image->SetColor(a.bCompleted ? BAR_DONE : BAR_GOING);
        }
    }
    const std::vector<ScoreLine> scores = ScoreLines();
    for (size_t i = 0; i < scoreRows.size(); ++i) {
        Engine::GameObject* row = scoreRows[i];
        const bool bShown = i < scores.size();
        row->SetActive(bShown);
        if (!bShown) continue;
        if (auto* t = Part<Engine::UiText>(row, "Name")) t->SetText(scores[i].levelName);
        // bHasScore is tested instead of the number, so a real score of 0 is shown as a score and
        // not as the placeholder.
        if (auto* t = Part<Engine::UiText>(row, "Value"))
            t->SetText(scores[i].bHasScore
                           ? Tinmoth::Toolbox::LocalizationDatabase::FormatNumber(static_cast<double>(scores[i].bestScore))
                           : ScreenServices::GetLocString("ui_no_score_yet"));
    }
}

} // namespace Frostrun
