// Script steps on the run's screens: show or hide one, fill the level-complete
// screen, raise the HUD's pop-ups and its countdown, so a script can look at
// each of them without riding a whole run first.
#include <array>
#include <optional>
#include <string>

#include "app/AppMain.h"
#include "app/RunScreens.h"
#include "app/ScriptSteps.h"
#include "ui/uiBASE.h"
#include "ui/uiCharacterSelect.h"
#include "ui/uiDebug.h"
#include "ui/uiGameOverExtraTry.h"
#include "ui/uiHUD.h"
#include "ui/uiLevelCompleteScreen.h"
#include "ui/uiOverlayDeath.h"
#include "ui/uiPauseMenu.h"
#include "ui/uiTutorialDialog.h"
#include "ui/uiWidgetCountdown.h"
#include "ui/uiMainMenu.h"
#include "ui/uiScreenGameOptions.h"
#include "ui/uiLanguageOptions.h"
#include "ui/uiCredits.h"
#include "ui/uiControlOptions.h"
#include "ui/uiRateGame.h"
#include "engine/core/Scene.h"

namespace Frostrun {

namespace {

struct ScreenStep {
    std::string name;
    bool bShow = true;
};
struct ScoresStep {
    int score = 0;
    std::array<int32_t, 3> stars{};
    int trophy = 0;
    int previous = 0;
    int bNew = 0;
};
struct PopupStep {
    std::optional<Ramp::Zone> zone; // none: a text
    uiBASE::TextStyle style = uiBASE::TextStyle::Simple;
    float seconds = uiHUD::DEFAULT_TIME;
    std::string text;
};

constexpr const char* SCREEN_NAMES =
    "hud, pause, levelcomplete, gameover, debug, tutorial, death, charselect, mainmenu, options, language, credits, controls, rate";

// The menu screens are found by their type anywhere in the scene.
template <class T>
T* SceneScreen() {
    Engine::Scene* scene = Engine::Scene::Current();
    if (!scene) return nullptr;
    for (Engine::GameObject* root : scene->Roots())
        if (T* screen = root->IsDestroyed() ? nullptr : root->GetComponentInChildren<T>(true)) return screen;
    return nullptr;
}

uiBASE* MenuScreenNamed(const std::string& name) {
    if (name == "mainmenu") return SceneScreen<uiMainMenu>();
    if (name == "options") return SceneScreen<uiScreenGameOptions>();
    if (name == "language") return SceneScreen<uiLanguageOptions>();
    if (name == "credits") return SceneScreen<uiCredits>();
    if (name == "controls") return SceneScreen<uiControlOptions>();
    if (name == "rate") return SceneScreen<uiRateGame>();
    return nullptr;
}

RunScreens* Screens(ScriptContext& c, const std::string& what) {
    RunScreens* screens = AppMain::global ? AppMain::global->Screens() : nullptr;
    if (!screens) c.Check(false, what + ": the scene has no run screens");
    return screens;
}

uiBASE* ScreenNamed(const RunScreens& s, const std::string& name) {
    if (name == "hud") return s.HUD();
    if (name == "pause") return s.PauseMenu();
    if (name == "levelcomplete") return s.LevelComplete();
    if (name == "gameover") return s.GameOverScreen();
    if (name == "debug") return s.DebugScreen();
    if (name == "tutorial") return s.TutorialDialog();
    if (name == "charselect") return s.CharacterSelect();
    return MenuScreenNamed(name);
}

std::optional<uiBASE::TextStyle> ParseStyle(std::string_view word) {
    using S = uiBASE::TextStyle;
    if (word == "Simple") return S::Simple;
    if (word == "PopupNormal") return S::PopupNormal;
    if (word == "PopupBad") return S::PopupBad;
    if (word == "PopupGreat") return S::PopupGreat;
    if (word == "PopupPerfect") return S::PopupPerfect;
    return std::nullopt;
}

} // namespace

const std::vector<ScriptStepRow>& ScreenScriptSteps() {
    static const std::vector<ScriptStepRow> rows = {
        StepRow<ScreenStep>(
            {"screen show NAME", "screen hide NAME"},
            "show or hide one of the run's screens as the screen flow does (`hud`, `pause`, `levelcomplete`, "
            "`gameover` with its second-chance offer, `debug`, `tutorial`, `death`, `charselect`) or a menu screen "
            "(`mainmenu`, `options`, `language`, `credits`, `controls`, `rate`)",
            [](ScriptWords& in, ScreenStep& a) {
                a.bShow = in.Verb() == "screen show";
                a.name = std::string(in.Word());
                const std::string known = SCREEN_NAMES;
                if (a.name.empty() || !in.AtEnd() || known.find(a.name) == std::string::npos)
                    return in.Fail(std::string(in.Verb()) + " needs one of " + SCREEN_NAMES);
                return true;
            },
            [](ScriptContext& c, const ScreenStep& a) {
                RunScreens* s = Screens(c, "screen " + a.name);
                if (!s) return;
                if (a.name == "death") {
                    uiOverlayDeath* death = s->DeathOverlay();
                    if (!death) return c.Check(false, "screen death: the scene has no death overlay");
                    death->gameObject()->SetActive(true);
                    if (a.bShow) death->Show();
                    else death->Hide();
                    return;
                }
                uiBASE* screen = ScreenNamed(*s, a.name);
                if (!screen) return c.Check(false, "screen " + a.name + ": the scene has no such screen");
                screen->UISetActive(a.bShow);
                // The game-over screen is shown with its offer, as the screen flow shows it.
                if (a.bShow && a.name == "gameover") s->GameOverScreen()->BuildDialog();
            }),
        StepRow<ScoresStep>(
            {"screen scores SCORE STAR1 STAR2 STAR3 TROPHY PREVIOUS NEW"},
            "fill the level-complete screen as a finished level does (NEW 1: a new high score) and let its score count up",
            [](ScriptWords& in, ScoresStep& a) {
                bool bOk = in.Number(a.score) && in.Number(a.stars[0]) && in.Number(a.stars[1]) &&
                           in.Number(a.stars[2]) && in.Number(a.trophy) && in.Number(a.previous) && in.Number(a.bNew);
                return (bOk && in.AtEnd()) ||
                       in.Fail("screen scores needs SCORE STAR1 STAR2 STAR3 TROPHY PREVIOUS NEW (whole numbers)");
            },
            [](ScriptContext& c, const ScoresStep& a) {
                RunScreens* s = Screens(c, "screen scores");
                uiLevelCompleteScreen* screen = s ? s->LevelComplete() : nullptr;
                if (!s) return;
                if (!screen) return c.Check(false, "screen scores: the scene has no level-complete screen");
                screen->UISetActive(true);
                screen->Reset();
                screen->SetScores(a.score, a.stars, a.trophy, a.bNew != 0, a.previous);
            }),
        StepRow<PopupStep>(
            {"hud popup ZONE", "hud text STYLE SECONDS TEXT"},
            "a take-off's grade (`OK`, `GOOD`, `PERFECT`, `MISS`) or a text in a style (`Simple`, `PopupNormal`, "
            "`PopupBad`, `PopupGreat`, `PopupPerfect`) on the HUD",
            [](ScriptWords& in, PopupStep& a) {
                if (in.Verb() == "hud popup") {
                    const std::string_view zone = in.Word();
                    if (zone == "OK") a.zone = Ramp::Zone::OK;
                    else if (zone == "GOOD") a.zone = Ramp::Zone::GOOD;
                    else if (zone == "PERFECT") a.zone = Ramp::Zone::PERFECT;
                    else if (zone == "MISS") a.zone = Ramp::Zone::MISS;
                    return (a.zone && in.AtEnd()) || in.Fail("hud popup needs one of OK, GOOD, PERFECT, MISS");
                }
                std::optional<uiBASE::TextStyle> style = ParseStyle(in.Word());
                if (!style) return in.Fail("hud text needs a style: Simple, PopupNormal, PopupBad, PopupGreat, PopupPerfect");
                a.style = *style;
                if (!in.Number(a.seconds)) return in.Fail("hud text needs SECONDS after the style");
                a.text = UnescapeLineBreaks(in.Rest());
                return !a.text.empty() || in.Fail("hud text needs a text");
            },
            [](ScriptContext& c, const PopupStep& a) {
                RunScreens* s = Screens(c, "hud");
                if (!s) return;
                if (!s->HUD()) return c.Check(false, "hud: the scene has no HUD");
                if (a.zone) s->HUD()->TriggerPopUpText(*a.zone);
                else s->HUD()->TriggerPopUpText(a.text, a.style, a.seconds);
            }),
        StepRow<NoArguments>(
            {"hud countdown"}, "start the HUD's 3-2-1-go countdown (it runs on real time)",
            [](ScriptWords& in, NoArguments&) { return in.NothingAfter(); },
            [](ScriptContext& c, const NoArguments&) {
                RunScreens* s = Screens(c, "hud countdown");
                if (!s) return;
                if (!s->Countdown()) return c.Check(false, "hud countdown: the scene has no countdown");
                s->Countdown()->StartCountdown(nullptr);
            }),
    };
    return rows;
}

} // namespace Frostrun
